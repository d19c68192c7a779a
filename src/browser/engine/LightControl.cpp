/*
 * Loads pages for a browser control with plain fetches: every address goes through load(), and
 * onFetched() turns the result into a location, title, document and history entry. Navigation,
 * history moves and refresh differ only in the address and HistoryStep they pass along. The step
 * waits in pendingStep_ until a result arrives, so a stopped or refused load leaves the history as
 * it was. fetch_ is both the running request and the busy flag.
 */
#include "browser/engine/LightControl.h"

#include "base/Utf8.h"
#include "browser/HtmlPage.h"
#include "browser/TextZoom.h"
#include "browser/TypedAddress.h"
#include "browser/engine/RaiseEvent.h"

namespace zelvo::engine {

namespace {

constexpr int kProgressMax = 10000;
constexpr char kBlankDocument[] = "<html><head></head><body></body></html>";

// Addresses of files to download, whatever type the server claims.
bool looksLikeDownload(std::string_view uri)
{
    // The query and fragment go first, so "/a.zip?x=1" is tested as "/a.zip". With neither
    // present, find_first_of gives npos and the whole address stays.
    uri = uri.substr(0, uri.find_first_of("?#"));
    for (std::string_view ext : {".zip", ".exe", ".msi", ".gz", ".tgz", ".7z", ".rar", ".dmg", ".deb", ".rpm"}) {
        if (uri.size() > ext.size() && utf8::equalsNoCase(uri.substr(uri.size() - ext.size()), ext))
            return true;
    }
    return false;
}

} // namespace

LightControl::LightControl(HttpFetcher& fetcher, std::string homePage)
    : fetcher_(fetcher), homePage_(std::move(homePage)), zoomLevel_(kDefaultTextZoomLevel)
{
}

LightControl::~LightControl() = default;

// True means only that a load has started; whether it worked shows later in the state and events.
// An address that normalizes to nothing leaves a running load alone.
bool LightControl::Navigate(const std::string& address)
{
    const std::string uri = NormalizeTypedAddress(address);
    if (uri.empty())
        return false;
    load(uri, HistoryStep::New);
    return true;
}

bool LightControl::GoHome()
{
    return Navigate(homePage_);
}

bool LightControl::GoBack()
{
    // The index is only read here. It moves in recordHistory() once the result is in, so stopping
    // the load keeps the present position.
    if (history_.empty() || historyIndex_ == 0)
        return false;
    load(history_[historyIndex_ - 1], HistoryStep::Back);
    return true;
}

bool LightControl::GoForward()
{
    // Adding to the index avoids subtracting from an unsigned size: with three entries at index 2,
    // 3 >= 3 means there is nothing ahead.
    if (history_.empty() || historyIndex_ + 1 >= history_.size())
        return false;
    load(history_[historyIndex_ + 1], HistoryStep::Forward);
    return true;
}

bool LightControl::Refresh()
{
    if (location_.empty())
        return false;
    load(location_, HistoryStep::Same);
    return true;
}

bool LightControl::Stop()
{
    // Dropping the handle means onFetched() will not run, so the closing events have to be raised
    // from here. With no load running there are no events at all.
    if (!fetch_)
        return true;
    fetch_.reset();
    endLoad();
    return true;
}

bool LightControl::ExecWB(int command, int, std::optional<int> in, int& out)
{
    return ExecZoomCommand(command, in, zoomLevel_, out);
}

void LightControl::load(const std::string& uri, HistoryStep step)
{
    // A new load replaces one still running, as in a browser.
    fetch_.reset();
    // Kept for onFetched(), because the result carries neither the address asked for nor the kind
    // of history step.
    pendingUri_ = uri;
    pendingStep_ = step;
    // The address is judged before the type, so a ".zip" address is refused even when served as
    // text/html.
    auto isPage = [uri](const std::string& contentType) {
        return !looksLikeDownload(uri) && IsReadableMediaType(MediaTypeOf(contentType));
    };
    fetch_ = fetcher_.fetch(
        uri, timeout_, maxBytes_, [this](HttpFetcher::Result r) { onFetched(std::move(r)); }, isPage);
}

void LightControl::onFetched(HttpFetcher::Result result)
{
    // Handlers below may start the next load; this one is over.
    fetch_.reset();
    // A refusal comes from the isPage check, not from a failure, so page and history stay, but the
    // load still ends with its events.
    if (result.error == "refused") {
        raise(onDownloadRequested, result.finalUrl.empty() ? pendingUri_ : result.finalUrl);
    } else if (result.ok) {
        showPage(result);
    } else {
        // Like a browser showing its error page: the failed address, no title,
        // and no document worth reading.
        location_ = pendingUri_;
        title_.clear();
        document_.reset();
        recordHistory();
    }
    endLoad();
}

void LightControl::showPage(const HttpFetcher::Result& result)
{
    location_ = result.finalUrl.empty() ? pendingUri_ : result.finalUrl;
    const auto page = ParseHtmlPage(result.bytes, CharsetOf(result.contentType));
    title_ = page ? page->title : std::string();
    // An answer that cannot be parsed still counts as a page and gets the blank document, whereas
    // a failed load has none.
    document_ = page ? page->outerHtml : std::string(kBlankDocument);
    recordHistory();
}

// Back and Forward rely on the bounds checked in GoBack() and GoForward(). A new page cuts off the
// entries ahead: with four entries at index 1, the list shrinks to two, gains the new address as
// the third, and the index becomes 2.
void LightControl::recordHistory()
{
    switch (pendingStep_) {
    case HistoryStep::Back: --historyIndex_; break;
    case HistoryStep::Forward: ++historyIndex_; break;
    case HistoryStep::Same: break;
    case HistoryStep::New:
        if (!history_.empty())
            history_.resize(historyIndex_ + 1);
        history_.push_back(location_);
        historyIndex_ = history_.size() - 1;
        break;
    }
}

// Callers clear fetch_ and update the page state first, so handlers see the finished load.
void LightControl::endLoad()
{
    raise(ProgressChange, -1, kProgressMax);
    raise(DownloadComplete);
}

} // namespace zelvo::engine
