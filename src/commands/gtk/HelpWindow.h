#pragma once

#include "commands/gtk/AuxWindow.h"

#include <memory>
#include <string>

namespace zelvo {

class BrowserControl;
namespace engine {
class EngineContext;
class WebViewControl;
} // namespace engine

// `frmHelp`: the maker's help page in a web view of the program's engine.
// The view lives as long as the window.
class HelpWindow : public AuxWindow {
public:
    HelpWindow(Gtk::Window& main, engine::EngineContext& engine, const std::string& helpPage);
    ~HelpWindow() override;

    BrowserControl& WebBrowser1();

private:
    std::unique_ptr<engine::WebViewControl> browser_;
};

} // namespace zelvo
