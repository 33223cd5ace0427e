#include "app/script_fingers.h"

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

namespace bl {

namespace {
// A touch device of the script's own: the real mouse of a window (which moves
// when other windows open on the display) cannot drag a finger off its target.
constexpr SDL_TouchID kScriptTouch = 7007;
}  // namespace

void sendScriptFinger(long fingerId, glm::vec2 at, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.touchId = kScriptTouch;
  e.tfinger.fingerId = fingerId;
  glm::vec2 size(Input::viewportSize());
  e.tfinger.x = at.x / size.x;
  e.tfinger.y = at.y / size.y;
  e.tfinger.pressure = down ? 1.0f : 0.0f;
  sdl_input::handleEvent(e);
}

void ScriptFingers::down(const std::string& name, glm::vec2 at) {
  lift(name);  // one finger a control
  Finger f{nextId_++, at};
  byName_[name] = f;
  sendScriptFinger(f.id, f.at, true);
}

bool ScriptFingers::lift(const std::string& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return false;
  sendScriptFinger(it->second.id, it->second.at, false);
  byName_.erase(it);
  return true;
}

void ScriptFingers::liftAll() {
  while (!byName_.empty()) lift(byName_.begin()->first);
}

}  // namespace bl
