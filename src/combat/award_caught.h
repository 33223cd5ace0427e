#pragma once
/// AwardCaught: an award box. The first car through it is served (its
/// PickedRandomAwardScript is woken to pick an award); the box chimes and
/// vanishes a tenth of a second later. Entries while it is vanishing are
/// ignored, so two cars in one step, or several colliders of one car, are
/// served once.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

namespace bl {

class AwardCaught : public Behaviour {
 public:
  /// Caught and about to vanish; further entries are ignored.
  bool catchAward = false;

  void onTriggerEnter(const TriggerContact& contact) override;

 protected:
  // A box shown again while its vanishing was under way (the group came back
  // within that tenth of a second) would otherwise stay uncatchable for good.
  void onEnable() override { catchAward = false; }

 private:
  Sequence disappearCoinObject();
};

/// CoinRotate: spins its box by 0.3 degrees about the world's vertical axis
/// every frame (a per-frame step, as the boxes always did). Only the eye sees
/// the turn (the crate carries no collider), so a headless run, which draws
/// nothing, switches it off at its creation step.
class CoinRotate : public Behaviour {
 protected:
  void start() override;
  void update() override;
};

/// TakeAward: a trigger that switches off whatever enters it, except award
/// boxes (tagged "Award").
class TakeAward : public Behaviour {
 public:
  void onTriggerEnter(const TriggerContact& contact) override;
};

}  // namespace bl
