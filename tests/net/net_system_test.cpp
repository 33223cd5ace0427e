// The game loop polls the shared client: a timed sequence waiting frame by frame
// sees its request finish, and a scene that goes away cancels its request.
#include "platform/net/net_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/sequence.h"
#include "platform/net/http_client.h"
#include "support/loopback_server.h"

namespace bl {
namespace {

class Fetcher : public Behaviour {
 public:
  // Set by the tests after addComponent, which works because start() reads it no earlier than the
  // next frame.
  std::string url;
  std::string body;
  bool finished = false;
  HttpRequest request;

  void start() override { startSequence(fetch()); }

  Sequence fetch() {
    // The handle is stored in the component, not in a coroutine local, and its result is read only
    // after done().
    request = HttpClient::shared().get({.url = url, .connectTimeoutMs = 200, .totalTimeoutMs = 2000});
    while (!request.done()) co_await nextFrame();
    body = request.result().body;
    finished = true;
  }
};

class NetSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server.serveDrip("/drip");
    server.start();
    NetSystem::install(engine);
    NetSystem::install(engine);  // once only
  }
  // Runs frames for at most ms of real time. Each pass advances the engine by a fixed sixtieth of
  // a second but sleeps about a millisecond, giving the loopback exchange time to progress.
  void framesFor(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      engine.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The client is also idle before start() has issued the request, so a zero count ends the
      // loop only once the frame count is past 2.
      if (HttpClient::shared().activeCount() == 0 && engine.frameCount() > 2) break;
    }
  }

  test::LoopbackServer server;
  Engine engine;
};

TEST_F(NetSystemTest, ASequenceWaitingFrameByFrameGetsItsAnswer) {
  auto& f = engine.createObject("Fetcher").addComponent<Fetcher>();
  f.url = server.url("/text");
  framesFor(2000);
  engine.frame(1.0f / 60.0f);  // the sequence resumes in the frame after the poll
  EXPECT_TRUE(f.finished);
  EXPECT_EQ(f.body, "hello");
}

TEST_F(NetSystemTest, RemovingTheOwnerCancelsItsRequest) {
  auto& f = engine.createObject("Fetcher").addComponent<Fetcher>();
  // The response must still be arriving after two frames; with /text the count could already be
  // back at 0.
  f.url = server.url("/drip");
  engine.frame(1.0f / 60.0f);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(HttpClient::shared().activeCount(), 1);
  engine.destroy(f.gameObject());
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(HttpClient::shared().activeCount(), 0);
}

}  // namespace
}  // namespace bl
