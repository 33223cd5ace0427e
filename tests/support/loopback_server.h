#pragma once
/// A real HTTP(S) server on 127.0.0.1 for tests, on a free port, in its own
/// thread; stopped (and joined) when it goes out of scope.
///
///   LoopbackServer server;
///   server.http().Get("/x", [](const httplib::Request&, httplib::Response& res) {
///     res.set_content("{}", "application/json");
///   });
///   server.start();
///   fetch(server.url("/x"));
///
/// Handlers that wait must watch stopping() so the server stops at once.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace bl::test {

class LoopbackServer {
 public:
  /// Plain HTTP.
  LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
  /// HTTPS with this certificate and key (PEM files).
  LoopbackServer(const std::string& certFile, const std::string& keyFile)
      : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {}
  ~LoopbackServer() { stop(); }

  httplib::Server& http() { return *server_; }

  void start() {
    // One request a connection: a client's kept-alive connection would otherwise
    // hold a worker, and stop(), for the keep-alive time-out.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void stop() {
    stopping_ = true;
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  bool stopping() const { return stopping_; }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// Serves `path` as a body that never ends: `chunk` every `everyMs`, until
  /// the server stops (for time-outs and cancels mid-transfer).
  void serveDrip(const std::string& path, const std::string& contentType = "text/plain",
                 std::string chunk = "x", int everyMs = 50) {
    server_->Get(path, [this, contentType, chunk, everyMs](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(contentType, [this, chunk, everyMs](size_t, httplib::DataSink& sink) {
        nap(everyMs);
        if (stopping()) return false;
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
  }
  /// Sleeps up to `ms`, returning early once the server is stopping.
  void nap(int ms) const {
    for (int i = 0; i < ms && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

/// A port on 127.0.0.1 where nothing listens (bound without listening, then closed).
inline int refusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace bl::test
