#include "frontend/controls_card_once.h"

#include "frontend/click_events_script.h"
#include "shared/store_keys.h"
#include "platform/store/prefs.h"
#include "platform/ui/selectable.h"

namespace bl {

// Decided on the first frame rather than at creation, so the scene's
// ClickEventsScript has found its audio listener before the pause silences it.
void ControlsCardOnce::update() {
  if (decided_) return;
  decided_ = true;
  if (!enabledForThisRun || Prefs::getInt(keys::ControlsCardSeen) == 1) return;
  if (ClickEventsScript* c = clicks.get()) c->PauseGame(card.get());
  if (Selectable* go = goButton.get()) go->select();
}

void ControlsCardOnce::dismiss() {
  Prefs::setInt(keys::ControlsCardSeen, 1);
  if (ClickEventsScript* c = clicks.get()) c->ReplayGame(card.get());
}

}  // namespace bl
