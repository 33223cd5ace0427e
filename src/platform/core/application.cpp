/*
 * Keeps the quit request, focus state and headless flag as process-wide variables, so every call
 * works on the same state; a focus change is passed on to the registered listeners.
 */
#include "application.h"

#include <map>

namespace bl {

namespace {
bool g_quit = false;
bool g_focus = true;
bool g_headless = false;
int g_nextListener = 1;
std::map<int, Application::FocusListener>& listeners() {
  static std::map<int, Application::FocusListener> l;
  return l;
}
}  // namespace

void Application::quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::resetQuit() { g_quit = false; }
bool Application::hasFocus() { return g_focus; }

void Application::setFocus(bool focused) {
  // A repeated state returns early, so listeners are called on a change only, in ascending id
  // order since the map is sorted.
  if (focused == g_focus) return;
  g_focus = focused;
  auto copy = listeners();  // a listener may remove itself
  for (auto& [id, fn] : copy) fn(focused);
}

int Application::addFocusListener(FocusListener listener) {
  int id = g_nextListener++;
  listeners()[id] = std::move(listener);
  return id;
}
void Application::removeFocusListener(int id) { listeners().erase(id); }
bool Application::headless() { return g_headless; }
void Application::setHeadless(bool headless) { g_headless = headless; }

}  // namespace bl
