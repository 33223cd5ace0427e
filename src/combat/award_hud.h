#pragma once
/// The player's side of combat on the race HUD.
///
/// AwardLabel names an award object for the indicator ("Machine gun", ...).
/// AwardHud, every frame, looks at my car's award: it shows the fire button
/// while a weapon award (0, 1, 2) is shown and the indicator with the award's
/// name and its seconds left (a timed award) or what is left of it.
/// FireButtonInput turns the on-screen fire button into the "Fire1" button, the
/// same as Space and the pad's A.
/// AutoFireScript (autopilot runs): holds "Fire1" while my car shows a weapon
/// and another car is ahead (side rockets: at once), so demo races fight.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class Text;
class PickedRandomAwardScript;

class AwardLabel : public Behaviour {
 public:
  std::string text;  ///< what the indicator calls the award
};

/// True while `award` shows a weapon (award 0, 1 or 2).
bool showsWeapon(const PickedRandomAwardScript& award);

class AwardHud : public Behaviour {
 public:
  Ref<GameObject> fireButton;  ///< shown while a weapon award is shown
  Ref<GameObject> indicator;   ///< shown while any award is shown
  Ref<Text> indicatorText;

 protected:
  void update() override;

 private:
  Ref<PickedRandomAwardScript> award_;
  std::string shown_;
};

class FireButtonInput : public Behaviour {
 public:
  void press();
  void release();

 protected:
  void onDisable() override;

 private:
  bool held_ = false;
};

class AutoFireScript : public Behaviour {
 public:
  /// A car counts as ahead within this distance (m) and this cone half-angle (degrees).
  float range = 200.0f;
  float coneDegrees = 20.0f;

  /// Whether another car is ahead of this one now.
  bool carAhead() const;

 protected:
  void fixedUpdate() override;
  void onDisable() override;

 private:
  bool holding_ = false;
};

}  // namespace bl
