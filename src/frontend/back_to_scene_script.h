#pragma once
/// Screens whose only behaviour of their own is the back key: while it is held
/// they load one scene by name.
///   ChooseGameModeScript, ChooseGroundScript   -> "ChooseCarScene"
///   TournamentResultBackKey                    -> "MainMenuScene"
#include <string>

#include "frontend/back_key.h"
#include "platform/core/behaviour.h"

namespace bl {

class BackKeyLoadsScene : public Behaviour {
 protected:
  explicit BackKeyLoadsScene(const char* sceneName) : sceneName_(sceneName) {}
  void update() override;

 private:
  const char* sceneName_;
  BackKeyHold back_;
};

/// On the game-mode screen (build index 4).
class ChooseGameModeScript : public BackKeyLoadsScene {
 public:
  ChooseGameModeScript() : BackKeyLoadsScene("ChooseCarScene") {}
};

/// On the ground-choice screen (build index 6, the four ground buttons).
class ChooseGroundScript : public BackKeyLoadsScene {
 public:
  ChooseGroundScript() : BackKeyLoadsScene("ChooseCarScene") {}
};

/// On the tournament result screen (build index 12).
class TournamentResultBackKey : public BackKeyLoadsScene {
 public:
  TournamentResultBackKey() : BackKeyLoadsScene("MainMenuScene") {}
};

}  // namespace bl
