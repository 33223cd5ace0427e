#pragma once
/// The display a window test needs, and what the test does without one.
///
/// - No display given (DISPLAY unset): the test skips; a machine without X
///   runs the rest of the suite.
/// - A display given: opening a window is tried again, with growing pauses,
///   for up to kDisplayPatience of wall time. A display shared by many test
///   runs turns a connection away now and then, and a loaded machine is slow
///   to answer one.
/// - Still no window: the test fails under CI (CI=true or CI=1), where a
///   skipped window test would be counted as passed and hide a broken
///   display; elsewhere it skips, saying why.
///
/// Use BL_REQUIRE_WINDOW(opened, why) in a test body or SetUp(), after
/// openWindowPatiently() (or any open of one's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace bl::test {

/// How long a window test waits for a given display to let it open a window.
inline constexpr std::chrono::seconds kDisplayPatience{20};

/// True when the environment names an X display.
inline bool displayGiven() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

/// True in a CI run (CI=true, as CI services set it, or CI=1).
inline bool inContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

/// Set once a given display has let the patience of this process run out.
inline bool& displayFailedInThisProcess() {
  static bool failed = false;
  return failed;
}

/// Calls `tryOpen` (true when a window opened) until it does or the patience
/// runs out; false at once when no display is given. Once the patience has
/// run out in a process, later calls there try once only: one dead display
/// costs a test executable one wait, not one per test.
template <class TryOpen>
bool openWindowPatiently(TryOpen&& tryOpen) {
  if (!displayGiven()) return false;
  const auto deadline = std::chrono::steady_clock::now() + kDisplayPatience;
  auto pause = std::chrono::milliseconds(100);
  for (;;) {
    if (tryOpen()) return true;
    if (displayFailedInThisProcess() || std::chrono::steady_clock::now() + pause > deadline) break;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(2000));
  }
  displayFailedInThisProcess() = true;
  return false;
}

/// What to say when a window test cannot have its window.
inline std::string noWindowMessage(const std::string& why) {
  return std::string("DISPLAY=") + std::getenv("DISPLAY") + " is set but gave no window within " +
         std::to_string(kDisplayPatience.count()) + " s: " + why;
}

/// A game run refused its window: the game said so, pointing to --headless.
inline bool gameRefusedAWindow(int status, const std::string& errors) {
  return status != 0 && errors.find("--headless") != std::string::npos;
}

}  // namespace bl::test

/// Skips without a display; with one given but `opened` false, fails under CI
/// and skips elsewhere, with `why`. Returns from the calling function.
#define BL_REQUIRE_WINDOW(opened, why)                                                      \
  do {                                                                                      \
    if (!::bl::test::displayGiven()) GTEST_SKIP() << "no display (DISPLAY is not set)";     \
    if (!(opened)) {                                                                        \
      if (::bl::test::inContinuousIntegration()) GTEST_FAIL() << ::bl::test::noWindowMessage(why); \
      GTEST_SKIP() << ::bl::test::noWindowMessage(why);                                     \
    }                                                                                       \
  } while (0)
