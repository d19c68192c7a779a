#pragma once

#include "base/LifeGuard.h"
#include "sidebar/NewsArea.h"
#include "sidebar/NewsCache.h"

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelvo {

class NewsPageWriter;

class WindowContext;

// The sidebar's news area: the category line `Frame7`, the headline `Frame4`
// and the story text `Frame9`. The state lives in NewsArea; this shows it,
// fetches the feeds and keeps the hidden news view on the news page.
class NewsView {
public:
    explicit NewsView(WindowContext& window);
    ~NewsView();
    NewsView(const NewsView&) = delete;
    NewsView& operator=(const NewsView&) = delete;

    Gtk::Widget& categoryFrame() { return frame7_; }
    Gtk::Widget& headlineFrame() { return frame4_; }
    Gtk::Widget& storyFrame() { return frame9_; }

    // The sidebar's first load; waits for the feeds while other events run,
    // and ends by calling loadPhotoOfTheDay.
    void LoadSidebarContent();
    std::function<void()> loadPhotoOfTheDay;

    // `cmdright`, `cmdNewStory` and a click on `NewHead`.
    void NextCategory();
    void NextStory();
    void OpenFullStory();

    const NewsArea& model() const { return model_; }
    void setFeedAddresses(const FeedAddresses& addresses) { model_.SetFeedAddresses(addresses); }

private:
    void buildCategoryLine();
    void buildHeadline();
    void buildStoryText();
    void keepStoryTextInsideTheHolder();
    // Fetches a feed and hands it to the model, then any fetch it asks for next.
    void runLoad(FeedRequest request);
    [[nodiscard]] bool loadBegun();
    [[nodiscard]] bool showModel();
    void showStory();
    bool appendStoryPiece();

    // Fetches a feed, asking whether the kept copy is still current, settles
    // the answer against that copy and reads the stories of what is shown.
    FeedStories fetchStories(const std::string& address);

    WindowContext& window_;
    NewsArea model_;
    std::filesystem::path cacheDir_;
    std::shared_ptr<NewsPageWriter> pageWriter_;
    std::uint64_t storiesShown_ = 0;
    std::string headShown_; // the model's caption NewHead shows the start of
    std::string storyShown_; // the model's story text the box shows
    std::string storyPieces_; // it as shown, while the box takes it a piece at a time
    std::size_t storyPiecesShown_ = 0;
    sigc::connection storyFill_;

    Gtk::Frame frame7_;
    Gtk::Layout inner7_;
    Gtk::Label labelCategory_;
    Gtk::Button cmdright_;
    Gtk::Frame frame4_;
    Gtk::Layout inner4_;
    Gtk::EventBox newHeadBox_;
    Gtk::Label newHead_;
    Gtk::Button cmdNewStory_;
    Gtk::Frame frame9_;
    Gtk::Layout inner9_;
    Gtk::Layout picture6_;
    Gtk::ScrolledWindow newTextScroller_;
    Gtk::TextView newText_;
    LifeGuard guard_; // last: reports the end before any other member goes
};

} // namespace zelvo
