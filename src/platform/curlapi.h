// libcurl's functions, reached through libcurl.so.4 opened on first use: only
// the HTTP operations need the library, and its dependency tree would
// otherwise be resolved at every start. The types and constants are still
// those of <curl/curl.h>.
#pragma once
#include <curl/curl.h>

#include <memory>

namespace kiv {

struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_global_cleanup) global_cleanup = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
};

// The functions with curl_global_init done, or null when the library or one
// of its functions cannot be had. The first call loads the library.
const CurlApi* Curl();

struct LoadedCurl;

// For tests alone: while it lives, Curl() answers from the library `soname`
// instead, so a library that cannot be loaded can be tried. One at a time.
class CurlLibraryOverride {
 public:
  explicit CurlLibraryOverride(const char* soname);
  ~CurlLibraryOverride();
  CurlLibraryOverride(const CurlLibraryOverride&) = delete;
  CurlLibraryOverride& operator=(const CurlLibraryOverride&) = delete;

 private:
  std::unique_ptr<LoadedCurl> loaded_;
};

}  // namespace kiv
