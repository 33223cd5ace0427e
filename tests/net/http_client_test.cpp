// The HTTP client against real servers on the loopback: every way a request can
// end, and that poll() never waits for the network.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include "support/loopback_server.h"

namespace bl {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since t, with fractions. The steady clock keeps the timing checks free of changes
// to the system time.
double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// What pumpUntilDone measured: the longest single poll() shows whether a game frame would have
// been held up, the total how long the request took to end.
struct Pumped {
  double longestPollMs = 0;
  double totalMs = 0;
};

/// Polls as a game loop would (a 1 ms "frame" between polls) until done.
Pumped pumpUntilDone(HttpClient& client, const HttpRequest& req, double limitMs = 3000) {
  Pumped p;
  auto start = Clock::now();
  // Gives up after limitMs, so the request may still be running on return; callers that depend on
  // the end check done() or the status.
  while (!req.done() && msSince(start) < limitMs) {
    // Times poll() alone. The 1 ms sleep lies outside, so it adds to totalMs but not to
    // longestPollMs.
    auto t = Clock::now();
    client.poll();
    p.longestPollMs = std::max(p.longestPollMs, msSince(t));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  p.totalMs = msSince(start);
  return p;
}

// Built from the source directory, so the tests find their files whatever the working directory
// is.
std::string dataFile(const char* name) { return std::string(BL_SOURCE_DIR) + "/tests/net/data/" + name; }

// Short limits that let the time-out cases end in about a quarter of a second, well below the 2000
// ms that /silent sleeps.
HttpOptions quick(std::string url) {
  HttpOptions o;
  o.url = std::move(url);
  o.connectTimeoutMs = 200;
  o.totalTimeoutMs = 250;
  return o;
}

// Gives each test a fresh client and its own loopback server, with one route for each kind of
// answer or fault. The routes are registered before start(), so no request can meet a half-filled
// table. Each test then gets a handle from the client and pumps poll() until that handle is done.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server.http().Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.http().Get("/moved",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    server.http().Get("/nowhere", [](const httplib::Request&, httplib::Response& res) {
      res.status = 302;  // a redirect with no Location, and a body that reads as an answer
      res.set_content("{\"show_ads\": false}", "application/json");
    });
    // Redirects to itself, so following it can end only at a limit on redirects or time.
    server.http().Get("/loop",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.http().Get("/to-https", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("https://127.0.0.1:1/text");
    });
    // 10 << 20 is 10,485,760 bytes, enough to go over the client's limit on body size.
    server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10 << 20, 'x'), "application/octet-stream");
    });
    // Answers long after the 250 ms total time-out, so the client has to end the request by
    // itself.
    server.http().Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      server.nap(2000);
      res.set_content("late", "text/plain");
    });
    server.serveDrip("/drip");
    server.start();
  }

  // The hold is static and applies to every client; left on, it would keep the requests of later
  // tests queued.
  void TearDown() override { HttpClient::holdLibraryLoad(false); }

  HttpClient client;
  test::LoopbackServer server;
};

TEST_F(HttpClientTest, AnswersEndAsTheServerSays) {
  // /moved is followed and reports the final 200, not the 302. Error answers keep their code and
  // body, so callers can still read what the server said. /nowhere shows that a redirect that
  // leads nowhere must not pass as Ok, even when its body looks like a valid answer.
  struct Case {
    const char* path;
    HttpStatus status;
    long code;
    const char* body;
  } cases[] = {
      {"/text", HttpStatus::Ok, 200, "hello"},
      {"/moved", HttpStatus::Ok, 200, "hello"},
      {"/missing", HttpStatus::HttpError, 404, "not here"},
      {"/broken", HttpStatus::HttpError, 500, ""},
      {"/nowhere", HttpStatus::HttpError, 302, "{\"show_ads\": false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest req = client.get(quick(server.url(c.path)));
    pumpUntilDone(client, req);
    EXPECT_EQ(req.result().status, c.status);
    EXPECT_EQ(req.result().httpCode, c.code);
    EXPECT_EQ(req.result().body, c.body);
    if (c.status == HttpStatus::HttpError) {
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with "HTTP 404" or the like.
      EXPECT_EQ(req.result().error.rfind("HTTP " + std::to_string(c.code), 0), 0u) << req.result().error;
    }
  }
  EXPECT_EQ(client.activeCount(), 0);
}

// A window run holds the library through its first frame: requests made
// meanwhile wait (libcurl not even mapped) and go out once it is released.
TEST_F(HttpClientTest, AHeldLibraryLoadKeepsRequestsQueuedUntilReleased) {
  // RTLD_NOLOAD returns a handle only if the library is already mapped. An earlier test in this
  // process may have loaded it, and then the check below would prove nothing, so it is skipped.
  const bool mappedBefore = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr;
  HttpClient::holdLibraryLoad(true);
  HttpRequest req = client.get(quick(server.url("/text")));
  auto start = Clock::now();
  // Polls for 150 ms, as the frames of a held start would, to show that polling alone does not
  // send the request.
  while (msSince(start) < 150) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(req.done());
  EXPECT_EQ(req.result().status, HttpStatus::Pending);
  if (!mappedBefore) {
    EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "mapped while held";
  }
  HttpClient::holdLibraryLoad(false);
  pumpUntilDone(client, req);
  EXPECT_EQ(req.result().status, HttpStatus::Ok);
  EXPECT_EQ(req.result().body, "hello");
}

TEST_F(HttpClientTest, FaultsEndInANetworkErrorWithoutHoldingAFrame) {
  struct Case {
    const char* name;
    std::string url;
    // A piece of the expected message. The first letter is left off in "imed out" and "edirect" so
    // that either capitalisation matches.
    const char* errorPart;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(test::refusedPort()) + "/x", ""},
      {"time-out", server.url("/silent"), "imed out"},
      {"slow drip", server.url("/drip"), "imed out"},
      {"10 MB body", server.url("/big"), "body larger than"},
      {"redirect loop", server.url("/loop"), "edirect"},
      {"redirect to another scheme", server.url("/to-https"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req = client.get(quick(c.url));
    Pumped p = pumpUntilDone(client, req);
    // pumpUntilDone can return at its own 3000 ms limit, and the checks below make sense only for
    // a request that has ended.
    ASSERT_TRUE(req.done());
    EXPECT_EQ(req.result().status, HttpStatus::NetworkError);
    EXPECT_NE(req.result().error.find(c.errorPart), std::string::npos) << req.result().error;
    // Some of these transfers may have received data before failing, such as the 10 MB one; a
    // partial body must not reach the caller.
    EXPECT_TRUE(req.result().body.empty());
    // The total time-out (250 ms) bounds every case; no single poll waits.
    EXPECT_LT(p.totalMs, 1500);
    // Wide margins over the 250 ms time-out and a normal poll, so a busy machine does not fail the
    // test.
    EXPECT_LT(p.longestPollMs, 100);
  }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
  // The last URL is one the other tests fetch without trouble; here it is refused only because
  // requireHttps is set.
  struct Case {
    std::string url;
    bool requireHttps;
  } cases[] = {
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/x", false},
      {"gopher://127.0.0.1/x", false},
      {"no scheme at all", false},
      {"http://", false},
      {"https:///no/host", false},
      {"", false},
      {server.url("/text"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpOptions o = quick(c.url);
    o.requireHttps = c.requireHttps;
    HttpRequest req = client.get(o);
    // Checked with no poll() in between: get() itself has to return a finished handle.
    EXPECT_TRUE(req.done()) << "refused before any network work";
    EXPECT_EQ(req.result().status, HttpStatus::NetworkError);
    EXPECT_NE(req.result().error.find("refused URL"), std::string::npos);
  }
  EXPECT_EQ(client.activeCount(), 0);
}

TEST_F(HttpClientTest, RedirectsAreBounded) {
  HttpOptions o = quick(server.url("/moved"));
  // /nowhere also answers 302 but ends as HttpError; here the limit of 0 makes the redirect the
  // wanted answer, so the status is Ok and httpCode tells the caller what it was.
  o.maxRedirects = 0;
  HttpRequest req = client.get(o);
  pumpUntilDone(client, req);
  // Not followed: the redirect itself is the answer.
  EXPECT_EQ(req.result().status, HttpStatus::Ok);
  EXPECT_EQ(req.result().httpCode, 302);
}

TEST_F(HttpClientTest, CancellingAndDroppingAHandleStopsTheTransfer) {
  HttpRequest req = client.get(quick(server.url("/drip")));
  client.poll();
  EXPECT_EQ(client.activeCount(), 1);
  req.cancel();
  // The count drops right after cancel(), with no poll() needed to clear the transfer away.
  EXPECT_EQ(client.activeCount(), 0);
  EXPECT_EQ(req.result().status, HttpStatus::Cancelled);

  {
    HttpRequest dropped = client.get(quick(server.url("/drip")));
    client.poll();
    EXPECT_EQ(client.activeCount(), 1);
  }
  // The handle went out of scope while its transfer ran, and its destructor has to cancel it, or
  // an abandoned request would keep running.
  EXPECT_EQ(client.activeCount(), 0);

  // Moving a handle keeps the one request; assigning over a running one cancels it.
  HttpRequest a = client.get(quick(server.url("/drip")));
  HttpRequest b = std::move(a);
  // There was no poll() since get(), so a request counts as active as soon as it is made, and the
  // move neither ends nor doubles it.
  EXPECT_EQ(client.activeCount(), 1);
  b = client.get(quick(server.url("/text")));
  // Still 1: the new /text request counts and the /drip one it replaced is gone. Had the old one
  // kept running, this would be 2.
  EXPECT_EQ(client.activeCount(), 1);
  pumpUntilDone(client, b);
  EXPECT_EQ(b.result().body, "hello");
}

TEST_F(HttpClientTest, AHandleOutlivingItsClientReadsCancelled) {
  HttpRequest req;
  {
    HttpClient shortLived;
    // The client is destroyed at the end of this block with the transfer still running. The handle
    // must then read as done and cancelled without touching the client.
    req = shortLived.get(quick(server.url("/drip")));
    shortLived.poll();
  }
  EXPECT_TRUE(req.done());
  EXPECT_EQ(req.result().status, HttpStatus::Cancelled);
  req.cancel();  // harmless
}

TEST(HttpsClientTest, CertificatesAreChecked) {
  test::LoopbackServer server(dataFile("test_server_cert.pem"), dataFile("test_server_key.pem"));
  server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  server.start();
  HttpClient client;
  HttpOptions o = quick(server.url("/text"));
  o.requireHttps = true;

  // No CA file is set yet, so the server's certificate cannot be verified. The request must fail
  // and "secret" must not show up in the body.
  HttpRequest untrusted = client.get(o);
  pumpUntilDone(client, untrusted);
  EXPECT_EQ(untrusted.result().status, HttpStatus::NetworkError);
  EXPECT_TRUE(untrusted.result().body.empty());

  // The server's own certificate serves as the CA file. It is set on the same client, so it has to
  // take effect for requests made after an earlier one failed.
  client.setCaFile(dataFile("test_server_cert.pem"));
  HttpRequest trusted = client.get(o);
  pumpUntilDone(client, trusted);
  EXPECT_EQ(trusted.result().status, HttpStatus::Ok) << trusted.result().error;
  EXPECT_EQ(trusted.result().body, "secret");

  // The certificate names 127.0.0.1 and localhost, not another host name.
  o.url = "https://127.0.0.2:" + std::to_string(server.port()) + "/text";
  HttpRequest wrongHost = client.get(o);
  pumpUntilDone(client, wrongHost);
  EXPECT_EQ(wrongHost.result().status, HttpStatus::NetworkError);
}

// The scheme comes back in lower case whatever the URL uses, and "https:/a" with a single slash
// does not count as an http URL.
TEST(HttpSchemeTest, ReadsTheSchemeOfHttpUrlsOnly) {
  EXPECT_EQ(httpScheme("http://a/b"), "http");
  EXPECT_EQ(httpScheme("HTTPS://a/b"), "https");
  EXPECT_EQ(httpScheme("ftp://a/b"), "");
  EXPECT_EQ(httpScheme("https:/a"), "");
}

// The host is returned without user, password, port or query, so "user:pw@host?x=1" gives "host".
// An IPv6 address keeps its brackets, which separate its colons from the port. A port or a user
// name alone does not make a host.
TEST(HttpHostTest, ReadsTheHostAndRefusesUrlsWithout) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {{"http://a.example/b", "a.example"},   {"https://a.example:8443", "a.example"},
               {"http://user:pw@host?x=1", "host"},   {"http://[::1]:80/x", "[::1]"},
               {"http://", ""},                       {"https:///tarnvale/x.php", ""},
               {"http://:80/x", ""},                  {"http://user@/x", ""},
               {"http://[]/x", ""},                   {"ftp://a.example/x", ""}};
  for (const auto& c : cases) EXPECT_EQ(httpHost(c.url), c.host) << c.url;
}

}  // namespace
}  // namespace bl
