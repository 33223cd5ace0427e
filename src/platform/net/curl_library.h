#pragma once
// libcurl, opened at run time: a run that asks nothing of the network never loads
// it, nor the thirty libraries it pulls in (TLS, HTTP/2, IDN, ...), which would
// cost every start-up several ms. Mapping it takes a while, so that runs on a
// thread of its own while the game goes on (requests made meanwhile wait in the
// client's queue); its global set-up then runs once on the game thread.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK  // the checking macros would capture calls through the table
#endif
#include <curl/curl.h>

#include <string>

namespace bl::net_detail {

// Every libcurl function the client calls. Add a name here to call it as api->name.
#define BL_CURL_FUNCTIONS(X) \
  X(curl_global_init) \
  X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_strerror) \
      X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle) X(curl_multi_remove_handle) \
          X(curl_multi_perform) X(curl_multi_info_read)

/// libcurl's functions under their own names.
struct CurlApi {
#define BL_CURL_POINTER(name) decltype(&::name) name;
  BL_CURL_FUNCTIONS(BL_CURL_POINTER)
#undef BL_CURL_POINTER
};

enum class CurlState { Loading, Ready, Failed };

/// Starts opening libcurl in the background (once; later calls only look).
/// Ready: `api` is set. Failed: `error` says why. Never waits.
CurlState curlLibrary(const CurlApi*& api, std::string& error);
/// While held, curlLibrary() answers Loading and does not start (HttpClient's
/// holdLibraryLoad); the release starts it at once if it was asked for. A load
/// already started goes on.
void holdLoading(bool held);

}  // namespace bl::net_detail
