/*
 * Drives the game with random input for a fixed number of frames. beginFrame() counts the frame,
 * lets play() draw new actions, then delivers the SDL events that are due. Taps, keys and text
 * wait in pending_ under a frame number, while button, axis and tilt overrides go straight to
 * Input. endFrame() follows the engine's frame; it turns a quit into a restart and makes the scene
 * jumps. All random choices come from one generator, so adding, removing or reordering a draw
 * changes what a given seed plays.
 */
#include "app/monkey_host.h"

#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/app_lifecycle.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/run_report.h"
#include "platform/core/scenes.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

namespace bl {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// Keys a player reaches for: back, confirm, menu moves, tilt, fire, camera,
// brake, reverse, pause, text editing.
constexpr std::array<SDL_Keycode, 16> kKeys = {
    SDLK_ESCAPE, SDLK_RETURN, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,  SDLK_SPACE, SDLK_c,
    SDLK_s,      SDLK_r,      SDLK_p,  SDLK_a,    SDLK_d,    SDLK_LSHIFT, SDLK_TAB,   SDLK_BACKSPACE};
constexpr std::array<const char*, 5> kButtons = {"Fire1", "viewMode", "Brake", "Reverse", "Pause"};

struct Pending {
  uint64_t frame;  ///< when it happens
  SDL_Event event;
};

class MonkeyHost : public FrameHost {
 public:
  // The length is cut to whole frames: 2.5 seconds give 150. The XOR starts this generator from
  // another value than the seed the game's global one gets, while seed_ keeps the number as given
  // for the report.
  MonkeyHost(double seconds, uint64_t seed)
      : frames_(static_cast<uint64_t>(seconds * 60.0)), seed_(seed), rng_(seed ^ 0x6d6f6e6b6579ULL) {
    Input::setViewportSize(kWidth, kHeight);
    RunReport::addSection("monkey", [this] { return summary(); });
  }
  // The section's callback holds `this`, so it has to go before the host does; the report must be
  // taken while the host is alive.
  ~MonkeyHost() override {
    RunReport::removeSection("monkey");
    Input::reset();
  }

  bool beginFrame(float& dt) override {
    dt = kFrame;
    if (frame_ >= frames_) return false;
    ++frame_;
    // Actions are drawn before delivery, so an event queued with a delay of 0 arrives in this same
    // frame.
    play();
    deliverDue();
    Input::beginFrame(dt);
    return true;
  }

  void sendAppEvent(AppEvent event) override { app_lifecycle::handle(event); }

  void endFrame(Engine& engine) override {
    ++visits_[engine.activeSceneIndex()];
    // The exit button asks to quit: the player starts the game again.
    if (Application::quitRequested()) {
      // Withdrawn here, before the game loop tests for a quit again, or the soak would end at the
      // first press of the exit button.
      Application::resetQuit();
      ++quits_;
      engine.setTimeScale(1.0f);
      engine.loadScene(firstScene());
    }
    if (frame_ >= nextJump_) {
      jumpSomewhere(engine);
      // A whole number of seconds ahead: a draw of 5 at frame 600 puts the next jump at frame 900.
      nextJump_ = frame_ + uniform(5, 40) * 60;
    }
  }

 private:
  // The game's own draws, so a monkey seed plays the same run under any library.
  uint64_t uniform(uint64_t lo, uint64_t hi) {
    return static_cast<uint64_t>(rng_.range(static_cast<int>(lo), static_cast<int>(hi)));
  }
  bool chance(double p) { return rng_.value() < p; }
  float between(float lo, float hi) { return rng_.range(lo, hi); }

  // Counts from the current frame: a release queued at frame 100 with a delay of 12 is due at
  // frame 112.
  void later(uint64_t inFrames, const SDL_Event& e) { pending_.push_back({frame_ + inFrames, e}); }

  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type is filled in.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    return e;
  }

  void play() {
    // A chance per frame: 0.06 at 60 frames a second makes about 3.6 taps a second.
    if (chance(0.06)) {  // a tap, sometimes dragged
      int x = static_cast<int>(uniform(0, kWidth - 1)), y = static_cast<int>(uniform(0, kHeight - 1));
      later(0, mouse(SDL_MOUSEMOTION, x, y));
      later(0, mouse(SDL_MOUSEBUTTONDOWN, x, y));
      uint64_t hold = uniform(1, 20);
      if (chance(0.2)) {
        x = static_cast<int>(uniform(0, kWidth - 1));
        y = static_cast<int>(uniform(0, kHeight - 1));
        // Half-way through the hold, so the pointer moves while the button is down and the release
        // lands at the new place.
        later(hold / 2, mouse(SDL_MOUSEMOTION, x, y));
      }
      later(hold, mouse(SDL_MOUSEBUTTONUP, x, y));
      ++taps_;
    }
    if (chance(0.03)) {
      SDL_Keycode k = kKeys[uniform(0, kKeys.size() - 1)];
      later(0, key(k, true));
      later(uniform(1, 30), key(k, false));
      ++keys_;
      if (k == SDLK_ESCAPE) ++backs_;
    }
    if (chance(0.01)) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.text[0] = static_cast<char>(uniform(32, 126));
      later(0, e);
    }
    if (chance(0.01)) {
      const char* b = kButtons[uniform(0, kButtons.size() - 1)];
      // Either holds the button down or withdraws the override; it never forces the button up.
      Input::setButtonOverride(b, chance(0.5) ? std::optional<bool>(true) : std::nullopt);
    }
    if (chance(0.01)) Input::setAxisOverride("Jump", chance(0.5) ? std::optional<float>(1.0f) : std::nullopt);
    // Tilt wanders like a hand that cannot keep still.
    tilt_ = std::clamp(tilt_ + between(-0.08f, 0.08f), -1.0f, 1.0f);
    // x and z form a vector of length 1: a tilt of 0.6 gives z = -0.8. The clamp above keeps the
    // square root's argument from going negative.
    Input::setAccelerationOverride(glm::vec3(tilt_, 0.0f, -std::sqrt(1.0f - tilt_ * tilt_)));
  }

  // Hands over due events in the order they were queued, so a press comes before its release, and
  // keeps the rest in that order. Whatever is still waiting when the run ends is dropped.
  void deliverDue() {
    std::vector<Pending> waiting;
    for (const Pending& p : pending_) {
      if (p.frame <= frame_)
        sdl_input::handleEvent(p.event);
      else
        waiting.push_back(p);
    }
    pending_.swap(waiting);
  }

  std::vector<int> scenes() const {
    std::vector<int> out;
    for (const SceneInfo& s : sceneTable().all())
      if (s.build) out.push_back(s.buildIndex);
    return out;
  }
  int firstScene() const {
    std::vector<int> all = scenes();
    return all.empty() ? 0 : all.front();
  }

  void jumpSomewhere(Engine& engine) {
    std::vector<int> all = scenes();
    if (all.empty()) return;
    int next = all[uniform(0, all.size() - 1)];
    logDiag("monkey: jumping to scene ", next);
    // A time scale left by the old scene, such as a pause, must not carry over into the next.
    engine.setTimeScale(1.0f);
    if (chance(0.5))
      engine.loadScene(next);
    else
      engine.loadSceneAsync(next);
    ++jumps_;
  }

  nlohmann::json summary() const {
    nlohmann::json visited = nlohmann::json::object();
    for (auto& [index, frames] : visits_) visited[std::to_string(index)] = frames;
    return {{"seed", seed_},      {"frames", frame_},     {"taps", taps_},   {"keys", keys_},
            {"backKeys", backs_}, {"sceneJumps", jumps_}, {"quits", quits_}, {"framesInScene", visited}};
  }

  uint64_t frames_;
  uint64_t seed_;
  Random rng_;
  uint64_t frame_ = 0;
  // The first jump comes after 600 frames, ten seconds in.
  uint64_t nextJump_ = 60 * 10;
  std::vector<Pending> pending_;
  float tilt_ = 0.0f;
  // Counts the frames that ended in each scene, not how often it was entered.
  std::map<int, uint64_t> visits_;
  uint64_t taps_ = 0, keys_ = 0, backs_ = 0, jumps_ = 0, quits_ = 0;
};

}  // namespace

std::unique_ptr<FrameHost> makeMonkeyHost(const Options& options) {
  return std::make_unique<MonkeyHost>(options.monkeySeconds.value_or(0.0), options.seed.value_or(0));
}

}  // namespace bl
