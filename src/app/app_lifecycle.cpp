/*
 * Handles life-cycle and focus events while holding the frame gate, so none of this work overlaps
 * a frame. The engine's listeners hear the event first and the store is saved afterwards, so what
 * they write is part of the save.
 */
#include "app/app_lifecycle.h"

#include "platform/core/log.h"
#include "platform/core/memory_trim.h"
#include "platform/store/prefs.h"

namespace bl::app_lifecycle {

namespace {

// Commits what the store still holds; the app may not get another frame.
void saveEverything(const char* why) {
  // Read before the save, since afterwards the count tells only what is left.
  const size_t held = Prefs::unsavedCount();
  if (Prefs::saveNow())
    logInfo(why, ": the store is saved", held ? " (" + std::to_string(held) + " held change(s) written)" : "");
  else
    logError(why, ": ", Prefs::unsavedCount(), " change(s) could not be saved yet; kept and tried again");
}

// Does the trimming too: trimMemory() is called here. Sizes round down separately, so two parts of
// 1536 bytes show as 1 KB each and 3 KB in total.
void logTrimmed() {
  size_t total = 0;
  std::string parts;
  for (const TrimmedMemory& t : trimMemory()) {
    total += t.bytes;
    parts += (parts.empty() ? "" : ", ") + t.what + " " + std::to_string(t.bytes / 1024) + " KB";
  }
  logInfo("low memory: dropped ", total / 1024, " KB that can be made again (", parts.empty() ? "nothing held" : parts,
          ")");
}

}  // namespace

std::recursive_mutex& frameGate() {
  static std::recursive_mutex gate;
  return gate;
}

void handle(AppEvent event) {
  std::lock_guard hold(frameGate());
  // Taken before the event is passed on, so that an app already in the background does not save a
  // second time.
  const bool wasAway = Application::inBackground();
  Application::sendAppEvent(event);
  switch (event) {
    case AppEvent::WillEnterBackground:
    case AppEvent::DidEnterBackground:
      if (!wasAway) saveEverything("to the background, race paused, sound off");
      break;
    case AppEvent::WillEnterForeground: break;
    case AppEvent::DidEnterForeground:
      if (wasAway) logInfo("back from the background; a race stays paused until resumed");
      break;
    case AppEvent::LowMemory: logTrimmed(); break;
    case AppEvent::Terminating:
      saveEverything("the system ends the game");
      // Makes the frame loop stop at its next check.
      Application::quit();
      break;
  }
}

void handleFocus(bool focused) {
  std::lock_guard hold(frameGate());
  Application::setFocus(focused);
  if (!focused) saveEverything("the window lost focus");
}

}  // namespace bl::app_lifecycle
