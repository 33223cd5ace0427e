#pragma once
/// HTTP GET for the game loop, on libcurl's multi interface: nothing here ever
/// blocks a frame.
///
///   HttpRequest req = HttpClient::shared().get({.url = url});
///   while (!req.done()) co_await nextFrame();      // in a timed sequence
///   if (req.result().ok()) use(req.result().body);
///   else logDiag("fetch failed: ", req.result().error);
///
/// - The client does its network work only in poll(), which the game loop calls
///   once a frame (NetSystem::install puts that on an engine's frame); a request's
///   result appears in the poll that sees it finish. Single thread, no locks.
///   libcurl itself is opened on a thread of its own at the first request; until
///   it is ready requests wait (Pending) and start in a later poll.
/// - Only http:// and https:// URLs are fetched (HttpOptions::requireHttps allows
///   https alone); redirects are followed up to HttpOptions::maxRedirects and never
///   to another scheme. TLS certificates and host names are always checked, against
///   the system's CA store or the file given to setCaFile() (tests: a self-signed
///   certificate).
/// - Every request has a connect and a total time-out and a cap on the body; a
///   body over the cap ends the request with an error.
/// - An HttpRequest is the request's handle: destroying it (or cancel()) stops a
///   transfer still running, so a scene that goes away takes its requests with it.
///   Handles may outlive the client: they then read as cancelled.
#include <cstddef>
#include <memory>
#include <string>

namespace bl {

/// Settings of one GET; the defaults suit small JSON and text answers.
struct HttpOptions {
  std::string url;
  long connectTimeoutMs = 4000;   ///< ms to get a connection (name lookup included)
  long totalTimeoutMs = 10000;    ///< ms for the whole transfer
  size_t maxBodyBytes = 1 << 20;  ///< a longer body fails the request (bytes)
  int maxRedirects = 3;           ///< redirects followed, each to the same scheme
  bool requireHttps = false;      ///< refuse http:// (at the start and on redirect)
};

/// How a request ended.
enum class HttpStatus {
  Pending,       ///< still running
  Ok,            ///< a response with a status below 400 (body in `body`); a 3xx only
                 ///< when redirects are off (maxRedirects 0) and it names a Location
  HttpError,     ///< the server answered with a status of 400 or above, or a 3xx
                 ///< with no Location
  NetworkError,  ///< no answer: refused URL, lookup, connection, TLS, time-out, size cap
  Cancelled,     ///< cancelled, or its client went away
};

struct HttpResult {
  HttpStatus status = HttpStatus::Pending;
  long httpCode = 0;     ///< the response's status code, 0 without a response
  std::string body;      ///< what was received (empty for every failure but HttpError)
  std::string error;     ///< the error text for every status but Ok and Pending
  std::string finalUrl;  ///< the URL after redirects
  bool ok() const { return status == HttpStatus::Ok; }
};

class HttpClient;

/// Handle of one request. Move-only; destruction cancels a running request.
class HttpRequest {
 public:
  HttpRequest() = default;
  HttpRequest(HttpRequest&& other) noexcept;
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  /// False for a default-constructed or moved-from handle.
  bool valid() const { return state_ != nullptr; }
  /// True once the request has ended in any way (an invalid handle counts as done).
  bool done() const;
  /// The outcome; status Pending while running.
  const HttpResult& result() const;
  /// Stops the request if it still runs (its status becomes Cancelled).
  void cancel();

  struct State;  // shared with the client

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  ///< cancels whatever still runs
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// The client the game uses (polled by NetSystem). Lives until the process ends.
  static HttpClient& shared();

  /// Starts a GET. A URL that is not http(s) (or not https with requireHttps)
  /// gives a request that is already done with NetworkError.
  HttpRequest get(const HttpOptions& options);
  /// Moves every transfer on as far as it can without waiting; finished ones get
  /// their result. Call once a frame.
  void poll();
  /// Requests still running.
  int activeCount() const;

  /// While held, requests wait in the queue and libcurl is not yet mapped; the
  /// release starts mapping it at once if a request is waiting, and the next
  /// poll after it is mapped sends them. The window host holds it through its
  /// first frame's drawing: mapping libcurl and its thirty libraries (about
  /// 8 ms) holds the dynamic loader's lock, which that frame's shader compiles
  /// need (llvmpipe looks symbols up as it links them); released before the
  /// swap, the mapping runs while the game thread waits for the pixels.
  static void holdLibraryLoad(bool held);

  /// Trust this PEM file of CA certificates instead of the system store (for
  /// tests against a server with a self-signed certificate); "" restores the
  /// system store. Applies to requests started afterwards.
  void setCaFile(const std::string& path);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

/// "http", "https" (lower case) or "" for anything else, read from the URL's start.
std::string httpScheme(const std::string& url);
/// The host of an http(s) URL ("" when it names none, as "http://" or
/// "http://:80/x" do): what lies between "://" (and any "user@") and the port
/// or path; an IPv6 host keeps its brackets.
std::string httpHost(const std::string& url);

}  // namespace bl
