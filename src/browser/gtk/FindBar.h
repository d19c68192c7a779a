#pragma once

#include <gtkmm.h>

#include <string>

namespace zelvo {

namespace engine {
class WebViewControl;
}

// A pane's find-in-page bar: the text, previous/next and the match count.
// Hidden until Ctrl+F; closing it clears the highlights.
class FindBar : public Gtk::Box {
public:
    FindBar(engine::WebViewControl& view, const std::string& namePrefix);

    void open();
    void close();
    bool isOpen() const { return get_visible(); }
    Gtk::SearchEntry& entry() { return entry_; }
    std::string countText() const { return count_.get_text(); }

private:
    void onResult(unsigned matches);
    bool onKey(GdkEventKey* event);

    engine::WebViewControl& view_;
    Gtk::SearchEntry entry_;
    Gtk::Button previous_;
    Gtk::Button next_;
    Gtk::Label count_;
    Gtk::Button close_;
};

} // namespace zelvo
