#include "platform/net/curl_library.h"

#include "platform/core/shared_library.h"

namespace bl::net_detail {

namespace {

#define BL_CURL_NAME(name) #name,
constexpr const char* kNames[] = {BL_CURL_FUNCTIONS(BL_CURL_NAME)};
#undef BL_CURL_NAME
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

const CurlApi* loadCurl(std::string& error) {
  static RuntimeApi<CurlApi> runtime;
  static bool ready = false;
  static std::string setupError;
  static bool tried = false;
  const CurlApi* api = runtime.get("libcurl.so.4", kNames, kCount);
  if (!api) {
    error = runtime.error() + " (Debian: libcurl4)";
    return nullptr;
  }
  if (!tried) {
    tried = true;
    ready = api->curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) setupError = "libcurl's global set-up failed";
  }
  if (!ready) {
    error = setupError;
    return nullptr;
  }
  return api;
}

}  // namespace bl::net_detail
