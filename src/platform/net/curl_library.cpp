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

// On the loader thread: mapping the library and the thirty it needs is the slow
// part. It touches nothing the process tears down at exit (the table is never
// freed), and the future's destructor waits for it, so an early exit is safe.
Loaded openLibrary() {
  static auto* runtime = new RuntimeApi<CurlApi>();  // a pointer: nothing to tear down at exit
  const CurlApi* api = runtime->get("libcurl.so.4", kNames, kCount);
  if (!api) return {nullptr, runtime->error() + " (Debian: libcurl4)"};
  return {api, {}};
}

std::shared_future<Loaded>& loading() {
  static std::shared_future<Loaded> f = std::async(std::launch::async, openLibrary).share();
  return f;
}

// On the game thread, once: libcurl's global set-up (the TLS library's, about a
// millisecond) is not safe beside other threads' use of the library, so it runs
// here and not on the loader.
CurlState settle(const Loaded& l, const CurlApi*& api, std::string& error) {
  static bool setUp = false, ok = false;
  if (l.api && !setUp) {
    setUp = true;
    ok = l.api->curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }
  if (!l.api) {
    error = l.error;
    return CurlState::Failed;
  }
  if (!ok) {
    error = "libcurl's global set-up failed";
    return CurlState::Failed;
  }
  api = l.api;
  return CurlState::Ready;
}

}  // namespace

namespace {
bool g_held = false, g_started = false, g_askedWhileHeld = false;  // game thread only
}  // namespace

void holdLoading(bool held) {
  g_held = held;
  // Asked for meanwhile: start mapping now, not at the next poll.
  if (!held && g_askedWhileHeld && !g_started) {
    g_started = true;
    loading();
  }
}

CurlState curlLibrary(const CurlApi*& api, std::string& error) {
  if (g_held && !g_started) {
    g_askedWhileHeld = true;
    return CurlState::Loading;
  }
  g_started = true;
  auto& f = loading();
  if (f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return CurlState::Loading;
  return settle(f.get(), api, error);
}

}  // namespace bl::net_detail
