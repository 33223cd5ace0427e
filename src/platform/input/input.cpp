/*
 * Collects SDL events into one shared state and turns them, once a frame, into the buttons, axes,
 * tilt, pointers and text edits the game reads. Event handlers change the device sets and the live
 * lists; beginFrame() then resolves the bindings, ramps the tilt, moves the live lists into the
 * frame's and calls the listener last. Overrides sit beside the device data and win over it when a
 * value is resolved or read. No lock guards the state, so feeding events, closing the frame and
 * reading must all happen on one thread.
 */
#include "input.h"
#include "sdl_input.h"

#include "platform/sdl/sdl_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/log.h"

namespace bl {

namespace {

// A named button or axis and what drives it.
struct Binding {
  std::string_view name;  // looked up many times a frame: its length is known
  std::vector<SDL_Keycode> keys;
  std::vector<SDL_GameControllerButton> padButtons;
};

// A row's position is its index into State::buttons and State::buttonOverride. A key or pad button
// may stand in several rows and drives them all: Down holds both "Brake" and "MenuDown", pad A
// both "Fire1" and "Submit". Names must stay unique, since the lookup stops at the first match.
const Binding kBindings[] = {
    {"Fire1", {SDLK_SPACE}, {SDL_CONTROLLER_BUTTON_A}},
    {"Nitro", {SDLK_n}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
    {"viewMode", {SDLK_c}, {SDL_CONTROLLER_BUTTON_Y}},
    {"Jump", {SDLK_LSHIFT}, {SDL_CONTROLLER_BUTTON_B}},
    {"Brake", {SDLK_DOWN, SDLK_s}, {SDL_CONTROLLER_BUTTON_X}},
    {"Reverse", {SDLK_r}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}},
    {"Pause", {SDLK_p}, {SDL_CONTROLLER_BUTTON_START}},
    {"Cancel", {SDLK_ESCAPE, SDLK_AC_BACK}, {SDL_CONTROLLER_BUTTON_BACK}},
    {"Submit", {SDLK_RETURN, SDLK_KP_ENTER}, {SDL_CONTROLLER_BUTTON_A}},
    {"MenuUp", {SDLK_UP}, {SDL_CONTROLLER_BUTTON_DPAD_UP}},
    {"MenuDown", {SDLK_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
    {"MenuLeft", {SDLK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
    {"MenuRight", {SDLK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
};
constexpr int kBindingCount = static_cast<int>(std::size(kBindings));

// Published result for one binding. It changes in beginFrame() and reset(), so readers see the
// same answer all frame long.
struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

// Held keys and pad buttons, plus what went down/up since the last beginFrame.
struct DeviceState {
  // The pressed set keeps a key even if it is released before the frame closes; that is how a
  // short tap survives.
  std::unordered_set<SDL_Keycode> keysHeld, keysPressed, keysReleased;
  // Keyed by pad and button, so the same button on two pads counts as two entries and letting go
  // of one leaves the other held.
  std::set<std::pair<SDL_JoystickID, int>> padHeld, padPressed, padReleased;
  std::map<SDL_JoystickID, float> stickX;  // -1..1 per pad
};

struct State {
  DeviceState dev;
  // Published for the current frame.
  std::unordered_set<SDL_Keycode> keysDownThisFrame;
  ButtonState buttons[kBindingCount];
  // Empty means the devices decide; a stored false is different and forces the button released.
  std::optional<bool> buttonOverride[kBindingCount];
  // Keyed by free text and not by binding, so an axis without a row in the table can be forced
  // too.
  std::unordered_map<std::string, float> axisOverride;
  std::optional<glm::vec3> accelOverride;
  float keyTiltX = 0.0f;             // ramped reading from keys and stick
  std::optional<glm::vec3> sensorG;  // last accelerometer reading, screen axes
  SDL_SensorID accelSensorId = -1;
  SDL_Sensor* accelSensor = nullptr;
  // Open controllers by instance id. Each handle here is owned and closed in padRemoved().
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  bool devicesOpened = false;

  std::vector<Pointer> livePointers;   // gathered since the last beginFrame
  std::vector<Pointer> framePointers;  // this frame's
  std::vector<TextEdit> liveEdits, frameEdits;
  float liveWheel = 0.0f, frameWheel = 0.0f;  // notches, + away from the user
  glm::ivec2 viewport{1280, 720};

  Input::FrameListener listener = nullptr;
  bool haveLastFrame = false;
  std::chrono::steady_clock::time_point lastFrame;
};

// Built on first use, so no caller depends on the order in which globals are set up.
State& st() {
  static State s;
  return s;
}

// Returns -1 for an unknown name; callers must check this before indexing the button arrays.
int bindingIndex(std::string_view name) {
  for (int i = 0; i < kBindingCount; ++i)
    if (name == kBindings[i].name) return i;
  return -1;
}

SDL_Keycode keycodeOf(Key key) {
  switch (key) {
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Space: return SDLK_SPACE;
    case Key::Return: return SDLK_RETURN;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    case Key::A: return SDLK_a;
    case Key::D: return SDLK_d;
    case Key::C: return SDLK_c;
    case Key::LeftShift: return SDLK_LSHIFT;
    case Key::RightShift: return SDLK_RSHIFT;
    case Key::Tab: return SDLK_TAB;
  }
  return SDLK_UNKNOWN;
}

bool anyKey(const std::unordered_set<SDL_Keycode>& set, const std::vector<SDL_Keycode>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](SDL_Keycode k) { return set.count(k) > 0; });
}

// The pad id is ignored here: a button on any connected pad drives the binding.
bool anyPad(const std::set<std::pair<SDL_JoystickID, int>>& set,
            const std::vector<SDL_GameControllerButton>& buttons) {
  for (auto& [pad, button] : set)
    for (auto b : buttons)
      if (button == b) return true;
  return false;
}

// The real devices exist only once the window host has started SDL's video;
// synthesised events in tests need none of this.
void openDevicesOnce() {
  State& s = st();
  if (s.devicesOpened || sdl::wasInit(SDL_INIT_VIDEO) == 0) return;
  // Set before the attempts below, so a failed start is not tried again on later calls.
  s.devicesOpened = true;
  if (sdl::api().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    logWarning("input: no game controller support: ", sdl::api().GetError());
  // Pads present at start arrive as SDL_CONTROLLERDEVICEADDED events.
  if (sdl::api().InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  // Takes the first accelerometer that opens; one that fails to open is passed over for the next.
  for (int i = 0; i < sdl::api().NumSensors(); ++i) {
    if (sdl::api().SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    s.accelSensor = sdl::api().SensorOpen(i);
    if (s.accelSensor) {
      s.accelSensorId = sdl::api().SensorGetInstanceID(s.accelSensor);
      logInfo("input: accelerometer \"", sdl::api().SensorGetName(s.accelSensor), "\" opened");
      break;
    }
  }
}

// SDL reports m/s^2 in the device's portrait axes, pointing away from the ground.
// The game wants g in screen axes with the reading pointing towards the ground,
// so a phone lying flat reads (0, 0, -1) and tilting right reads +x.
glm::vec3 sensorToScreenG(const float* v) {
  glm::vec3 d(v[0], v[1], v[2]);
  // Dividing by the negative turns m/s^2 into g and flips the direction in one step: a z of
  // +9.80665 becomes -1.
  d /= -SDL_STANDARD_GRAVITY;
  // Turns the device's axes to match how the picture is shown; z is unaffected. In landscape a raw
  // (0, 4.9, 8.5) is about (0, -0.5, -0.87) in g, and -d.y gives a screen x of +0.5, a tilt to the
  // right.
  switch (sdl::api().GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE: return {-d.y, d.x, d.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return {d.y, -d.x, d.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return {-d.x, -d.y, d.z};
    default: return d;
  }
}

// Mouse events come in window units, which differ from drawable pixels on high-density displays.
// With a window 640 wide and a viewport 1280 wide, x = 100 becomes 200. Without video, or for an
// unknown window, the position passes through unscaled, so faked events can give pixels directly.
glm::vec2 windowToPixels(Uint32 windowId, float x, float y) {
  if (sdl::wasInit(SDL_INIT_VIDEO) != 0) {
    if (SDL_Window* w = sdl::api().GetWindowFromID(windowId)) {
      int ww = 0, wh = 0;
      sdl::api().GetWindowSize(w, &ww, &wh);
      if (ww > 0 && wh > 0)
        return {x * st().viewport.x / static_cast<float>(ww), y * st().viewport.y / static_cast<float>(wh)};
    }
  }
  return {x, y};
}

Pointer* livePointer(int64_t id) {
  for (auto& p : st().livePointers)
    if (p.id == id) return &p;
  return nullptr;
}

// Reuses the entry if this id is still listed, so an id appears at most once even when it is
// released and pressed again before the frame closes.
void pointerPressed(int64_t id, glm::vec2 pos) {
  Pointer* p = livePointer(id);
  if (!p) {
    st().livePointers.push_back(Pointer{});
    p = &st().livePointers.back();
    p->id = id;
  }
  p->position = p->pressPosition = pos;
  p->held = true;
  p->pressed = true;
}

void pointerMoved(int64_t id, glm::vec2 pos) {
  // A move for an id that is not listed is dropped, so a mouse moving with no button down creates
  // no pointer.
  if (Pointer* p = livePointer(id)) p->position = pos;
}

void pointerReleased(int64_t id, glm::vec2 pos) {
  Pointer* p = livePointer(id);
  if (!p || !p->held) return;
  p->position = pos;
  // The entry stays in the list with held false, so the coming frame can still report the release;
  // beginFrame() removes it afterwards.
  p->held = false;
  p->released = true;
}

void keyEvent(const SDL_KeyboardEvent& k, bool down) {
  DeviceState& d = st().dev;
  SDL_Keycode code = k.keysym.sym;
  if (down) {
    // Auto-repeat must not count as a new press, yet it still reaches the switch below, so holding
    // Backspace goes on deleting.
    if (!k.repeat && d.keysHeld.insert(code).second) d.keysPressed.insert(code);
    TextEdit::Kind kind;
    switch (code) {
      case SDLK_BACKSPACE: kind = TextEdit::Kind::Backspace; break;
      case SDLK_DELETE: kind = TextEdit::Kind::Delete; break;
      case SDLK_LEFT: kind = TextEdit::Kind::Left; break;
      case SDLK_RIGHT: kind = TextEdit::Kind::Right; break;
      case SDLK_HOME: kind = TextEdit::Kind::Home; break;
      case SDLK_END: kind = TextEdit::Kind::End; break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: kind = TextEdit::Kind::Submit; break;
      // Other keys give no edit here; the characters they type arrive separately as SDL_TEXTINPUT.
      default: return;
    }
    st().liveEdits.push_back({kind, {}});
  } else if (d.keysHeld.erase(code) > 0) {
    d.keysReleased.insert(code);
  }
}

// Only a real change of state is recorded: a second down for a held button, or an up for one that
// is not held, does nothing.
void padButton(SDL_JoystickID pad, int button, bool down) {
  DeviceState& d = st().dev;
  auto key = std::make_pair(pad, button);
  if (down) {
    if (d.padHeld.insert(key).second) d.padPressed.insert(key);
  } else if (d.padHeld.erase(key) > 0) {
    d.padReleased.insert(key);
  }
}

// An unplugged pad sends no more events, so its held buttons and stick value are dropped here;
// otherwise they would stay held and keep steering.
void padRemoved(SDL_JoystickID pad) {
  State& s = st();
  for (auto it = s.dev.padHeld.begin(); it != s.dev.padHeld.end();) {
    if (it->first == pad) {
      s.dev.padReleased.insert(*it);
      // erase() returns the next element; the iterator just erased must not be advanced.
      it = s.dev.padHeld.erase(it);
    } else {
      ++it;
    }
  }
  s.dev.stickX.erase(pad);
  auto found = s.pads.find(pad);
  if (found != s.pads.end()) {
    sdl::api().GameControllerClose(found->second);
    s.pads.erase(found);
    logInfo("input: game controller ", pad, " removed");
  }
}

// Keys and all sticks add up before the clamp: Left and Right together cancel to 0, and Right with
// a stick at -0.5 gives 0.5.
float tiltTarget() {
  const DeviceState& d = st().dev;
  float x = 0.0f;
  if (d.keysHeld.count(SDLK_RIGHT) || d.keysHeld.count(SDLK_d)) x += 1.0f;
  if (d.keysHeld.count(SDLK_LEFT) || d.keysHeld.count(SDLK_a)) x -= 1.0f;
  for (auto& [pad, value] : d.stickX) x += value;
  return std::clamp(x, -1.0f, 1.0f);
}

}  // namespace

bool Input::getButton(std::string_view name) {
  int i = bindingIndex(name);
  return i >= 0 && st().buttons[i].held;
}
bool Input::getButtonDown(std::string_view name) {
  int i = bindingIndex(name);
  return i >= 0 && st().buttons[i].down;
}
bool Input::getButtonUp(std::string_view name) {
  int i = bindingIndex(name);
  return i >= 0 && st().buttons[i].up;
}

// An override wins; otherwise any bound button name reads as an axis of 0 or 1.
float Input::getAxis(std::string_view name) {
  auto found = st().axisOverride.find(std::string(name));
  if (found != st().axisOverride.end()) return found->second;
  int i = bindingIndex(name);
  return i >= 0 && st().buttons[i].held ? 1.0f : 0.0f;
}

namespace {
// Reads the device set directly, so a button override does not affect it.
bool keyHeld(SDL_Keycode key) { return st().dev.keysHeld.count(key) > 0; }
bool keyDown(SDL_Keycode key) { return st().keysDownThisFrame.count(key) > 0; }
}  // namespace

bool Input::getKey(Key key) { return keyHeld(keycodeOf(key)); }
bool Input::getKeyDown(Key key) { return keyDown(keycodeOf(key)); }

bool Input::backKey() { return getButton("Cancel"); }
bool Input::backKeyDown() { return getButtonDown("Cancel"); }

glm::vec3 Input::acceleration() {
  const State& s = st();
  // Order of precedence: override, then a real sensor once it has reported, then the ramped keys
  // and stick.
  if (s.accelOverride) return *s.accelOverride;
  if (s.sensorG) return *s.sensorG;
  float x = s.keyTiltX;
  // Completes x to a vector of length 1, as gravity would read: x = 0.6 gives z = -0.8. The max()
  // keeps a rounding error from putting a negative number under the root.
  return {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}

// The reference stays valid, but its contents are replaced at the next beginFrame(); copy what
// must last longer.
const std::vector<Pointer>& Input::pointers() { return st().framePointers; }
const std::vector<TextEdit>& Input::textEdits() { return st().frameEdits; }
float Input::mouseWheel() { return st().frameWheel; }

void Input::setViewportSize(int widthPx, int heightPx) {
  // Ignores empty sizes, so the last usable viewport stays in force.
  if (widthPx > 0 && heightPx > 0) st().viewport = {widthPx, heightPx};
}
glm::ivec2 Input::viewportSize() { return st().viewport; }

void sdl_input::openDevices() { openDevicesOnce(); }

namespace {
// A touch pressed, lifted or moved: a pointer of its own (SDL's touch copies
// of the mouse are skipped; the mouse is read as the mouse).
void fingerEvent(Uint32 type, const SDL_TouchFingerEvent& f) {
  if (f.touchId == SDL_MOUSE_TOUCHID) return;
  State& s = st();
  // SDL gives finger positions as fractions of the window, hence the scaling by the viewport
  // alone.
  glm::vec2 pos(f.x * s.viewport.x, f.y * s.viewport.y);
  // Finger ids are only unique per touch device; fold the device in.
  int64_t id = (static_cast<int64_t>(f.touchId & 0xffff) << 32) ^ (static_cast<int64_t>(f.fingerId) & 0xffffffff);
  // Clears the sign bit, so a finger id cannot equal the mouse's -1. Touch device 3 with finger 5
  // gives (3 << 32) ^ 5 = 12884901893.
  id &= INT64_MAX;
  if (type == SDL_FINGERDOWN)
    pointerPressed(id, pos);
  else if (type == SDL_FINGERUP)
    pointerReleased(id, pos);
  else
    pointerMoved(id, pos);
}

void padAdded(int deviceIndex) {
  if (sdl::wasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  SDL_GameController* pad = sdl::api().GameControllerOpen(deviceIndex);
  if (!pad) return;
  State& s = st();
  SDL_JoystickID id = sdl::api().JoystickInstanceID(sdl::api().GameControllerGetJoystick(pad));
  if (s.pads.count(id)) {
    sdl::api().GameControllerClose(pad);  // already open: SDL reports start-up pads twice
  } else {
    s.pads[id] = pad;
    logInfo("input: game controller \"", sdl::api().GameControllerName(pad), "\" opened");
  }
}

// The left stick's sideways axis steers.
void padAxis(const SDL_ControllerAxisEvent& a) {
  if (a.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
  // The raw range is -32768 to 32767, so the lowest value divides to just below -1 and needs the
  // clamp.
  float v = std::clamp(a.value / 32767.0f, -1.0f, 1.0f);
  // The dead zone works on the magnitude and the sign is put back after: 0.575 becomes (0.575 -
  // 0.15) / 0.85 = 0.5, and full travel still reaches 1.
  float mag = std::abs(v);
  // Rescale past the dead zone so a small push still starts at zero.
  v = mag < Input::kStickDeadZone ? 0.0f
                                  : std::copysign((mag - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone), v);
  st().dev.stickX[a.which] = v;
}

void windowEvent(const SDL_WindowEvent& w) {
  if (w.event != SDL_WINDOWEVENT_SIZE_CHANGED || sdl::wasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_Window* window = sdl::api().GetWindowFromID(w.windowID)) {
    int pw = 0, ph = 0;
    // Asks for the drawable size, since the size in the event is in window units and pointer
    // positions are scaled to pixels.
    sdl::api().GL_GetDrawableSize(window, &pw, &ph);
    Input::setViewportSize(pw, ph);
  }
}
}  // namespace

void sdl_input::handleEvent(const SDL_Event& e) {
  State& s = st();
  switch (e.type) {
    case SDL_KEYDOWN: keyEvent(e.key, true); break;
    case SDL_KEYUP: keyEvent(e.key, false); break;
    case SDL_TEXTINPUT: s.liveEdits.push_back({TextEdit::Kind::Insert, e.text.text}); break;
    // SDL mirrors touches as mouse events and the mouse as touches; take each once.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerPressed(Input::kMousePointerId, windowToPixels(e.button.windowID, e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerReleased(Input::kMousePointerId, windowToPixels(e.button.windowID, e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        s.liveWheel += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointerMoved(Input::kMousePointerId, windowToPixels(e.motion.windowID, e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: fingerEvent(e.type, e.tfinger); break;
    // Here `which` is a device index, while the removal, button and axis events below carry the
    // instance id; padAdded() converts it.
    case SDL_CONTROLLERDEVICEADDED: padAdded(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: padRemoved(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: padButton(e.cbutton.which, e.cbutton.button, true); break;
    case SDL_CONTROLLERBUTTONUP: padButton(e.cbutton.which, e.cbutton.button, false); break;
    case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis); break;
    case SDL_SENSORUPDATE:
      // Readings from other sensors are ignored.
      if (s.accelSensor && e.sensor.which == s.accelSensorId) s.sensorG = sensorToScreenG(e.sensor.data);
      break;
    case SDL_WINDOWEVENT: windowEvent(e.window); break;
    default: break;
  }
}

void Input::beginFrame() {
  State& s = st();
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier time to measure from and assumes a 60 Hz frame.
  float dt = s.haveLastFrame ? std::chrono::duration<float>(now - s.lastFrame).count() : 1.0f / 60.0f;
  s.lastFrame = now;
  s.haveLastFrame = true;
  // The cap limits how far the tilt can jump after a stall: 0.1 s at 4 g per second is at most
  // 0.4.
  beginFrame(std::min(dt, 0.1f));
}

void Input::beginFrame(float dtSeconds) {
  State& s = st();
  DeviceState& d = s.dev;

  // Must be copied before the pressed sets are cleared below, as must the bindings be resolved.
  s.keysDownThisFrame = d.keysPressed;
  for (int i = 0; i < kBindingCount; ++i) {
    const Binding& b = kBindings[i];
    ButtonState& out = s.buttons[i];
    // Last frame's published value; edges compare against this, so switching an override on or off
    // produces them as well.
    bool was = out.held;
    bool tapped;
    if (s.buttonOverride[i]) {
      out.held = *s.buttonOverride[i];
      tapped = false;
    } else {
      out.held = anyKey(d.keysHeld, b.keys) || anyPad(d.padHeld, b.padButtons);
      // Pressed and released between two frames: down and up in the same frame.
      tapped = !out.held && (anyKey(d.keysPressed, b.keys) || anyPad(d.padPressed, b.padButtons));
    }
    // A tap between frames has was = false, held = false and tapped = true, so down and up are
    // both true now and both false next frame.
    out.down = !was && (out.held || tapped);
    out.up = (was && !out.held) || (!was && tapped);
  }
  d.keysPressed.clear();
  d.keysReleased.clear();
  d.padPressed.clear();
  d.padReleased.clear();

  float target = tiltTarget();
  // A negative frame length counts as zero. At 1/60 s the step is about 0.067, so full tilt from
  // rest takes 15 frames.
  float step = kTiltRampPerSecond * std::max(0.0f, dtSeconds);
  // min() and max() stop the ramp exactly on the target, so it does not overshoot and swing around
  // it.
  if (s.keyTiltX < target)
    s.keyTiltX = std::min(target, s.keyTiltX + step);
  else
    s.keyTiltX = std::max(target, s.keyTiltX - step);

  // Copy first, then tidy: the frame's list keeps released pointers and the edge flags, while the
  // live list goes on with only the held ones, their flags cleared.
  s.framePointers = s.livePointers;
  std::erase_if(s.livePointers, [](const Pointer& p) { return !p.held; });
  for (auto& p : s.livePointers) p.pressed = p.released = false;
  s.frameWheel = s.liveWheel;
  s.liveWheel = 0.0f;
  // The swap hands over the new edits without copying; the clear then discards last frame's, which
  // the swap left in the live list.
  s.frameEdits.swap(s.liveEdits);
  s.liveEdits.clear();

  // Runs last, so the listener sees the finished frame.
  if (s.listener) s.listener();
}

void Input::setFrameListener(FrameListener listener) { st().listener = listener; }

void Input::setButtonOverride(std::string_view name, std::optional<bool> held) {
  int i = bindingIndex(name);
  if (i < 0) {
    logWarning("input: no button named \"", name, "\"");
    return;
  }
  // Stored only; the button's published state changes when the next beginFrame() reads it.
  st().buttonOverride[i] = held;
}

// Takes effect at once, as getAxis() looks here on every call, and the name is not checked against
// the bindings.
void Input::setAxisOverride(std::string_view name, std::optional<float> value) {
  if (value)
    st().axisOverride[std::string(name)] = std::clamp(*value, -1.0f, 1.0f);
  else
    st().axisOverride.erase(std::string(name));
}

void Input::setAccelerationOverride(std::optional<glm::vec3> g) { st().accelOverride = g; }

// The viewport size is kept as well. With sensorG empty, acceleration() falls back to the key tilt
// until the sensor reports again.
void Input::reset() {
  State& s = st();
  s.dev = DeviceState{};
  s.keysDownThisFrame.clear();
  for (auto& b : s.buttons) b = ButtonState{};
  for (auto& o : s.buttonOverride) o.reset();
  s.axisOverride.clear();
  s.accelOverride.reset();
  s.keyTiltX = 0.0f;
  s.sensorG.reset();
  s.livePointers.clear();
  s.framePointers.clear();
  s.liveEdits.clear();
  s.frameEdits.clear();
  s.liveWheel = s.frameWheel = 0.0f;
  // Makes the next measured frame start from the assumed 1/60 s and not count the time before the
  // reset.
  s.haveLastFrame = false;
  // Open devices and the frame listener stay: they belong to the process.
}

}  // namespace bl
