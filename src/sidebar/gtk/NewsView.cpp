#include "sidebar/gtk/NewsView.h"

#include "base/OutsideAddresses.h"
#include "base/ShownLines.h"
#include "base/StallMonitor.h"
#include "base/TwipsToPixels.h"
#include "base/Utf8.h"
#include "browser/BrowserControl.h"
#include "browser/engine/EngineContext.h"
#include "browser/gtk/Pane.h"
#include "browser/gtk/WindowContext.h"
#include "sidebar/NewsPage.h"
#include "sidebar/gtk/FetchWait.h"
#include "sidebar/gtk/SidebarWidgets.h"
#include "ui/WorkerWait.h"

#include <algorithm>
#include <ctime>
#include <mutex>

namespace zelvo {

namespace {

// `NewText` is wider than its holder `Picture6`, which cuts off its scroll bar.
constexpr int kStoryBoxWidthTwips = 2445;
constexpr int kStoryHolderWidthTwips = 2240;

// A text buffer takes about 9 ms a MB: a long story comes in pieces of this
// size, the first at once.
constexpr std::size_t kStoryPieceBytes = 64 * 1024;

// The right-pointing arrow of both "next" buttons.
constexpr const char* kArrow = "\u25B6";

void setUpArrowButton(Gtk::Button& button, const char* name, const char* tooltip, const char* accessibleName)
{
    button.set_name(name);
    button.set_label(kArrow);
    button.set_tooltip_text(tooltip);
    button.get_style_context()->add_class("sidebar-arrow");
    button.get_accessible()->set_name(accessibleName);
}

// Two loads can overlap (a category step while a feed arrives); their workers
// take turns with the kept copies.
std::mutex& cacheFilesLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

NewsView::NewsView(WindowContext& window)
    : window_(window), model_(window.addresses().newsFeeds, window.dataDir() / kNewsPageFileName),
      cacheDir_(window.cacheDir() / "news"), pageWriter_(std::make_shared<NewsPageWriter>(model_.NewsPagePath()))
{
    PrepareFeedReading();
    model_.SetWritesNewsPage(false);
    installSidebarStyles();
    buildCategoryLine();
    buildHeadline();
    buildStoryText();
    (void)showModel(); // nothing shown yet: no page to write, no wait
}

NewsView::~NewsView()
{
    storyFill_.disconnect();
}

void NewsView::buildCategoryLine()
{
    labelCategory_.set_name("labelCategory");
    labelCategory_.get_accessible()->set_name("News category");
    putAt(inner7_, labelCategory_, 60, 120);
    setUpArrowButton(cmdright_, "cmdright", "Click for next topic", "Next topic");
    cmdright_.signal_clicked().connect([this] { NextCategory(); });
    putAt(inner7_, cmdright_, 2080, 120, 315, 255);
    setUpFrame(frame7_, "Frame7", inner7_);
}

void NewsView::buildHeadline()
{
    newHead_.get_style_context()->add_class("sidebar-heading");
    newHead_.set_line_wrap(true);
    newHead_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    newHead_.set_lines(2);
    newHead_.set_ellipsize(Pango::ELLIPSIZE_END);
    newHead_.set_max_width_chars(1); // the size request alone sets the width
    newHead_.set_xalign(0);
    newHead_.set_yalign(0);
    makeClickable(newHeadBox_, newHead_, "NewHead", "Full story");
    newHeadBox_.set_tooltip_text("Click to read full story");
    newHeadBox_.signal_button_press_event().connect([this](GdkEventButton* event) {
        if (event->type == GDK_BUTTON_PRESS && event->button == 1)
            OpenFullStory();
        return true;
    });
    putAt(inner4_, newHeadBox_, 60, 120, 1905, 360);
    setUpArrowButton(cmdNewStory_, "cmdNewStory", "Click for next story", "Next story");
    cmdNewStory_.signal_clicked().connect([this] { NextStory(); });
    putAt(inner4_, cmdNewStory_, 2080, 180, 315, 255);
    setUpFrame(frame4_, "Frame4", inner4_);
}

void NewsView::buildStoryText()
{
    picture6_.set_name("Picture6");
    newText_.set_name("NewText");
    newText_.get_accessible()->set_name("Story text");
    newText_.set_editable(false);
    newText_.set_cursor_visible(false);
    newText_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    newText_.set_tooltip_text("Use mouse wheel to scroll");
    // The box is wider than its holder, so its scroll bar is cut off and the
    // wheel is the way to scroll. With no horizontal bar the scroller would
    // grow to the text's widest line and the text would wrap past the holder;
    // an external policy keeps it at its own width, so the text wraps there.
    newTextScroller_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_ALWAYS);
    newTextScroller_.set_overlay_scrolling(false);
    newTextScroller_.add(newText_);
    putAt(picture6_, newTextScroller_, 0, 0, kStoryBoxWidthTwips, 1875);
    putAt(inner9_, picture6_, 60, 180, kStoryHolderWidthTwips, 1935);
    setUpFrame(frame9_, "Frame9", inner9_);
    newTextScroller_.signal_style_updated().connect([this] { keepStoryTextInsideTheHolder(); });
}

// The scroll bar's width comes from the theme: where the bar is narrower than
// the part of the box the holder cuts off, the text keeps out of that part.
void NewsView::keepStoryTextInsideTheHolder()
{
    int scrollBar = 0, natural = 0;
    if (Gtk::Scrollbar* bar = newTextScroller_.get_vscrollbar())
        bar->get_preferred_width(scrollBar, natural);
    const int overhang = twipsToPixels(kStoryBoxWidthTwips) - scrollBar - twipsToPixels(kStoryHolderWidthTwips);
    const int margin = std::max(0, overhang);
    if (newText_.get_right_margin() != margin)
        newText_.set_right_margin(margin);
}

void NewsView::LoadSidebarContent()
{
    const LifeGuard::Watch alive = guard_.watch();
    window_.letPendingEventsRun();
    if (!alive)
        return;
    runLoad(model_.BeginLoadSidebarContent());
}

void NewsView::NextCategory()
{
    runLoad(model_.NextCategory());
}

void NewsView::NextStory()
{
    if (std::optional<FeedRequest> retry = model_.NextStory())
        runLoad(std::move(*retry));
    else
        (void)showModel(); // the last thing it does: nothing follows that needs the view
}

void NewsView::OpenFullStory()
{
    if (auto link = model_.FullStoryLink())
        window_.navigateTargetPane(*link);
}

void NewsView::runLoad(FeedRequest request)
{
    const LifeGuard::Watch alive = guard_.watch();
    std::optional<FeedRequest> next = std::move(request);
    while (next) {
        if (!loadBegun())
            return;
        FeedStories stories = fetchStories(next->address);
        if (!alive)
            return; // the window closed while the feed loaded
        const LoadOutcome outcome = [&] {
            const stalls::Scope scope("news: the model takes the stories");
            return model_.FinishLoadHeadlines(next->generation, std::move(stories));
        }();
        const bool stillHere = [&] {
            const stalls::Scope scope("news: showing the story");
            return showModel();
        }();
        if (!stillHere)
            return;
        next = outcome.nextFetch;
        if (outcome.loadPhotoNow && loadPhotoOfTheDay) {
            // A copy: the window may close, and this view go, while the photo loads.
            const std::function<void()> loadPhoto = loadPhotoOfTheDay;
            loadPhoto();
        }
        if (!alive)
            return;
    }
}

// The kept copy is read, the answer settled against it and the feed parsed on
// a worker: a large feed takes a good part of a second to parse. The worker
// gets copies of what it needs, as this view may go while it runs.
FeedStories NewsView::fetchStories(const std::string& address)
{
    NewsCache cache(cacheDir_);
    std::optional<CachedFeed> copy;
    ui::runOnWorkerAndWait([&copy, cache, address] {
        const std::lock_guard lock(cacheFilesLock());
        copy = cache.load(address);
    });
    engine::HttpFetcher::Result result =
        fetchAndWait(window_.engine().fetcher(), address, sidebarTimeouts().feed, kMaxFeedBytes, {},
                     copy ? ConditionalHeaders(*copy) : HeaderList{});
    copy.reset();
    FeedStories stories;
    ui::runOnWorkerAndWait([&stories, cache, address,
                            answer = FeedAnswer{result.ok, result.status, std::move(result.bytes), result.etag,
                                                result.lastModified}]() mutable {
        std::optional<std::string> bytes;
        {
            const std::lock_guard lock(cacheFilesLock());
            bytes = SettleFeedAnswer(cache, address, answer, static_cast<std::int64_t>(std::time(nullptr)));
        }
        if (bytes)
            stories = ReadFeedStories(*bytes, address);
    });
    return stories;
}

// A feed's story may hold lines too long for the box to lay out without
// freezing the window, or be too long to take in one go.
void NewsView::showStory()
{
    storyFill_.disconnect();
    {
        const stalls::Scope scope("news: the story's long lines broken");
        storyPieces_ = withShownBreaks(storyShown_);
    }
    const std::string_view first = wholeLinesWithin(storyPieces_, kStoryPieceBytes);
    newText_.get_buffer()->set_text(first.data(), first.data() + first.size());
    storyPiecesShown_ = first.size();
    if (storyPiecesShown_ < storyPieces_.size())
        storyFill_ = Glib::signal_idle().connect([this] { return !appendStoryPiece(); });
    else
        std::string().swap(storyPieces_);
}

// True once the box holds the whole story.
bool NewsView::appendStoryPiece()
{
    const stalls::Scope scope("news: a piece of the story");
    const std::string_view piece =
        wholeLinesWithin(std::string_view(storyPieces_).substr(storyPiecesShown_), kStoryPieceBytes);
    auto buffer = newText_.get_buffer();
    buffer->insert(buffer->end(), piece.data(), piece.data() + piece.size());
    storyPiecesShown_ += piece.size();
    if (storyPiecesShown_ < storyPieces_.size())
        return false;
    std::string().swap(storyPieces_);
    storyPiecesShown_ = 0;
    return true;
}

bool NewsView::loadBegun()
{
    if (!showModel())
        return false;
    window_.webFeeds().Navigate("about:blank");
    return true;
}

// Touches the widgets only where the model changed. The news page is
// written on a worker (the write waits for the disk) before the hidden news
// view loads it. Returns false when the view went while the page was written.
bool NewsView::showModel()
{
    if (labelCategory_.get_text() != model_.CategoryCaption())
        labelCategory_.set_text(model_.CategoryCaption());
    if (headShown_ != model_.HeadCaption()) {
        headShown_ = model_.HeadCaption();
        newHead_.set_text(std::string(utf8::left(headShown_, kLongestShownCaptionChars)));
    }
    if (storyShown_ != model_.StoryText()) {
        storyShown_ = model_.StoryText();
        showStory();
    }
    if (model_.StoriesShown() != storiesShown_) {
        storiesShown_ = model_.StoriesShown();
        const LifeGuard::Watch alive = guard_.watch();
        pageWriter_->ask(model_.CurrentStory());
        ui::runOnWorkerAndWait([writer = pageWriter_] { writer->write(); });
        if (!alive)
            return false;
        try {
            window_.webFeeds().Navigate(
                Glib::filename_to_uri(std::filesystem::absolute(model_.NewsPagePath()).string()));
        } catch (const std::exception&) {
            // A path that makes no address: the hidden news view keeps the blank page.
        } catch (const Glib::Error&) {
        }
    }
    return true;
}

} // namespace zelvo
