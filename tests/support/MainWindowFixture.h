#pragma once

#include "app/gtk/AppServices.h"
#include "app/gtk/MainWindow.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <memory>

namespace zelvo::test {

// The real main window over a temporary data folder, with every outside
// address pointing at a loopback server the test controls. The maker's site
// answers /ZelvoStatus.htm with release 123 unless the test routes it anew.
class MainWindowTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (and runs its load sequence when asked).
    MainWindow& openWindow(bool runLoadSequence = true);
    // Creates the window and leaves it hidden, at its own default size.
    MainWindow& makeHiddenWindow();
    // Addresses as the window sees them (all on `server`).
    OutsideAddresses& addresses() { return services_.addresses; }
    std::filesystem::path dataFile(const std::string& name) const { return dataDir_ / name; }
    // A data file as the window's saves leave it, once they are done (they
    // run on a thread of their own).
    std::string savedFile(const std::string& name) const;
    bool savedFileExists(const std::string& name) const;
    std::filesystem::path settingsFile() const { return home_ / "config" / "settings"; }
    std::filesystem::path newsCacheDir() const { return home_ / "cache" / "news"; }

    LoopbackServer server;
    std::unique_ptr<MainWindow> window;

private:
    TempDir home_;
    std::filesystem::path dataDir_;
    AppServices services_;
};

} // namespace zelvo::test
