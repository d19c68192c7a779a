#pragma once

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFindController WebKitFindController;

namespace zelvo::engine {

// Find in page, case-insensitive and wrapping around.
class FindInPage {
public:
    explicit FindInPage(WebKitWebView* view);
    ~FindInPage();
    FindInPage(const FindInPage&) = delete;
    FindInPage& operator=(const FindInPage&) = delete;

    void find(const std::string& text);
    void next();
    void previous();
    void end();
    // Matches of the text searched for; 0 when nothing was found.
    std::function<void(unsigned matches)> onResult;

private:
    static void onCountedMatches(WebKitFindController* finder, unsigned count, void* self);
    static void onFailedToFindText(WebKitFindController* finder, void* self);

    WebKitFindController* finder_;
    std::string text_;
};

} // namespace zelvo::engine
