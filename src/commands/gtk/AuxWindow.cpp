/*
 * Gives the command windows their common base: a client area of fixed size laid out in twips,
 * shared styles, a reduced frame and a place over the main window. The set-up is spread over three
 * moments. The constructor does what needs no native window, on_realize sets the frame once that
 * window exists, and the first present() centres and shows everything.
 */
#include "commands/gtk/AuxWindow.h"

#include "base/TwipsToPixels.h"
#include "commands/QuickBookmarks.h"
#include "ui/Styles.h"
#include "ui/TwipsPlacement.h"

#include <algorithm>

namespace zelvo {

namespace {

// The selectors match widget names, so a widget loses its look when its set_name text changes. The
// zero paddings and minimum sizes keep a theme from forcing widgets above their size in twips.
constexpr const char* kStyles = R"css(
#StatusBar1 { font-size: 8.25pt; }
#StatusBar1 frame > border { border-radius: 0; }
#StatusBar1 button { padding: 0 3px; margin: 0; min-height: 0; min-width: 0; border-radius: 0; }
#ProgressBar1, #ProgressBar1 trough, #ProgressBar1 progress { min-width: 0; min-height: 0; }
#ProgressBar1 trough, #ProgressBar1 progress { min-height: 14px; }
#frmQL button { padding: 0; margin: 0; min-height: 0; min-width: 0; border-width: 0; border-radius: 0; }
#Form2 button { font-size: 8.25pt; }
#Label1 { font-size: 7pt; }
#Command1 { padding: 0; min-height: 0; }
)css";

} // namespace

void installCommandStyles()
{
    // The flag keeps the result of addScreenStyles, so after a false the next call tries again.
    static bool installed = false;
    if (!installed)
        installed = ui::addScreenStyles(kStyles);
}

AuxWindow::AuxWindow(Gtk::Window& main, const char* name, const char* caption, int clientWidthTwips,
                     int clientHeightTwips)
    : main_(main)
{
    installCommandStyles();
    set_name(name);
    set_title(caption);
    get_accessible()->set_name(caption);
    set_resizable(false);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    set_transient_for(main);
    set_keep_above(true);
    area_.set_size_request(twipsToPixels(clientWidthTwips), twipsToPixels(clientHeightTwips));
    add(area_);
}

void useFixedDialogBorder(Gtk::Window& window)
{
    // Before the window is realized there is no GDK window to carry the hints, and the call does
    // nothing.
    if (auto gdk = window.get_window()) {
        gdk->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
        gdk->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_CLOSE);
    }
}

void AuxWindow::on_realize()
{
    // The base class creates the GDK window, so it has to run before the border is set.
    Gtk::Window::on_realize();
    useFixedDialogBorder(*this);
}

void AuxWindow::place(Gtk::Widget& child, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    ui::putAt(area_, child, leftTwips, topTwips, widthTwips, heightTwips);
}

void AuxWindow::present()
{
    // Nothing resets placed_, so later calls neither centre the window again nor show children
    // added since.
    if (!placed_) {
        centreOverMain();
        show_all();
        placed_ = true;
    }
    Gtk::Window::present();
}

// Outer sizes on both sides: our frame is taken to be as wide as the main window's.
void AuxWindow::centreOverMain()
{
    auto mainWindow = main_.get_window();
    // An unrealized main window has no frame to centre on, so the position is left to the window
    // manager.
    if (!mainWindow)
        return;
    Gdk::Rectangle frame;
    mainWindow->get_frame_extents(frame);
    // The frame extents include title bar and borders, the window size does not. A frame of 1010 x
    // 740 around 1000 x 700 gives 10 and 40, so our 400 x 300 area counts as 410 x 340 and lands
    // 300 right of and 200 below the frame's corner.
    const int decorationW = std::max(0, frame.get_width() - mainWindow->get_width());
    const int decorationH = std::max(0, frame.get_height() - mainWindow->get_height());
    int width = 0;
    int height = 0;
    // Reads the requested size because this runs before show_all, when the area has no allocated
    // size yet.
    area_.get_size_request(width, height);
    const WindowPlace place = centreOver(frame.get_x(), frame.get_y(), frame.get_width(), frame.get_height(),
                                         width + decorationW, height + decorationH);
    move(place.left, place.top);
}

} // namespace zelvo
