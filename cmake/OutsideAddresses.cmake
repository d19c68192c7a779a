# Every outside address Zelvo uses, in one place. Each is a cache option so a
# packager can point Zelvo elsewhere; tests build their own addresses at run time.
# Nothing reads these from the environment.
set(ZELVO_MAKER_SITE "zelvo-site://velmarch/" CACHE STRING "Maker's web site base address (status page, help, update archive)")
set(ZELVO_NEWS_FEEDS "http://rss.news.yahoo.com" CACHE STRING "News feed service base address")
set(ZELVO_PHOTO_SERVICE "https://en.wikipedia.org" CACHE STRING "Featured-content service of the photo of the day (scheme and host)")
set(ZELVO_WEB_SEARCH "http://www.google.com" CACHE STRING "Web search service base address")
set(ZELVO_ENCYCLOPEDIA "http://www.wikipedia.org" CACHE STRING "Encyclopedia main page")
set(ZELVO_DICTIONARY "http://www.merriam-webster.com" CACHE STRING "Dictionary main page")
set(ZELVO_DONATION "https://www.paypal.com" CACHE STRING "Donation service base address")
set(ZELVO_PAYMENT_ADDRESS "tips@zelvo.example" CACHE STRING "Payment e-mail address for the tip jar")
set(ZELVO_SUBMISSION_ADDRESS "links@zelvo.example" CACHE STRING "E-mail address for Quick Bookmarks submissions")
set(ZELVO_PRODUCT_PAGE "" CACHE STRING "Product page a click on a bookmark bar's frame or title opens (empty: the maker's site)")
# Builds configured earlier cached the old default, a host that does not exist.
if(ZELVO_PRODUCT_PAGE STREQUAL "www.velmarch.example")
  set_property(CACHE ZELVO_PRODUCT_PAGE PROPERTY VALUE "")
endif()

# Generates a small library holding OutsideAddresses::builtIn() from the
# ZELVO_* variables in scope. The program links the one made from the options;
# the end-to-end build links one pointing at a loopback site.
function(zelvo_add_addresses_library name)
  set(out ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  if(ZELVO_PRODUCT_PAGE STREQUAL "")
    set(ZELVO_PRODUCT_PAGE "${ZELVO_MAKER_SITE}")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/BuiltInAddresses.cpp.in ${out} @ONLY)
  add_library(${name} STATIC ${out})
  target_link_libraries(${name} PUBLIC zelvo_core)
endfunction()
