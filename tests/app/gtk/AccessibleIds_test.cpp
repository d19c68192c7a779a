/*
 * Checks how widget names turn into accessible ids, first as a plain mapping from name and type to
 * id, then on live widgets. The live tests name their widgets, let the ui functions assign the ids
 * and read them back through ATK. An empty string stands for a widget without an id.
 */
#include "support/GuiFixture.h"
#include "ui/AccessibleIds.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

namespace zelvo::test {
namespace {

std::string idOf(Gtk::Widget& widget)
{
    const gchar* id = atk_object_get_accessible_id(gtk_widget_get_accessible(widget.gobj()));
    // A std::string must not be built from a null pointer, so a missing id becomes "".
    return id ? id : "";
}

TEST(AccessibleIdForName, ControlNamesBecomeIdsAndGtkDefaultsAreSkipped)
{
    struct Case {
        const char* name;
        const char* type;
        const char* id;
    };
    // Parentheses go and the index stays, so BookmarkLabel(3) gives BookmarkLabel3, while the dot
    // in tb1.Back is kept. A name equal to the type gives no id.
    const Case cases[] = {
        {"MBlist", "GtkTreeView", "MBlist"},
        {"BookmarkLabel(3)", "GtkLabel", "BookmarkLabel3"},
        {"BookmarkLabelB(25)", "GtkLabel", "BookmarkLabelB25"},
        {"tb1.Back", "GtkToolButton", "tb1.Back"},
        {"GtkBox", "GtkBox", ""},
        {"gtkmm__GtkWindow", "gtkmm__GtkWindow", ""},
        {"GtkEntry", "GtkEntry", ""},
        {"", "GtkLabel", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::accessibleIdForName(c.name, c.type), c.id) << c.name;
}

class AccessibleIdsTest : public GuiTest {};

TEST_F(AccessibleIdsTest, WalksTheWholeTreeIncludingHiddenAndInternalChildren)
{
    Gtk::Window window;
    window.set_name("frmQL");
    Gtk::Box box;
    Gtk::Label label("Hello");
    label.set_name("BookmarkLabel(7)");
    Gtk::Button hidden("Hidden");
    hidden.set_name("cmdMergeUp");
    // The true argument gives the combo an entry of its own, a child this test never adds itself.
    Gtk::ComboBoxText combo(true);
    combo.set_name("Add1");
    box.pack_start(label);
    box.pack_start(hidden);
    box.pack_start(combo);
    window.add(box);
    label.show();
    combo.show();

    ui::exposeAccessibleIds(window);

    EXPECT_EQ(idOf(window), "frmQL");
    EXPECT_EQ(idOf(label), "BookmarkLabel7");
    EXPECT_EQ(idOf(hidden), "cmdMergeUp");
    EXPECT_EQ(idOf(combo), "Add1");
    EXPECT_EQ(idOf(box), "");
}

TEST_F(AccessibleIdsTest, EveryWindowGetsIdsWhenMappedAndLaterWidgetsWhenTheyAppear)
{
    ui::exposeAccessibleIdsOfEveryWindow();
    ui::exposeAccessibleIdsOfEveryWindow(); // installing twice is harmless
    Gtk::Window window;
    window.set_name("Form2");
    Gtk::Box box;
    Gtk::Label early("Early");
    early.set_name("lblRules");
    box.pack_start(early);
    window.add(box);
    window.show_all();
    ASSERT_TRUE(waitFor([&] { return window.get_mapped(); }));
    EXPECT_EQ(idOf(window), "Form2");
    EXPECT_EQ(idOf(early), "lblRules");

    // The window is already mapped and no further call follows, so this id has to come from the
    // button's own appearance.
    Gtk::Button late("Late");
    late.set_name("cmdOK");
    box.pack_start(late);
    late.show();
    ASSERT_TRUE(waitFor([&] { return late.get_mapped(); }));
    EXPECT_EQ(idOf(late), "cmdOK");
}

} // namespace
} // namespace zelvo::test
