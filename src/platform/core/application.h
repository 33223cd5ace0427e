#pragma once
/// Application-wide services the game reaches: quitting, window focus, the
/// app's life cycle (a phone sends it to the background and back).
#include <functional>

namespace bl {

/// The phone's life-cycle events, as SDL names them. The app's lifecycle
/// handler (app/app_lifecycle.h) sends them; the window host hears them from
/// SDL, the headless host from a script.
enum class AppEvent {
  WillEnterBackground,
  DidEnterBackground,
  WillEnterForeground,
  DidEnterForeground,
  LowMemory,
  Terminating,
};

/// True for the two events that say the app is leaving the screen.
constexpr bool leavesTheScreen(AppEvent e) {
  return e == AppEvent::WillEnterBackground || e == AppEvent::DidEnterBackground;
}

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

  /// True from a background event until the next DidEnterForeground.
  static bool inBackground();
  /// Passes a life-cycle event to every listener (and keeps inBackground).
  /// Listeners must take either background event as "leaving" (a phone may
  /// send one without the other) and do nothing twice.
  static void sendAppEvent(AppEvent event);
  using AppEventListener = std::function<void(AppEvent event)>;
  /// Returns an id for removeAppEventListener.
  static int addAppEventListener(AppEventListener listener);
  static void removeAppEventListener(int id);

  /// True in --headless runs (no window, no GL, no audio device).
  static bool headless();
  static void setHeadless(bool headless);
};

}  // namespace bl
