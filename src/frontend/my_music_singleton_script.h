#pragma once
/// MyMusicSingletonScript: the one menu music object of the run.
///
/// The first music object created registers itself and survives every later
/// scene change, so the menu music plays on without restarting; a later copy
/// (each return to the main menu builds one) finds the registered object alive
/// and removes its own object at once. The music ignores the sound and music
/// switches: those govern the races. It holds still while a race runs (a ground
/// scene has its own level music) and goes on where it was after it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class MyMusicSingletonScript : public Behaviour {
 public:
  /// The music object alive for the rest of the run; empty at start.
  static GameObject* Instance() { return instance.get(); }
  static inline Ref<GameObject> instance;

 protected:
  void start() override;
  void update() override;
};

}  // namespace bl
