#include "app/gtk/ZelvoApp.h"

#include <gtkmm.h>

namespace zelvo {

int runZelvo(int argc, char** argv)
{
    auto app = Gtk::Application::create(argc, argv, "org.zelvo.Zelvo", Gio::APPLICATION_NON_UNIQUE);
    Gtk::Window window;
    window.set_title("Zelvo");
    window.maximize();
    return app->run(window);
}

} // namespace zelvo
