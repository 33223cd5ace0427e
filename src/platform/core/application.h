#pragma once
/// Application-wide services the game reaches: quitting, window focus.
#include <functional>

namespace bl {

struct Application {
  /// Asks the main loop to end after this frame.
  static void quit();
  static bool quitRequested();
  static void resetQuit();
  static bool hasFocus();
  /// Called by the window loop; listeners hear every change.
  static void setFocus(bool focused);
  using FocusListener = std::function<void(bool focused)>;
  /// Returns an id for removeFocusListener.
  static int addFocusListener(FocusListener listener);
  static void removeFocusListener(int id);
  /// True in --headless runs (no window, no GL, no audio device).
  static bool headless();
  static void setHeadless(bool headless);
};

}  // namespace bl
