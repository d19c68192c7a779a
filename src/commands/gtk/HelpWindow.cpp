/*
 * Fills an AuxWindow with a web view and starts loading the help page in the constructor, before
 * the window is first presented.
 */
#include "commands/gtk/HelpWindow.h"

#include "browser/engine/WebViewControl.h"
#include "commands/CommandTexts.h"

namespace zelvo {

HelpWindow::HelpWindow(Gtk::Window& main, engine::EngineContext& engine, const std::string& helpPage)
    : AuxWindow(main, "frmHelp", texts::kHelpCaption.data(), 8010, 6630),
      browser_(std::make_unique<engine::WebViewControl>(engine))
{
    Gtk::Widget* view = Glib::wrap(browser_->widget());
    view->set_name("WebBrowser1");
    view->get_accessible()->set_name("Help page");
    place(*view, 120, 120, 7755, 6375);
    browser_->Navigate(helpPage);
}

// Defined here because unique_ptr needs the complete WebViewControl to delete it, and the header
// only declares that class.
HelpWindow::~HelpWindow() = default;

BrowserControl& HelpWindow::WebBrowser1()
{
    return *browser_;
}

} // namespace zelvo
