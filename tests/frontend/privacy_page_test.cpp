// The privacy screen against a loopback HTTPS server with a self-signed
// certificate: the page after one line break, every failure leaving the scene's
// own text.
#include <chrono>
#include <thread>

#include "frontend/get_text_from_server_script.h"
#include "frontend_fixture.h"
#include "platform/net/http_client.h"
#include "platform/net/net_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/menu_scenes.h"
#include "support/loopback_server.h"

namespace bl::test {
namespace {

std::string certFile(const char* name) { return std::string(BL_SOURCE_DIR) + "/tests/net/data/" + name; }

// Gives each test an engine with networking and a client that accepts the loopback server's
// certificate. fetch() runs one request through the real script and returns the text the player
// would see.
class PrivacyPage : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    NetSystem::install(*engine);
    // The test certificate is self-signed, so it has to be named as its own authority or every
    // HTTPS request here would fail.
    HttpClient::shared().setCaFile(certFile("test_server_cert.pem"));
  }
  void TearDown() override {
    // HttpClient::shared() outlives the fixture, so the certificate set in SetUp must not stay in
    // force for later tests.
    HttpClient::shared().setCaFile("");
    FrontendTest::TearDown();
  }

  /// Opens the screen on `url` and runs frames until the fetch has ended.
  std::string fetch(const std::string& url, HttpStatus& outcome) {
    engine->loadSceneNow(1);
    // Starts with the scene's own text, so getting kOwnText back means the fetch never touched the
    // label.
    Text& label = engine->createObject("PrivacyText").addComponent<Text>(kOwnText);
    auto& page = engine->createObject("Privacy").addComponent<GetTextFromServerScript>();
    page.textview = label.gameObject();
    // The options are filled in before the first step(), since the request is made while frames
    // run.
    page.options.url = url;
    page.options.connectTimeoutMs = 1000;
    // Well below the 3000 ms that the /slow handler waits, so that page ends as a time-out.
    page.options.totalTimeoutMs = 400;
    // A limit for the test itself: if the fetch never ends, the loop stops after 8 s with the
    // outcome still Pending, and the caller's check fails instead of hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (page.outcome() == HttpStatus::Pending && std::chrono::steady_clock::now() < until) {
      step();
      // Gives the server and the transfer time to work between frames instead of spinning through
      // step().
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    outcome = page.outcome();
    return label.text();
  }

  static constexpr const char* kOwnText = "The policy is at the web site.";
};

TEST_F(PrivacyPage, ThePageShowsAfterOneLineBreakAndEveryFailureKeepsTheScenesText) {
  LoopbackServer https(certFile("test_server_cert.pem"), certFile("test_server_key.pem"));
  auto& h = https.http();
  h.Get("/brisklane/index.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<h1>Privacy</h1>\nWe keep nothing.", "text/html");
  });
  h.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  h.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    // Has a body on purpose: the text of an error page must not reach the label either.
    res.set_content("server error page", "text/html");
  });
  h.Get("/slow", [&https](const httplib::Request&, httplib::Response& res) {
    https.nap(3000);
    res.set_content("too late", "text/plain");
  });
  h.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    // 307,200 bytes, more than the fetch accepts; the table below expects NetworkError although
    // the status is fine.
    res.set_content(std::string(300 * 1024, 'x'), "text/plain");
  });
  https.start();

  // Built without a certificate, so it speaks plain HTTP. The path is the same as that of the good
  // page, which leaves the scheme as the only reason to fail.
  LoopbackServer plain;
  plain.http().Get("/brisklane/index.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("plain page", "text/html");
  });
  plain.start();

  std::string refused;
  {
    // Started only to obtain a real address. The server is destroyed at the end of this block, so
    // nothing listens there when the URL is fetched.
    LoopbackServer gone(certFile("test_server_cert.pem"), certFile("test_server_key.pem"));
    gone.start();
    refused = gone.url("/brisklane/index.html");
  }

  HttpStatus outcome;
  EXPECT_EQ(fetch(https.url("/brisklane/index.html"), outcome), "\n<h1>Privacy</h1>\nWe keep nothing.");
  EXPECT_EQ(outcome, HttpStatus::Ok);

  // HttpError stands for an answer with a failing status; NetworkError covers the cases in which
  // no acceptable answer came through.
  const struct {
    const char* what;
    std::string url;
    HttpStatus outcome;
  } failures[] = {
      {"404", https.url("/missing"), HttpStatus::HttpError},
      {"500", https.url("/broken"), HttpStatus::HttpError},
      {"refused", refused, HttpStatus::NetworkError},
      {"time-out", https.url("/slow"), HttpStatus::NetworkError},
      {"oversized", https.url("/huge"), HttpStatus::NetworkError},
      {"plain HTTP", plain.url("/brisklane/index.html"), HttpStatus::NetworkError},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    EXPECT_EQ(fetch(f.url, outcome), kOwnText);
    EXPECT_EQ(outcome, f.outcome);
  }
}

// The arrows beside the policy show only while there is more text than room.
TEST_F(PrivacyPage, ScrollArrowsShowOnlyWhenTheTextOverflows) {
  // Whether the text overflows depends on the layout, so the viewport is fixed before the scene is
  // built.
  Input::setViewportSize(1280, 720);
  sceneTable().setBuilder(1, [](Engine& e) { buildPrivacyScene(e); });
  engine->loadSceneNow(1);
  step(2);
  GameObject* up = engine->find("ScrollUpBtn");
  GameObject* down = engine->find("ScrollDownBtn");
  GameObject* textObject = engine->find("PrivacyText");
  ASSERT_TRUE(textObject);
  // find() gives null for an arrow that is not shown, so the arrows are looked up again after each
  // change of text and not kept.
  EXPECT_EQ(up, nullptr) << "the scene's own few lines fit";
  EXPECT_EQ(down, nullptr);
  Text& text = *textObject->getComponent<Text>();
  std::string page = "\n";
  for (int i = 0; i < 60; ++i) page += "Line " + std::to_string(i) + " of the policy.\n";
  text.setText(page);
  // The arrows follow the text during a frame, not inside setText().
  step();
  ASSERT_NE(engine->find("ScrollUpBtn"), nullptr) << "a long page has arrows";
  ASSERT_NE(engine->find("ScrollDownBtn"), nullptr);
  engine->find("ScrollDownBtn")->getComponent<Button>()->click();
  // The click moves the offset at once; no frame is needed in between.
  EXPECT_GT(text.scrollOffset, 0.0f);
  text.setText("\nShort.");
  step();
  EXPECT_EQ(engine->find("ScrollUpBtn"), nullptr);
  EXPECT_EQ(text.scrollOffset, 0.0f) << "nothing left to scroll: back at the top";
}

TEST_F(PrivacyPage, LeavingTheScreenCancelsTheFetch) {
  LoopbackServer https(certFile("test_server_cert.pem"), certFile("test_server_key.pem"));
  https.http().Get("/slow", [&https](const httplib::Request&, httplib::Response& res) {
    https.nap(3000);
    res.set_content("late", "text/plain");
  });
  https.start();
  engine->loadSceneNow(1);
  auto& page = engine->createObject("Privacy").addComponent<GetTextFromServerScript>();
  page.options.url = https.url("/slow");
  step(3);
  // Proves that the request is under way. The handler holds its answer for 3 s, so the 0 after the
  // scene change comes from cancelling, not from a finished fetch.
  EXPECT_EQ(HttpClient::shared().activeCount(), 1);
  engine->loadScene(0);
  step(2);
  EXPECT_EQ(HttpClient::shared().activeCount(), 0);
}

}  // namespace
}  // namespace bl::test
