#include "platform/net/curl_library.h"

#include <future>

#include "platform/core/shared_library.h"

namespace bl::net_detail {

namespace {

#define BL_CURL_NAME(name) #name,
constexpr const char* kNames[] = {BL_CURL_FUNCTIONS(BL_CURL_NAME)};
#undef BL_CURL_NAME
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

struct Loaded {
  const CurlApi* api = nullptr;
  std::string error;
};

Loaded openAndSetUp() {
  static RuntimeApi<CurlApi> runtime;
  const CurlApi* api = runtime.get("libcurl.so.4", kNames, kCount);
  if (!api) return {nullptr, runtime.error() + " (Debian: libcurl4)"};
  if (api->curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    return {nullptr, "libcurl's global set-up failed"};
  return {api, {}};
}

// Only the game thread calls in here; the future hands the result over.
std::shared_future<Loaded>& loading() {
  static std::shared_future<Loaded> f = std::async(std::launch::async, openAndSetUp).share();
  return f;
}

CurlState stateOf(const Loaded& l, const CurlApi*& api, std::string& error) {
  api = l.api;
  error = l.error;
  return l.api ? CurlState::Ready : CurlState::Failed;
}

}  // namespace

CurlState curlLibrary(const CurlApi*& api, std::string& error) {
  auto& f = loading();
  if (f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return CurlState::Loading;
  return stateOf(f.get(), api, error);
}

CurlState waitForCurlLibrary(const CurlApi*& api, std::string& error) {
  return stateOf(loading().get(), api, error);
}

}  // namespace bl::net_detail
