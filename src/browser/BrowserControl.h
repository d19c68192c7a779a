#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelvo {

// The embedded browser component, as the rest of Zelvo sees it. Two
// implementations live in browser/engine: a visible web view for the panes and
// the help window, and a light fetcher for the hidden controls that never runs
// page scripts. Nothing outside browser/engine knows which is which.
//
// Members that "fail" return false (or nullopt) instead of raising; callers
// decide whether to go on, as each of them documents.
class BrowserControl {
public:
    static constexpr int kZoomCommand = 19; // the text-size command of ExecWB
    static constexpr int kDontPromptUser = 2;
    static constexpr int kMinZoomLevel = 0;
    static constexpr int kMaxZoomLevel = 4;

    virtual ~BrowserControl() = default;

    // Starts loading and returns at once. Takes full addresses, bare host
    // names as typed, local file paths and "about:blank". False when the
    // address cannot be loaded at all (e.g. empty).
    virtual bool Navigate(const std::string& address) = 0;
    virtual bool GoHome() = 0;
    // One step in the control's own history; false when there is none.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual bool Refresh() = 0;
    virtual bool Stop() = 0;

    virtual bool Busy() const = 0;
    virtual std::string LocationURL() const = 0;
    virtual std::string LocationName() const = 0;
    // Outer HTML of the loaded page's root element, or nullopt when it cannot
    // be read in time.
    virtual std::optional<std::string> Document() = 0;

    // ExecWB(kZoomCommand, kDontPromptUser, in, out): with no `in`, reads the
    // text-size level into `out`; with `in`, sets it. Levels 0 to 4, 2 is 100 %.
    virtual bool ExecWB(int command, int option, std::optional<int> in, int& out) = 0;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    // Place on the owning window, in twips.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void SetLeft(double twips) = 0;
    virtual void SetTop(double twips) = 0;
    virtual void SetWidth(double twips) = 0;
    virtual void SetHeight(double twips) = 0;

    // Raised repeatedly during a load; Progress is -1 once the load has ended.
    std::function<void(int progress, int progressMax)> ProgressChange;
    // Raised whenever a load ends, also a failed or stopped one.
    std::function<void()> DownloadComplete;
};

} // namespace zelvo
