/*
 * Shows the player's current award and feeds the "Fire1" button from the screen or from the
 * autopilot. AwardHud reads the award afresh every frame and rewrites the label only when its text
 * changes. FireButtonInput and AutoFireScript both work through the same input override, and each
 * remembers whether it is holding the button so that it gives back only a hold of its own.
 */
#include "combat/award_hud.h"

#include <cmath>

#include "cars/nitro_my_car_script.h"
#include "combat/combat_common.h"
#include "combat/picked_random_award_script.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "race/lap_rules.h"

namespace bl {

bool showsWeapon(const PickedRandomAwardScript& award) {
  int i = award.shownAward();
  return i == PickedRandomAwardScript::kForwardWeaponA || i == PickedRandomAwardScript::kForwardWeaponB ||
         i == PickedRandomAwardScript::kSideRockets;
}

void AwardHud::update() {
  // The search by tag repeats each frame until my car is found, then the reference is reused.
  if (!award_) {
    if (GameObject* me = findWithTag(kMyCarTag)) award_ = me->getComponent<PickedRandomAwardScript>();
  }
  PickedRandomAwardScript* award = award_.get();
  const int index = award ? award->shownAward() : -1;
  if (GameObject* b = fireButton.get()) b->setActive(award && showsWeapon(*award));

  std::string text;
  if (index >= 0) {
    // An index of 0 or more implies that award is not null.
    GameObject* o = award->awards[static_cast<size_t>(index)].get();
    auto* label = o ? o->getComponent<AwardLabel>() : nullptr;
    text = label ? label->text : std::string("Award");
    const float left = award->secondsLeft();
    if (left >= 0.0f) {
      // Rounded up, so 4.2 s left reads "5 s" and "0 s" cannot appear while time remains.
      text += "  " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    } else if (index == PickedRandomAwardScript::kNitro) {
      GameObject* panel = award->nitroObject.get();
      auto* nitro = panel ? panel->getComponent<NitroMyCarScript>() : nullptr;
      if (nitro && panel->activeInHierarchy()) text += "  x" + std::to_string(nitro->nitroNumber);
    }
  }
  if (GameObject* i = indicator.get()) i->setActive(!text.empty());
  if (text != shown_) {
    shown_ = text;
    if (Text* t = indicatorText.get(); t && !text.empty()) t->setText(text);
  }
}

void FireButtonInput::press() {
  held_ = true;
  Input::setButtonOverride("Fire1", true);
}

void FireButtonInput::release() {
  // onDisable also comes here, so without this check a button that was never pressed would clear
  // the override.
  if (!held_) return;
  held_ = false;
  Input::setButtonOverride("Fire1", std::nullopt);
}

void FireButtonInput::onDisable() { release(); }

bool AutoFireScript::carAhead() const {
  const Transform& me = transform();
  const float cosCone = std::cos(glm::radians(coneDegrees));
  for (GameObject* c : raceCars()) {
    if (c == &gameObject()) continue;
    glm::vec3 to = c->transform().position() - me.position();
    float d = glm::length(to);
    // The lower bound also keeps the division below away from zero.
    if (d < 1.0f || d > range) continue;
    // A larger cosine means a smaller angle: at 20 degrees the limit is about 0.94.
    if (glm::dot(to / d, me.forward()) >= cosCone) return true;
  }
  return false;
}

void AutoFireScript::fixedUpdate() {
  auto* award = gameObject().getComponent<PickedRandomAwardScript>();
  // Side rockets find every other car themselves; the forward weapons want one ahead.
  const bool fire = award && showsWeapon(*award) &&
                    (award->shownAward() == PickedRandomAwardScript::kSideRockets || carAhead());
  // The override is written only when the decision changes, not at every physics step.
  if (fire != holding_) {
    holding_ = fire;
    Input::setButtonOverride("Fire1", fire ? std::optional<bool>(true) : std::nullopt);
  }
}

void AutoFireScript::onDisable() {
  // No later fixedUpdate would let go of the button once this is disabled.
  if (holding_) Input::setButtonOverride("Fire1", std::nullopt);
  holding_ = false;
}

}  // namespace bl
