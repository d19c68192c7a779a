#include "app/gtk/MainWindow.h"

#include "app/gtk/AppServices.h"

namespace zelvo {

struct MainWindow::Parts {
};

MainWindow::MainWindow(AppServices& services) : services_(services), parts_(std::make_unique<Parts>())
{
    set_title("Zelvo");
    set_default_size(1024, 768);
    add_events(Gdk::BUTTON_PRESS_MASK);
}

MainWindow::~MainWindow() = default;

void MainWindow::RunLoadSequence()
{
    loading_ = true;
    loading_ = false;
}

bool MainWindow::on_delete_event(GdkEventAny*)
{
    if (onClosing)
        onClosing();
    hide();
    return true;
}

} // namespace zelvo
