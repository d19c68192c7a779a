#pragma once

#include <gtkmm.h>

#include <functional>

namespace zelvo {

class WindowContext;

// The sidebar's news area: the category line `Frame7`, the headline `Frame4`
// and the story text `Frame9`.
class NewsView {
public:
    explicit NewsView(WindowContext& window);

    Gtk::Widget& categoryFrame() { return frame7_; }
    Gtk::Widget& headlineFrame() { return frame4_; }
    Gtk::Widget& storyFrame() { return frame9_; }

    // The sidebar's first load; ends by calling loadPhotoOfTheDay.
    void LoadSidebarContent();
    std::function<void()> loadPhotoOfTheDay;

private:
    WindowContext& window_;
    Gtk::Frame frame7_;
    Gtk::Frame frame4_;
    Gtk::Frame frame9_;
};

} // namespace zelvo
