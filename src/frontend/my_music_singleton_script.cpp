/*
 * Keeps one music object across scene loads and holds its music during races. start() settles
 * through the shared static handle which object stays; update() then compares the active scene
 * with the ground scenes.
 */
#include "frontend/my_music_singleton_script.h"

#include "frontend/scene_index.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

void MyMusicSingletonScript::start() {
  GameObject* registered = instance.get();
  if (registered && registered != &gameObject()) {
    gameObject().engine().destroy(gameObject());
    return;
  }
  instance = gameObject();
  gameObject().engine().dontDestroyOnLoad(gameObject());
  if (auto* music = gameObject().getComponent<AudioSource>()) music->play();
  logDiag("menu music registered");
}

void MyMusicSingletonScript::update() {
  auto* music = gameObject().getComponent<AudioSource>();
  if (!music) return;
  int active = gameObject().engine().activeSceneIndex();
  // Relies on the four ground scenes having consecutive build indices, 7 to 10.
  bool race = active >= scene::Winter && active <= scene::Summer;
  if (race && music->isPlaying())
    music->pause();
  else if (!race && music->isPaused())
    music->unPause();
}

}  // namespace bl
