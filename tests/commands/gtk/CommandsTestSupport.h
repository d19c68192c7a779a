#pragma once

#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "commands/gtk/MessageBoxes.h"
#include "commands/gtk/StatusBarView.h"
#include "commands/gtk/StatusCommands.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace zelvo::test {

// Records the message boxes instead of showing them, and answers each
// at once with `answer` (or OK for an OK box).
struct BoxRecorder {
    struct Shown {
        MessageBox box;
        bool form2Open = false; // whether Form2 was still open when the box came
    };
    std::vector<Shown> shown;
    MessageAnswer answer = MessageAnswer::No;
    StatusCommands* commands = nullptr;

    MessageBoxes hook()
    {
        return [this](const MessageBox& box, std::function<void(MessageAnswer)> answered) {
            shown.push_back({box, commands && commands->Form2() != nullptr});
            if (answered)
                answered(box.buttons == MessageButtons::Ok ? MessageAnswer::Ok : answer);
        };
    }
};

// A main window whose status bar commands report their boxes to `boxes`.
class CommandsTest : public MainWindowTest {
protected:
    MainWindow& open()
    {
        MainWindow& w = openWindow();
        boxes.commands = &commands();
        commands().setMessageBoxes(boxes.hook());
        return w;
    }
    StatusBarView& bar() { return window->statusBar(); }
    StatusCommands& commands() { return bar().commands(); }
    void click(int panel) { bar().panelButton(panel).clicked(); }
    Pane& pane(PaneId id) { return window->pane(id); }

    // Waits until the pane's follow timer has written its first address, so
    // the test's own writes to the box stay.
    void waitForPaneIdle(PaneId id)
    {
        ASSERT_TRUE(waitFor([&] { return !pane(id).browser().Busy() && !pane(id).addressText().empty(); }));
        spinFor(std::chrono::milliseconds(50));
    }

    BoxRecorder boxes;
};

// Puts a directory first on PATH for the life of the object.
class PathPrefix {
public:
    explicit PathPrefix(const std::filesystem::path& dir, bool only = false)
    {
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        old_ = old ? old : "";
        const std::string path = only ? dir.string() : dir.string() + ":" + old_;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathPrefix()
    {
        if (had_)
            setenv("PATH", old_.c_str(), 1);
        else
            unsetenv("PATH");
    }
    PathPrefix(const PathPrefix&) = delete;
    PathPrefix& operator=(const PathPrefix&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

} // namespace zelvo::test
