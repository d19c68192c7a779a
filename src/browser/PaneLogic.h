#pragma once

#include "browser/PaneId.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kDesignWindowCaption = "Zelvo";
inline constexpr std::string_view kBusyWindowCaption = "Working on it";
inline constexpr std::string_view kCaptionSuffix = " - brought to you by Velmarch Software";
inline constexpr std::string_view kEncyclopediaAddress = "http://en.wikipedia.org/";
inline constexpr std::string_view kDictionaryAddress = "http://www.merriam-webster.com/";

// The page title followed by " - brought to you by Velmarch Software".
std::string MakeWindowCaption(std::string_view locationName);

// What a click on an address box entry, or Enter in it, navigates to:
// nothing when the box is empty; words go to the web search service at
// webSearchHost; anything that looks like an address goes as typed (the
// engine completes it).
std::optional<std::string> AddressToNavigate(std::string_view boxText, std::string_view webSearchHost);

enum class ToolbarCommand { None, Back, Stop, Refresh, Home, Encyclopedia, Dictionary, Forward };
// The command behind a toolbar button key, ignoring letter case.
ToolbarCommand ToolbarCommandForKey(std::string_view key);

enum class ZoomDirection { In, Out };
// Text-size levels run 0 to 4; a step past either end stays at that end.
int NextZoomLevel(int level, ZoomDirection direction);

// The pane that commands from outside the panes go to.
PaneId TargetPane(bool topPaneVisible);

// The value of ProgressBar1 (range 0 to 100) as the top pane's progress
// events set it.
class ProgressBarModel {
public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;

    int value() const { return value_; }
    // Sets the value; false (value kept) when it is outside 0 to 100.
    bool setValue(long long value);
    // The value steps of one ProgressChange event.
    void Apply(int progress, int progressMax);

private:
    int value_ = 0;
};

// What one pane does when a load ends and when its follow timer ticks. A
// reading that failed is nullopt: a test on it counts as met, a statement
// that needs it is skipped.
struct PaneReadings {
    std::optional<bool> busy;
    std::optional<std::string> locationName;
    std::optional<std::string> locationURL;
    std::optional<std::string> addressText; // the pane's address box
};

// Changes for the window to apply, in this order: caption, list, box text.
struct PaneActions {
    std::optional<std::string> caption;
    std::optional<std::string> appendToList;
    std::optional<std::string> addressText;
};

class PaneFollower {
public:
    explicit PaneFollower(PaneId pane) : pane_(pane) {}

    PaneId pane() const { return pane_; }
    // Both follow timers run from the moment the window exists.
    bool timerEnabled() const { return timerEnabled_; }

    PaneActions OnDownloadComplete(const PaneReadings& r);
    // A tick of the 1 ms follow timer; nothing happens while it is disabled.
    PaneActions OnTimerTick(const PaneReadings& r);
    // The toolbar's Stop: the caption from this pane, whichever pane it is.
    PaneActions OnStop(const PaneReadings& r) const;

private:
    PaneId pane_;
    bool timerEnabled_ = true;
};

} // namespace zelvo
