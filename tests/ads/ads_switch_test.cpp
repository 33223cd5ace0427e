// The remote ads switch against a real server: every answer leaves the flag as
// the rules say, nothing hangs, and the frames keep coming.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace bl::test {
namespace {

// Points the switch behaviour at one server address after another and checks the flag it leaves
// and the history it records. A fetch is started by adding the behaviour to an object, and it
// moves on only while frames run. The history gets one entry at the start and a second with the
// outcome, so a size above one means the fetch is over. The flag and history are static, so a test
// that fetches more than once must call resetForNewRun() in between.
class AdsSwitch : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    addSwitchAnswers(server);
    server.start();
  }
  /// Creates the switch behaviour and waits until its fetch has an outcome.
  void fetchFrom(const std::string& url) {
    // The address has to be in place before the behaviour is added, since that is what starts the
    // fetch. The result of pump() is dropped: a fetch that never ends shows up as a history of one
    // entry, which callers check.
    ads_settings::setSwitchUrl(url);
    engine->createObject("Switch").addComponent<GetAdminFlagServerScript>();
    pump([] { return GetAdminFlagServerScript::history().size() > 1; });
  }

  // As a member it outlives TearDown(), so the engine and its requests are gone before the server
  // stops.
  LoopbackServer server;
};

TEST_F(AdsSwitch, EveryAnswerSetsOrKeepsTheFlagAsTheRulesSay) {
  enum Expect { True, False, Unchanged };
  struct Case {
    const char* path;
    Expect expect;
    const char* outcome;  // what the switch's story records
  } cases[] = {
      {"/true", True, "answer"},           {"/false", False, "answer"},
      {"/redirect", False, "answer"},      {"/missing", False, "answer"},
      {"/stringbool", False, "answer"},    {"/empty", Unchanged, "unreadable"},
      {"/array", Unchanged, "unreadable"}, {"/string", Unchanged, "unreadable"},
      {"/html", Unchanged, "unreadable"},  {"/404", Unchanged, "error"},
      {"/500", Unchanged, "error"},        {"/silent", Unchanged, "error"},
      {"/drip", Unchanged, "error"},       {"/big", Unchanged, "error"},
      {"/nowhere", Unchanged, "error"},
  };
  // Both starting values are needed to tell "kept" from "set": /empty must leave true as true and
  // false as false, while /false must give false from either.
  for (bool startFlag : {true, false}) {
    for (const Case& c : cases) {
      // The slow failures are the same "error" path as 404 and 500; once is enough.
      bool slow = std::string(c.path) == "/silent" || std::string(c.path) == "/drip";
      if (slow && !startFlag) continue;
      SCOPED_TRACE(std::string(c.path) + (startFlag ? " (flag true)" : " (flag false)"));
      // Clears the history and lets the next behaviour fetch again; without it the second case
      // would ask nothing. The starting flag is set afterwards because the reset puts it back to
      // true.
      GetAdminFlagServerScript::resetForNewRun();
      GetAdminFlagServerScript::FlagToShowAd = startFlag;
      longestFrameMs = 0;
      fetchFrom(server.url(c.path));
      ASSERT_EQ(GetAdminFlagServerScript::history().size(), 2u) << "the fetch never ended";
      bool expected = c.expect == True ? true : c.expect == False ? false : startFlag;
      EXPECT_EQ(GetAdminFlagServerScript::FlagToShowAd, expected);
      EXPECT_EQ(GetAdminFlagServerScript::history().back().what, c.outcome);
      EXPECT_EQ(GetAdminFlagServerScript::history().back().flag, expected);
      // 100 ms lies well under the 300 ms time-out, so a frame that blocked until a silent server
      // timed out would be caught.
      EXPECT_LT(longestFrameMs, 100.0) << "a frame waited for the network";
    }
  }
}

TEST_F(AdsSwitch, ARefusedConnectionLeavesTheFlagAndLogsTheError) {
  fetchFrom("http://127.0.0.1:" + std::to_string(refusedPort()) + "/switch");
  ASSERT_EQ(GetAdminFlagServerScript::history().size(), 2u);
  EXPECT_TRUE(GetAdminFlagServerScript::FlagToShowAd);
  EXPECT_EQ(GetAdminFlagServerScript::history().back().what, "error");
  EXPECT_FALSE(GetAdminFlagServerScript::history().back().detail.empty());
}

TEST_F(AdsSwitch, TheFetchRunsOncePerRun) {
  fetchFrom(server.url("/false"));
  EXPECT_FALSE(GetAdminFlagServerScript::FlagToShowAd);
  // A later scene's switch object asks nothing, even with the flag false.
  ads_settings::setSwitchUrl(server.url("/true"));
  // The address now answers true, so a second fetch would be seen three ways: an active request, a
  // changed flag or a longer history.
  engine->createObject("Switch2").addComponent<GetAdminFlagServerScript>();
  frames(30);
  EXPECT_EQ(HttpClient::shared().activeCount(), 0);
  EXPECT_FALSE(GetAdminFlagServerScript::FlagToShowAd);
  EXPECT_EQ(GetAdminFlagServerScript::history().size(), 2u);
  // A new run of the app starts with true.
  GetAdminFlagServerScript::resetForNewRun();
  EXPECT_TRUE(GetAdminFlagServerScript::FlagToShowAd);
}

TEST_F(AdsSwitch, ASwitchObjectRemovedMidFetchCancelsItsRequest) {
  ads_settings::setSwitchUrl(server.url("/drip"));
  GameObject& o = engine->createObject("Switch");
  o.addComponent<GetAdminFlagServerScript>();
  frames(3);
  // The slow answer keeps the request open here, which proves there is something to cancel before
  // the object is destroyed.
  EXPECT_EQ(HttpClient::shared().activeCount(), 1);
  engine->destroy(o);
  // The removal takes effect in the next frame, and the request must leave with it, without
  // touching the flag.
  frames(1);
  EXPECT_EQ(HttpClient::shared().activeCount(), 0);
  EXPECT_TRUE(GetAdminFlagServerScript::FlagToShowAd);
}

// Tests the parser alone, with no engine or server. An empty result means unreadable, which keeps
// the flag, while an object always yields a value: a missing member or a non-boolean such as 1
// reads as false and turns ads off.
TEST(SwitchAnswer, OnlyAJsonObjectIsReadAndAMissingMemberReadsFalse) {
  EXPECT_EQ(readSwitchAnswer(R"({"show_ads": true})")->show_ads, true);
  EXPECT_EQ(readSwitchAnswer(R"({"show_ads": false})")->show_ads, false);
  EXPECT_EQ(readSwitchAnswer(R"({})")->show_ads, false);
  EXPECT_EQ(readSwitchAnswer(R"({"show_ads": 1})")->show_ads, false);
  EXPECT_FALSE(readSwitchAnswer(""));
  EXPECT_FALSE(readSwitchAnswer("true"));
  EXPECT_FALSE(readSwitchAnswer("[]"));
}

}  // namespace
}  // namespace bl::test
