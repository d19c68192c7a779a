#pragma once

#include <string>

namespace zelvo {

// Every address outside the machine that Zelvo talks to. The program uses
// builtIn(), whose values come from CMake options; tests build their own
// pointing at 127.0.0.1.
struct OutsideAddresses {
    std::string makerSite; // base with trailing slash: status page, help, update archive
    std::string newsFeeds; // scheme and host of the news feed service
    std::string photoService; // scheme and host of the featured-content service (photo of the day)
    std::string webSearch; // scheme and host of the web search service
    std::string encyclopedia; // main page
    std::string dictionary; // main page
    std::string donation; // scheme and host of the donation service
    std::string paymentAddress; // e-mail address named in the donation query
    std::string submissionAddress; // e-mail address for Quick Bookmarks submissions
    std::string productPage; // product page as a bookmark bar's click opens it; the maker's site unless set

    // The maker's site address of a page, e.g. page("ZelvoStatus.htm").
    std::string makerPage(const std::string& path) const;

    static OutsideAddresses builtIn();
};

} // namespace zelvo
