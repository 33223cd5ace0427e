/*
 * Holds the application's state in flags shared by the whole process and tells registered
 * listeners when focus or the life cycle changes. Setters store the new state first and then call
 * the listeners directly, so a listener that asks sees the new value. Quitting only raises a flag,
 * which stays up until resetQuit.
 */
#include "application.h"

#include <map>

namespace bl {

namespace {
bool g_quit = false;
bool g_focus = true;
bool g_background = false;
bool g_headless = false;

// Listeners by id; a listener may remove itself (or another) while called.
template <class Listener>
class Listeners {
 public:
  // Ids start at 1 and are not reused, and the map's ordering calls listeners in the order they
  // were added.
  int add(Listener l) {
    int id = next_++;
    byId_[id] = std::move(l);
    return id;
  }
  void remove(int id) { byId_.erase(id); }
  template <class... Args>
  void call(Args... args) {
    // Walking a copy keeps the iteration and the running function valid when a listener removes
    // itself. The lookup skips those removed meanwhile; those added wait for the next call.
    auto copy = byId_;
    for (auto& [id, fn] : copy)
      if (byId_.count(id)) fn(args...);
  }

 private:
  std::map<int, Listener> byId_;
  int next_ = 1;
};

Listeners<Application::FocusListener>& focusListeners() {
  // Built on first use, so it is ready even for registrations made during static initialisation.
  static Listeners<Application::FocusListener> l;
  return l;
}
Listeners<Application::AppEventListener>& appEventListeners() {
  static Listeners<Application::AppEventListener> l;
  return l;
}
}  // namespace

void Application::quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::resetQuit() { g_quit = false; }
bool Application::hasFocus() { return g_focus; }

void Application::setFocus(bool focused) {
  if (focused == g_focus) return;
  g_focus = focused;
  focusListeners().call(focused);
}

int Application::addFocusListener(FocusListener listener) { return focusListeners().add(std::move(listener)); }
void Application::removeFocusListener(int id) { focusListeners().remove(id); }

bool Application::inBackground() { return g_background; }

void Application::sendAppEvent(AppEvent event) {
  if (leavesTheScreen(event)) g_background = true;
  if (event == AppEvent::DidEnterForeground) g_background = false;
  appEventListeners().call(event);
}

int Application::addAppEventListener(AppEventListener listener) {
  return appEventListeners().add(std::move(listener));
}
void Application::removeAppEventListener(int id) { appEventListeners().remove(id); }

bool Application::headless() { return g_headless; }
void Application::setHeadless(bool headless) { g_headless = headless; }

}  // namespace bl
