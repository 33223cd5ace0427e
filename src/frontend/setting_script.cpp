/*
 * Loads the stored sound and music switches into their toggles at start, stores a toggle's state
 * when its change handler runs, and leaves for the main menu on the back key. A missing toggle is
 * skipped, so its stored value stays as it was.
 */
#include "frontend/setting_script.h"

#include "shared/store_keys.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/toggle.h"

namespace bl {

void SettingScript::start() {
  // Without notifying: showing the stored state is not a change to store.
  if (Toggle* t = soundToggle.get()) t->setIsOnWithoutNotify(shownOn(Prefs::getInt(keys::IsSoundOn)));
  if (Toggle* t = musicToggle.get()) t->setIsOnWithoutNotify(shownOn(Prefs::getInt(keys::IsMusicOn)));
}

void SettingScript::soundToggleClicked() {
  if (Toggle* t = soundToggle.get()) Prefs::setInt(keys::IsSoundOn, storedValue(t->isOn()));
}

void SettingScript::musicToggleClicked() {
  if (Toggle* t = musicToggle.get()) Prefs::setInt(keys::IsMusicOn, storedValue(t->isOn()));
}

void SettingScript::update() {
  if (back_.held()) gameObject().engine().loadScene("MainMenuScene");
}

}  // namespace bl
