#include "app/script_runner.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

#include "app/frame_host.h"
#include "app/wall_clock.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scenes.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace bl {

namespace {

using Kind = ScriptStep::Kind;

constexpr long kReachFrames = 600;  // how long a click or expect waits for its target

// The scene a wait-scene step names: a build index (the reader allows 0..12) or a name.
const SceneInfo* sceneNamed(const std::string& target) {
  int index = 0;
  auto [p, ec] = std::from_chars(target.data(), target.data() + target.size(), index);
  if (ec == std::errc() && p == target.data() + target.size()) return sceneTable().byIndex(index);
  return sceneTable().byName(target);
}

void sendKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  sdl_input::handleEvent(e);
}

// A tap of the script's own finger 1 (see script_fingers.h).
void sendTap(glm::vec2 at, bool down) { sendScriptFinger(1, at, down); }

void sendText(const std::string& text) {
  // One code point an event: SDL's text events hold at most 31 bytes.
  for (size_t i = 0; i < text.size();) {
    // The first byte of a UTF-8 character tells its length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives
    // 4. A byte below 0xC0 goes alone.
    size_t n = 1;
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0xF0)
      n = 4;
    else if (b >= 0xE0)
      n = 3;
    else if (b >= 0xC0)
      n = 2;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // A character cut off at the end of the text is copied only as far as it goes; i then passes
    // the end and the loop stops.
    std::memcpy(e.text.text, text.data() + i, std::min(n, text.size() - i));
    sdl_input::handleEvent(e);
    i += n;
  }
}

// The label set on the element wins over a Text found among its children, and an element with
// neither gives an empty string.
std::string labelOf(const Selectable& s) {
  if (Text* t = s.targetLabel.get()) return t->text();
  if (auto* t = s.gameObject().getComponentInChildren<Text>()) return t->text();
  return {};
}

// The walk starts at `o` itself, so an object counts as under itself. A hit on a button's own
// graphic and one on the text inside it both pass.
bool isUnder(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The centre of a usable element called (or labelled) `target` that a press
// there would reach, if there is one now.
std::optional<glm::vec2> reachable(Engine& engine, const std::string& target) {
  for (GameObject* o : engine.allObjects()) {
    auto* s = o->getComponent<Selectable>();
    if (!s || !s->isActiveAndEnabled() || !s->interactable()) continue;
    if (o->name() != target && labelOf(*s) != target) continue;
    auto* rect = o->getComponent<UIRect>();
    if (!rect) continue;
    glm::vec2 c = rect->screenRect().center();
    // The hit test must land on the element or something inside it. When something else covers it
    // the search goes on, since another object may share the name or label.
    if (GameObject* hit = Ui::hitTest(c); hit && isUnder(hit, o)) return c;
  }
  return std::nullopt;
}

// A hidden object, or one without a Text, is passed over rather than ending the search, so an
// expect keeps waiting until the label shows.
Text* labelNamed(Engine& engine, const std::string& name) {
  for (GameObject* o : engine.allObjects())
    if (o->name() == name && o->activeInHierarchy())
      if (auto* t = o->getComponent<Text>()) return t;
  return nullptr;
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::load(const std::string& file, std::string& error) {
  auto steps = readScriptFile(file, error);
  if (!steps) return std::nullopt;
  return ScriptRunner(std::move(*steps));
}

std::optional<ScriptRunner> ScriptRunner::parse(const std::string& text, std::string& error) {
  auto steps = parseScriptSteps(text, error);
  if (!steps) return std::nullopt;
  return ScriptRunner(std::move(*steps));
}

std::string ScriptRunner::unknownScene() const {
  for (const ScriptStep& s : steps_) {
    if (s.kind != Kind::WaitScene) continue;
    const SceneInfo* scene = sceneNamed(s.target);
    if (!scene || !scene->build)
      return describeScriptLine(s.line, s.source) + ": no scene '" + s.target +
             "' (use a build index that has a scene, or a scene name)";
  }
  return "";
}

void ScriptRunner::fail(const ScriptStep& s, const std::string& why) {
  logError("script ", describeScriptLine(s.line, s.source), ": ", why);
  failed_ = finished_ = true;
  fingers_.liftAll();
  Application::quit();
}

void ScriptRunner::next() {
  ++at_;
  // Clearing begun_ makes run set the counters and start times afresh for the next step.
  begun_ = false;
  phase_ = 0;
}

void ScriptRunner::beforeFrame(Engine& engine, FrameHost& host) {
  // Steps that finish at once run back to back in one frame.
  while (!finished_) {
    if (at_ >= steps_.size()) {
      logInfo("script done");
      finished_ = true;
      fingers_.liftAll();
      Application::quit();
      return;
    }
    const ScriptStep& s = steps_[at_];
    if (!run(s, engine, host)) return;
    if (finished_) return;
    next();
  }
}

bool ScriptRunner::run(const ScriptStep& s, Engine& engine, FrameHost& host) {
  if (!begun_) {
    begun_ = true;
    framesLeft_ = kReachFrames;
    wallStart_ = wallNow();
    until_ = engine.time() + s.number;
    pausedCredit_ = 0.0;
    lastGameTime_ = engine.time();
    logDiag("script ", describeScriptLine(s.line, s.source));
  }
  switch (s.kind) {
    case Kind::Click: return runClick(s, engine);
    case Kind::Touch:
    case Kind::TouchIfShown: return runTouch(s, engine);
    case Kind::Lift:
      if (!fingers_.lift(s.target)) logDiag("script ", describeScriptLine(s.line, s.source), ": no finger there");
      return true;
    case Kind::Press: {
      auto key = static_cast<SDL_Keycode>(*scriptKeyNamed(s.target));
      // Down, up a frame later, and done once the up has been read, so a
      // second press of the same key is a press of its own.
      if (phase_ == 0) sendKey(key, true);
      if (phase_ == 1) sendKey(key, false);
      return phase_++ == 2;
    }
    case Kind::Hold: sendKey(static_cast<SDL_Keycode>(*scriptKeyNamed(s.target)), true); return true;
    case Kind::Release: sendKey(static_cast<SDL_Keycode>(*scriptKeyNamed(s.target)), false); return true;
    case Kind::Type: sendText(s.target); return true;
    case Kind::Tilt:
      if (s.off)
        Input::setAccelerationOverride(std::nullopt);
      else
        Input::setAccelerationOverride(glm::vec3(static_cast<float>(s.number), 0.0f,
                                                 -std::sqrt(std::max(0.0, 1.0 - s.number * s.number))));
      return true;
    case Kind::Wait: return runWait(engine);
    case Kind::WaitFrames:
      if (phase_ == 0) {
        phase_ = 1;
        framesLeft_ = static_cast<long>(s.number);
      }
      return framesLeft_-- <= 0;
    case Kind::WaitScene: {
      const SceneInfo* scene = sceneNamed(s.target);
      if (!scene) {
        fail(s, "no scene '" + s.target + "'");
        return false;
      }
      if (engine.activeSceneIndex() == scene->buildIndex) return true;
      if (wallNow() - wallStart_ > s.number)
        fail(s, "scene " + scene->name + " did not come (still on " + engine.activeSceneName() + ")");
      return false;
    }
    case Kind::Expect:
    case Kind::ExpectContains: return runExpect(s, engine);
    case Kind::Screenshot:
      if (!host.requestScreenshot(s.target))
        logInfo("script ", describeScriptLine(s.line, s.source), ": no window, screenshot skipped");
      return true;
    // Through the host, as the system would send them: the window host posts
    // them to SDL, the headless host hands them to the lifecycle handler.
    case Kind::Background:
      host.sendAppEvent(AppEvent::WillEnterBackground);
      host.sendAppEvent(AppEvent::DidEnterBackground);
      return true;
    case Kind::Foreground:
      host.sendAppEvent(AppEvent::WillEnterForeground);
      host.sendAppEvent(AppEvent::DidEnterForeground);
      return true;
    case Kind::LowMemory: host.sendAppEvent(AppEvent::LowMemory); return true;
    case Kind::Quit:
      logInfo("script: quit");
      finished_ = true;
      fingers_.liftAll();
      Application::quit();
      return true;
  }
  return true;
}

// A click: the press goes down on the element once it can be reached, must
// reach it, and lets go a frame later.
bool ScriptRunner::runClick(const ScriptStep& s, Engine& engine) {
  if (phase_ == 2) return true;  // the release has been read
  if (phase_ == 1) {
    // The press has been read: it must have reached the element.
    Selectable* pressed = Ui::selected();
    if (!pressed || !pressed->isPressed() ||
        (pressed->gameObject().name() != s.target && labelOf(*pressed) != s.target)) {
      sendTap(pressAt_, false);
      fail(s, "the press on '" + s.target + "' reached " +
                  (pressed ? "'" + pressed->gameObject().name() + "'" : std::string("nothing")));
      return false;
    }
    // Let go where the press went down: the click lands as a tap does.
    sendTap(pressAt_, false);
    phase_ = 2;
    return false;
  }
  std::optional<glm::vec2> at = reachable(engine, s.target);
  if (!at) {
    if (--framesLeft_ <= 0)
      fail(s, "no usable button '" + s.target + "' on scene " + engine.activeSceneName());
    return false;
  }
  sendTap(*at, true);
  pressAt_ = *at;
  phase_ = 1;
  return false;
}

// A finger that stays down: it goes on the control once it can be reached
// (at once or never for touch-if-shown) and must have pressed it.
bool ScriptRunner::runTouch(const ScriptStep& s, Engine& engine) {
  if (phase_ == 1) {
    for (GameObject* o : engine.allObjects()) {
      auto* sel = o->getComponent<Selectable>();
      if (sel && sel->isPressed() && (o->name() == s.target || labelOf(*sel) == s.target)) return true;
    }
    fingers_.lift(s.target);
    fail(s, "the finger on '" + s.target + "' pressed nothing");
    return false;
  }
  std::optional<glm::vec2> at = reachable(engine, s.target);
  if (!at) {
    if (s.kind == Kind::TouchIfShown) return true;
    if (--framesLeft_ <= 0) fail(s, "no usable button '" + s.target + "' on scene " + engine.activeSceneName());
    return false;
  }
  fingers_.down(s.target, *at);
  logDiag("script: a finger on ", s.target);
  phase_ = 1;
  return false;
}

// A timed wait: game time, with paused frames counted at their real length.
bool ScriptRunner::runWait(Engine& engine) {
  // A frame that moved no game time was a paused one: its real length counts.
  if (phase_++ > 0 && engine.time() == lastGameTime_) pausedCredit_ += engine.unscaledDeltaTime();
  lastGameTime_ = engine.time();
  return engine.time() + pausedCredit_ >= until_ - 1e-9;
}

bool ScriptRunner::runExpect(const ScriptStep& s, Engine& engine) {
  Text* t = labelNamed(engine, s.target);
  bool ok = t &&
            (s.kind == Kind::Expect ? t->text() == s.text : t->text().find(s.text) != std::string::npos);
  if (ok) return true;
  if (--framesLeft_ <= 0)
    fail(s, "label " + s.target + (t ? " reads \"" + t->text() + "\"" : " is not shown") + ", expected \"" +
                s.text + "\"");
  return false;
}

}  // namespace bl
