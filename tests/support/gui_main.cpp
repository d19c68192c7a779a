// Entry point of the GUI test binary: a private XDG home, then GTK, then the tests.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "support/TempDir.h"
#include "ui/ShortLabels.h"
#include "ui/XErrors.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests (ctest discovery) needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    zelvo::test::TempDir home;
    for (const char* dir : {"data", "config", "cache", "downloads"})
        std::filesystem::create_directories(home / dir);
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_DOWNLOAD_DIR", (home / "downloads").c_str(), 1);
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "0", 0);

    if (!gtk_init_check(&argc, &argv)) {
        fprintf(stderr, "No display: run the GUI tests through the README's test command.\n");
        return 1;
    }
    // gtkmm wrappers need their type system set up once.
    Gtk::Main::init_gtkmm_internals();
    // As the program does.
    zelvo::ui::keepRunningThroughXErrors();
    zelvo::ui::keepLabelsShort();
    return RUN_ALL_TESTS();
}
