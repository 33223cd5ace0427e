/*
 * Runs HTTP GETs on a libcurl multi handle that the game loop drives in small steps. get() checks
 * the URL, queues a state shared with the caller's handle and calls startQueued(), which leaves it
 * waiting while libcurl opens and otherwise passes it to start(). start() sets up an easy handle
 * and files it in `running`; poll() moves the transfers on and writes each result as it ends.
 * Pending is the one status from which a request can still change, so cancelling a finished one
 * does nothing.
 */
#include "platform/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/curl_library.h"

namespace bl {

using net_detail::CurlApi;

// Owned jointly by the caller's handle and by the client's `queued` or `running`. libcurl holds
// raw pointers into it (the write target and the error buffer), so it must outlive its easy
// handle.
struct HttpRequest::State {
  HttpOptions options;  // kept while the request waits for the library
  HttpResult result;
  CURL* easy = nullptr;  // set while the transfer runs
  bool queued = false;   // waiting for libcurl to finish opening
  // Set by onBody, so that poll() can tell a body over the cap from other write errors.
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Weak, because the client's containers own the states: a strong pointer here would make a cycle
  // that keeps both alive.
  std::weak_ptr<HttpClient::Impl> client;
};

struct HttpClient::Impl {
  const CurlApi* api = nullptr;  // set with the multi handle
  CURLM* multi = nullptr;
  std::string caFile;
  std::vector<std::shared_ptr<HttpRequest::State>> queued;
  std::unordered_map<CURL*, std::shared_ptr<HttpRequest::State>> running;

  // Easy handles are taken out and freed before the multi handle is cleaned up. A filled `running`
  // implies that `multi` and `api` are set, so detach() can use both.
  ~Impl() {
    for (auto& [easy, state] : running) {
      detach(*state);
      closedUnder(*state);
    }
    for (auto& state : queued) closedUnder(*state);
    if (multi) api->curl_multi_cleanup(multi);
  }
  static void closedUnder(HttpRequest::State& state) {
    state.queued = false;
    state.result.status = HttpStatus::Cancelled;
    state.result.error = "cancelled: the HTTP client was closed";
  }

  /// Starts the queued requests once libcurl is open (or fails them).
  void startQueued();
  void start(const std::shared_ptr<HttpRequest::State>& state);

  // Removes the handle from the multi handle before freeing it, as libcurl requires. The null
  // check makes a second call harmless.
  void detach(HttpRequest::State& state) {
    if (!state.easy) return;
    api->curl_multi_remove_handle(multi, state.easy);
    api->curl_easy_cleanup(state.easy);
    state.easy = nullptr;
  }

  // A waiting request only leaves the queue; a running one also gives up its easy handle. The
  // caller's own shared pointer keeps `state` alive while the container drops its copy.
  void cancel(HttpRequest::State& state) {
    if (state.queued) {
      std::erase_if(queued, [&](const auto& q) { return q.get() == &state; });
      state.queued = false;
    } else if (state.easy) {
      // Saved first, since detach() nulls state.easy and the map is keyed by it.
      CURL* easy = state.easy;
      detach(state);
      running.erase(easy);
    } else {
      return;
    }
    state.result.status = HttpStatus::Cancelled;
    state.result.error = "cancelled";
    // Drops a partly received body, so a cancelled request never shows a fragment.
    state.result.body.clear();
  }
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<HttpRequest::State*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never exceeds the cap. With a cap of 1000 and 900 bytes
  // held, a piece of 100 fits and one of 101 ends the transfer.
  if (state.result.body.size() + n > state.options.maxBodyBytes) {
    state.overCap = true;
    return 0;  // makes libcurl stop the transfer with a write error
  }
  state.result.body.append(data, n);
  return n;
}

void finishEarly(HttpRequest::State& state, std::string error) {
  state.result.status = HttpStatus::NetworkError;
  state.result.error = std::move(error);
}

// libcurl reports here the URL a redirect would have led to when it did not follow it. So with
// following off, a 302 that names a Location counts as Ok in poll(). The string belongs to the
// easy handle, which must still exist.
bool hasRedirectTarget(const CurlApi& curl, CURL* easy) {
  char* target = nullptr;
  return curl.curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target && *target;
}

}  // namespace

std::string httpScheme(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos) return "";
  std::string scheme = url.substr(0, colon);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 127 can be.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https" ? scheme : "";
}

std::string httpHost(const std::string& url) {
  if (httpScheme(url).empty()) return "";
  const size_t start = url.find("://") + 3;
  const size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // Brackets are handled before the search for a port, as an IPv6 address has colons of its own:
  // "[::1]:80" gives "[::1]". An unclosed or empty pair gives no host.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string::npos || close == 1 ? "" : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

// ---- HttpRequest -----------------------------------------------------------

HttpRequest::HttpRequest(HttpRequest&& other) noexcept : state_(std::move(other.state_)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    // Without this the old transfer would run on, since `running` holds its own reference to the
    // state.
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

HttpRequest::~HttpRequest() { cancel(); }

bool HttpRequest::done() const { return !state_ || state_->result.status != HttpStatus::Pending; }

const HttpResult& HttpRequest::result() const {
  static const HttpResult kNone{HttpStatus::Cancelled, 0, {}, "no request", {}};
  return state_ ? state_->result : kNone;
}

// If the client is gone, lock() gives null and nothing is left to stop; the client's destructor
// has already marked the request Cancelled.
void HttpRequest::cancel() {
  if (!state_ || state_->result.status != HttpStatus::Pending) return;
  if (auto client = state_->client.lock()) client->cancel(*state_);
}

// ---- HttpClient ------------------------------------------------------------

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {}
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::shared() {
  static HttpClient* client = new HttpClient();  // never freed: handles may outlive main
  return *client;
}

HttpRequest HttpClient::get(const HttpOptions& options) {
  auto state = std::make_shared<HttpRequest::State>();
  state->client = impl_;
  state->options = options;
  state->result.finalUrl = options.url;
  std::string scheme = httpScheme(options.url);
  if (scheme.empty()) {
    finishEarly(*state, "refused URL (only http:// and https://): " + options.url.substr(0, 80));
    return HttpRequest(state);
  }
  if (httpHost(options.url).empty()) {
    finishEarly(*state, "refused URL (no host): " + options.url.substr(0, 80));
    return HttpRequest(state);
  }
  if (options.requireHttps && scheme != "https") {
    finishEarly(*state, "refused URL (https required): " + options.url.substr(0, 80));
    return HttpRequest(state);
  }
  state->queued = true;
  impl_->queued.push_back(state);
  // Tries at once, so with the library already open the transfer is set up here and the next
  // poll() moves it on.
  impl_->startQueued();
  return HttpRequest(state);
}

// Called from get() and from every poll(), which makes it the retry while the library loads. Once
// `multi` exists the library is not asked again.
void HttpClient::Impl::startQueued() {
  if (queued.empty()) return;
  std::string error;
  if (!multi) {
    net_detail::CurlState library = net_detail::curlLibrary(api, error);
    if (library == net_detail::CurlState::Loading) return;
    if (library == net_detail::CurlState::Ready) {
      multi = api->curl_multi_init();
      if (!multi) error = "libcurl could not make a transfer group";
    }
  }
  // Empties the member before the loop; each state then either moves to `running` or ends with an
  // error.
  auto waiting = std::move(queued);
  queued.clear();
  for (auto& state : waiting) {
    state->queued = false;
    if (multi)
      start(state);
    else
      finishEarly(*state, "the HTTP library could not start: " + error);
  }
}

void HttpClient::Impl::start(const std::shared_ptr<HttpRequest::State>& state) {
  const HttpOptions& options = state->options;
  std::string scheme = httpScheme(options.url);
  const CurlApi& curl = *api;
  CURL* easy = curl.curl_easy_init();
  if (!easy) {
    finishEarly(*state, "the HTTP library could not make a request");
    return;
  }
  curl.curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
  curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, scheme.c_str());
  // A redirect keeps the scheme: an https fetch never drops to http, and an http
  // one is not upgraded behind the caller's back either.
  curl.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
  curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  // Negative values are raised to 0 because libcurl reads -1 as no limit.
  curl.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
  // At least 1 ms for both time-outs: libcurl takes 0 as its long default here and as no limit at
  // all for the total.
  curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
  curl.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.totalTimeoutMs));
  // Lets libcurl refuse a response whose declared length is over the cap; onBody counts the bytes
  // that really arrive, which covers responses without a length.
  curl.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl.curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  // Keeps libcurl from using signals for time-outs, which would affect the whole process.
  curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
  curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
  if (curl.curl_multi_add_handle(multi, easy) != CURLM_OK) {
    curl.curl_easy_cleanup(easy);
    finishEarly(*state, "the HTTP library refused the request");
    return;
  }
  // Set only after the multi handle took it, so a non-null `easy` means that detach() has
  // something to remove.
  state->easy = easy;
  running.emplace(easy, state);
}

void HttpClient::holdLibraryLoad(bool held) { net_detail::holdLoading(held); }

void HttpClient::poll() {
  impl_->startQueued();
  if (!impl_->multi || impl_->running.empty()) return;
  const CurlApi& curl = *impl_->api;
  int stillRunning = 0;
  curl.curl_multi_perform(impl_->multi, &stillRunning);
  int queued = 0;
  while (CURLMsg* msg = curl.curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = impl_->running.find(msg->easy_handle);
    if (it == impl_->running.end()) continue;
    // Keeps the state alive after the map entry is erased, until its result is filled in.
    std::shared_ptr<HttpRequest::State> state = it->second;
    impl_->running.erase(it);
    HttpResult& r = state->result;
    // Copied now because `msg` does not survive removing the easy handle from the multi handle.
    CURLcode code = msg->data.result;
    curl.curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &r.httpCode);
    char* finalUrl = nullptr;
    if (curl.curl_easy_getinfo(state->easy, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
      r.finalUrl = finalUrl;
    if (code != CURLE_OK) {
      r.status = HttpStatus::NetworkError;
      // Both size checks end in one message: onBody's stop arrives as a plain write error, told
      // apart by overCap, and libcurl's own limit has its own code.
      if (state->overCap || code == CURLE_FILESIZE_EXCEEDED)
        r.error = "body larger than " + std::to_string(state->options.maxBodyBytes) + " bytes";
      else
        r.error = state->errorBuffer[0] ? state->errorBuffer : curl.curl_easy_strerror(code);
      r.body.clear();
    } else if (r.httpCode >= 400) {
      r.status = HttpStatus::HttpError;
      r.error = "HTTP " + std::to_string(r.httpCode);
    } else if (r.httpCode >= 300 && !hasRedirectTarget(curl, state->easy)) {
      // A redirect that leads nowhere is no answer, whatever its body says.
      r.status = HttpStatus::HttpError;
      r.error = "HTTP " + std::to_string(r.httpCode) + " with no Location";
    } else {
      r.status = HttpStatus::Ok;
    }
    // Last, because the final URL, the redirect check and the response code are all read from the
    // easy handle.
    impl_->detach(*state);
  }
}

int HttpClient::activeCount() const { return static_cast<int>(impl_->running.size() + impl_->queued.size()); }

// start() reads the path, so requests still queued take the new one while running transfers keep
// theirs.
void HttpClient::setCaFile(const std::string& path) { impl_->caFile = path; }

}  // namespace bl
