#pragma once

#include "browser/BrowserControl.h"
#include "browser/engine/HttpFetcher.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvo::engine {

// The hidden browser controls (the status page, the uses page, the feeds):
// fetches a page and reads its title and markup, with no web process and no
// scripts. Each load has a time limit and a size cap; a load over the cap,
// a non-2xx answer or a timeout ends as a failed load with no Document.
class LightControl : public BrowserControl {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

    explicit LightControl(HttpFetcher& fetcher, std::string homePage = "about:blank");
    ~LightControl() override;
    LightControl(const LightControl&) = delete;
    LightControl& operator=(const LightControl&) = delete;

    void setHomePage(std::string address) { homePage_ = std::move(address); }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    void setMaxBytes(std::size_t bytes) { maxBytes_ = bytes; }

    // A response that is not a page (an archive, a program, a picture) is
    // handed here with its address, and the current page stays.
    std::function<void(const std::string& uri)> onDownloadRequested;

    bool Navigate(const std::string& address) override;
    bool GoHome() override;
    bool GoBack() override;
    bool GoForward() override;
    bool Refresh() override;
    // Cancels the load; Busy is false and DownloadComplete has been raised
    // when it returns.
    bool Stop() override;

    bool Busy() const override { return fetch_ != nullptr; }
    std::string LocationURL() const override { return location_; }
    std::string LocationName() const override { return title_; }
    std::optional<std::string> Document() override { return document_; }

    bool ExecWB(int command, int option, std::optional<int> in, int& out) override;

    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    double Left() const override { return left_; }
    double Top() const override { return top_; }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void SetLeft(double twips) override { left_ = twips; }
    void SetTop(double twips) override { top_ = twips; }
    void SetWidth(double twips) override { width_ = twips; }
    void SetHeight(double twips) override { height_ = twips; }

private:
    enum class HistoryStep { New, Back, Forward, Same };

    void load(const std::string& uri, HistoryStep step);
    void onFetched(HttpFetcher::Result result);
    void showPage(const HttpFetcher::Result& result);
    void recordHistory();
    void endLoad();

    HttpFetcher& fetcher_;
    std::unique_ptr<HttpFetcher::Handle> fetch_;
    std::string homePage_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    std::size_t maxBytes_ = kDefaultMaxBytes;

    std::string pendingUri_;
    HistoryStep pendingStep_ = HistoryStep::New;
    std::string location_;
    std::string title_;
    std::optional<std::string> document_;
    std::vector<std::string> history_;
    std::size_t historyIndex_ = 0; // valid when history_ is not empty

    int zoomLevel_;
    bool visible_ = false;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

} // namespace zelvo::engine
