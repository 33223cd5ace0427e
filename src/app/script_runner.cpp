#include "app/script_runner.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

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
constexpr double kSceneWaitWall = 60.0;

std::optional<SDL_Keycode> keyNamed(const std::string& name) {
  static const struct {
    const char* name;
    SDL_Keycode key;
  } keys[] = {{"escape", SDLK_ESCAPE},
              {"return", SDLK_RETURN},
              {"enter", SDLK_RETURN},
              {"up", SDLK_UP},
              {"down", SDLK_DOWN},
              {"left", SDLK_LEFT},
              {"right", SDLK_RIGHT},
              {"space", SDLK_SPACE},
              {"tab", SDLK_TAB},
              {"backspace", SDLK_BACKSPACE},
              {"shift", SDLK_LSHIFT},
              {"p", SDLK_p},
              {"s", SDLK_s},
              {"r", SDLK_r},
              {"c", SDLK_c},
              {"n", SDLK_n},
              {"a", SDLK_a},
              {"d", SDLK_d}};
  for (const auto& k : keys)
    if (name == k.name) return k.key;
  return std::nullopt;
}

void sendKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  sdl_input::handleEvent(e);
}

// A tap of a finger of its own: the real mouse of a window (which moves when
// other windows open on the display) cannot drag it off its target between the
// press and the release.
constexpr SDL_TouchID kScriptTouch = 7007;

void sendTap(glm::vec2 at, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.touchId = kScriptTouch;
  e.tfinger.fingerId = 1;
  glm::vec2 size(Input::viewportSize());
  e.tfinger.x = at.x / size.x;
  e.tfinger.y = at.y / size.y;
  e.tfinger.pressure = down ? 1.0f : 0.0f;
  sdl_input::handleEvent(e);
}

void sendText(const std::string& text) {
  // One code point an event: SDL's text events hold at most 31 bytes.
  for (size_t i = 0; i < text.size();) {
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
    std::memcpy(e.text.text, text.data() + i, std::min(n, text.size() - i));
    sdl_input::handleEvent(e);
    i += n;
  }
}

std::string labelOf(const Selectable& s) {
  if (Text* t = s.targetLabel.get()) return t->text();
  if (auto* t = s.gameObject().getComponentInChildren<Text>()) return t->text();
  return {};
}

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
    if (GameObject* hit = Ui::hitTest(c); hit && isUnder(hit, o)) return c;
  }
  return std::nullopt;
}

Text* labelNamed(Engine& engine, const std::string& name) {
  for (GameObject* o : engine.allObjects())
    if (o->name() == name && o->activeInHierarchy())
      if (auto* t = o->getComponent<Text>()) return t;
  return nullptr;
}

// Splits "verb rest": the rest keeps its inner spaces; quotes around it go.
std::pair<std::string, std::string> splitVerb(const std::string& line) {
  size_t sp = line.find_first_of(" \t");
  std::string verb = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", sp));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  return {verb, rest};
}

std::string unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the script " + file;
    return std::nullopt;
  }
  std::stringstream all;
  all << in.rdbuf();
  return parse(all.str(), error);
}

std::optional<ScriptRunner> ScriptRunner::parse(const std::string& text, std::string& error) {
  ScriptRunner runner;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    auto [verb, rest] = splitVerb(raw.substr(start));
    ScriptStep s;
    s.line = lineNo;
    if (verb == "click") {
      if (rest.empty()) return bad("click needs a label or an object name");
      s.kind = Kind::Click;
      s.target = unquote(rest);
    } else if (verb == "press" || verb == "hold" || verb == "release") {
      if (!keyNamed(rest)) return bad("unknown key '" + rest + "'");
      s.kind = verb == "press" ? Kind::Press : verb == "hold" ? Kind::Hold : Kind::Release;
      s.target = rest;
    } else if (verb == "type") {
      s.kind = Kind::Type;
      s.target = unquote(rest);
    } else if (verb == "tilt") {
      s.kind = Kind::Tilt;
      if (rest == "off")
        s.off = true;
      else if (!number(rest, s.number) || s.number < -1.0 || s.number > 1.0)
        return bad("tilt needs a number from -1 to 1, or off");
    } else if (verb == "wait") {
      s.kind = Kind::Wait;
      if (!number(rest, s.number) || s.number < 0) return bad("wait needs seconds >= 0");
    } else if (verb == "wait-frames") {
      s.kind = Kind::WaitFrames;
      if (!number(rest, s.number) || s.number < 0) return bad("wait-frames needs a count >= 0");
    } else if (verb == "wait-scene") {
      s.kind = Kind::WaitScene;
      auto [scene, timeout] = splitVerb(rest);
      if (scene.empty()) return bad("wait-scene needs a build index or a scene name");
      s.target = scene;
      s.number = kSceneWaitWall;
      if (!timeout.empty() && (!number(timeout, s.number) || s.number <= 0))
        return bad("wait-scene's time-out must be seconds > 0");
    } else if (verb == "expect" || verb == "expect-contains") {
      auto [name, want] = splitVerb(rest);
      if (name.empty()) return bad(verb + " needs a label name and a text");
      s.kind = verb == "expect" ? Kind::Expect : Kind::ExpectContains;
      s.target = name;
      s.text = unquote(want);
    } else if (verb == "screenshot") {
      if (rest.empty()) return bad("screenshot needs a file name");
      s.kind = Kind::Screenshot;
      s.target = rest;
    } else if (verb == "quit") {
      s.kind = Kind::Quit;
    } else {
      return bad("unknown step '" + verb + "'");
    }
    runner.steps_.push_back(s);
  }
  return runner;
}

void ScriptRunner::fail(const ScriptStep& s, const std::string& why) {
  logError("script line ", s.line, ": ", why);
  failed_ = finished_ = true;
  Application::quit();
}

void ScriptRunner::next() {
  ++at_;
  begun_ = false;
  phase_ = 0;
}

void ScriptRunner::beforeFrame(Engine& engine, FrameHost& host) {
  // Steps that finish at once run back to back in one frame.
  while (!finished_) {
    if (at_ >= steps_.size()) {
      logInfo("script done");
      finished_ = true;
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
    logDiag("script line ", s.line);
  }
  switch (s.kind) {
    case Kind::Click: {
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
    case Kind::Press: {
      SDL_Keycode key = *keyNamed(s.target);
      // Down, up a frame later, and done once the up has been read, so a
      // second press of the same key is a press of its own.
      if (phase_ == 0) sendKey(key, true);
      if (phase_ == 1) sendKey(key, false);
      return phase_++ == 2;
    }
    case Kind::Hold: sendKey(*keyNamed(s.target), true); return true;
    case Kind::Release: sendKey(*keyNamed(s.target), false); return true;
    case Kind::Type: sendText(s.target); return true;
    case Kind::Tilt:
      if (s.off)
        Input::setAccelerationOverride(std::nullopt);
      else
        Input::setAccelerationOverride(glm::vec3(static_cast<float>(s.number), 0.0f,
                                                 -std::sqrt(std::max(0.0, 1.0 - s.number * s.number))));
      return true;
    case Kind::Wait: return engine.time() >= until_ - 1e-9;
    case Kind::WaitFrames:
      if (phase_ == 0) {
        phase_ = 1;
        framesLeft_ = static_cast<long>(s.number);
      }
      return framesLeft_-- <= 0;
    case Kind::WaitScene: {
      const SceneInfo* scene = nullptr;
      double index = 0;
      if (number(s.target, index))
        scene = sceneTable().byIndex(static_cast<int>(index));
      else
        scene = sceneTable().byName(s.target);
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
    case Kind::ExpectContains: {
      Text* t = labelNamed(engine, s.target);
      bool ok = t &&
                (s.kind == Kind::Expect ? t->text() == s.text : t->text().find(s.text) != std::string::npos);
      if (ok) return true;
      if (--framesLeft_ <= 0)
        fail(s, "label " + s.target + (t ? " reads \"" + t->text() + "\"" : " is not shown") + ", expected \"" +
                    s.text + "\"");
      return false;
    }
    case Kind::Screenshot:
      if (!host.requestScreenshot(s.target))
        logInfo("script line ", s.line, ": no window, screenshot ", s.target, " skipped");
      return true;
    case Kind::Quit:
      logInfo("script: quit");
      finished_ = true;
      Application::quit();
      return true;
  }
  return true;
}

}  // namespace bl
