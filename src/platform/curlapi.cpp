#include "platform/curlapi.h"

#include "platform/lazylib.h"

namespace kiv {

// One opened library and its functions; the library's global state is set up
// for as long as this lives.
struct LoadedCurl {
  LazyLibrary lib;
  CurlApi api;
  bool ready = false;

  explicit LoadedCurl(const char* soname) : lib(soname) {
#define KIV_RESOLVE(name) lib.Resolve("curl_" #name, api.name)
    ready = KIV_RESOLVE(global_init) && KIV_RESOLVE(global_cleanup) && KIV_RESOLVE(easy_init) &&
            KIV_RESOLVE(easy_cleanup) && KIV_RESOLVE(easy_setopt) && KIV_RESOLVE(easy_getinfo) &&
            KIV_RESOLVE(easy_strerror) && KIV_RESOLVE(multi_init) && KIV_RESOLVE(multi_add_handle) &&
            KIV_RESOLVE(multi_remove_handle) && KIV_RESOLVE(multi_perform) && KIV_RESOLVE(multi_poll) &&
            KIV_RESOLVE(multi_info_read) && KIV_RESOLVE(multi_cleanup) && KIV_RESOLVE(slist_append) &&
            KIV_RESOLVE(slist_free_all) && KIV_RESOLVE(url) && KIV_RESOLVE(url_set) && KIV_RESOLVE(url_cleanup);
#undef KIV_RESOLVE
    // when this fails, curl_easy_init tries again and answers null
    if (ready) api.global_init(CURL_GLOBAL_DEFAULT);
  }
  ~LoadedCurl() {
    if (ready) api.global_cleanup();
  }
  const CurlApi* Api() const { return ready ? &api : nullptr; }
};

namespace {
const LoadedCurl* overriding = nullptr;
}  // namespace

const CurlApi* Curl() {
  if (overriding) return overriding->Api();
  static const LoadedCurl loaded("libcurl.so.4");
  return loaded.Api();
}

CurlLibraryOverride::CurlLibraryOverride(const char* soname) : loaded_(std::make_unique<LoadedCurl>(soname)) {
  overriding = loaded_.get();
}

CurlLibraryOverride::~CurlLibraryOverride() { overriding = nullptr; }

}  // namespace kiv
