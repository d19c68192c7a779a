/*
 * Runs a text search through the view's WebKitFindController and reports match counts through
 * onResult. find() starts a count and a search together, and the controller's signals bring the
 * answers back later. text_ remembers the current search, so next() and previous() do nothing
 * before find() or after end().
 */
#include "browser/engine/FindInPage.h"

#include "browser/engine/RaiseEvent.h"

#include <webkit2/webkit2.h>

namespace zelvo::engine {

FindInPage::FindInPage(WebKitWebView* view) : finder_(webkit_web_view_get_find_controller(view))
{
    g_signal_connect(finder_, "counted-matches", G_CALLBACK(onCountedMatches), this);
    g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(onFailedToFindText), this);
}

FindInPage::~FindInPage()
{
    // The handlers hold a bare this pointer; left connected, a late signal would call into a
    // destroyed object.
    g_signal_handlers_disconnect_by_data(finder_, this);
}

void FindInPage::find(const std::string& text)
{
    text_ = text;
    if (text.empty()) {
        webkit_find_controller_search_finish(finder_);
        // No search runs for empty text, so no signal would report the zero.
        raise(onResult, 0u);
        return;
    }
    const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    webkit_find_controller_count_matches(finder_, text.c_str(), options, G_MAXUINT);
    webkit_find_controller_search(finder_, text.c_str(), options, G_MAXUINT);
}

void FindInPage::next()
{
    if (!text_.empty())
        webkit_find_controller_search_next(finder_);
}

void FindInPage::previous()
{
    if (!text_.empty())
        webkit_find_controller_search_previous(finder_);
}

void FindInPage::end()
{
    text_.clear();
    webkit_find_controller_search_finish(finder_);
}

void FindInPage::onCountedMatches(WebKitFindController*, unsigned count, void* self)
{
    raise(static_cast<FindInPage*>(self)->onResult, count);
}

void FindInPage::onFailedToFindText(WebKitFindController*, void* self)
{
    raise(static_cast<FindInPage*>(self)->onResult, 0u);
}

} // namespace zelvo::engine
