#pragma once
/// Input: named buttons and axes, keys, the back key, the tilt reading and pointers.
///
/// Frame model: the window host passes every device event to sdl_input::handleEvent()
/// (platform/input/sdl_input.h, the only door SDL types pass) and calls
/// beginFrame() once per frame, after pumping the events and before the engine
/// frame. beginFrame() closes the events gathered since the last call into this
/// frame's state, so "down this frame" and "up this frame" hold for exactly one
/// frame, and a tap that starts and ends between two frames still reads as down
/// once. Headless runs feed no events: everything reads as released or
/// zero unless a test or the autopilot sets an override.
///
/// Names (desktop bindings, listed in README.md):
///   button "Fire1"     Space, gamepad A
///   button "Nitro"     N, gamepad right shoulder (one boost a press)
///   button "viewMode"  C, gamepad Y
///   axis   "Jump"      Left Shift, gamepad B (0 or 1)
///   button "Brake"     Down or S, gamepad X (my car's brake button)
///   button "Reverse"   R, gamepad left shoulder (my car's back button)
///   button "Pause"     P, gamepad Start (pauses a race; Escape does too)
///   button "Submit"    Return, keypad Enter, gamepad A (presses the selected UI element)
///   buttons "MenuUp" "MenuDown" "MenuLeft" "MenuRight"
///                      arrows, gamepad d-pad (move the UI selection)
///   back key           Escape, Android back (AC Back), gamepad Back: button "Cancel"
///   tilt               Left/Right arrows or A/D ramp acceleration().x towards
///                      -1/+1 at kTiltRampPerSecond; the gamepad's left stick sets
///                      the same target; a real accelerometer replaces both.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

/// Keys the game asks for by name; the implementation maps each to a device key.
enum class Key { Escape, Space, Return, Backspace, Left, Right, Up, Down, A, D, C, LeftShift, RightShift, Tab };

/// One active touch or the mouse, as this frame sees it.
struct Pointer {
  int64_t id = 0;                 ///< kMousePointerId for the mouse, else the finger id
  glm::vec2 position{0.0f};       ///< window pixels, origin top left, y down
  glm::vec2 pressPosition{0.0f};  ///< where it went down, window pixels
  bool held = false;              ///< still pressed at the end of this frame
  bool pressed = false;           ///< went down this frame
  bool released = false;          ///< went up this frame (then leaves the list next frame)
};

/// One text-editing step for the focused text field, in the order typed.
struct TextEdit {
  enum class Kind { Insert, Backspace, Delete, Left, Right, Home, End, Submit };
  Kind kind = Kind::Insert;
  std::string text;  ///< UTF-8, only for Insert
};

struct Input {
  /// Pointer id of the mouse (touch ids are never negative).
  static constexpr int64_t kMousePointerId = -1;
  /// How fast the key/stick tilt moves towards its target, in g per second
  /// (full tilt from rest in 0.25 s).
  static constexpr float kTiltRampPerSecond = 4.0f;
  /// Left-stick travel below this fraction reads as centred.
  static constexpr float kStickDeadZone = 0.15f;

  /// Held now ("Fire1", "viewMode"); unknown names read false.
  static bool getButton(std::string_view name);
  /// Went down this frame.
  static bool getButtonDown(std::string_view name);
  /// Went up this frame.
  static bool getButtonUp(std::string_view name);
  /// Axis value -1..1 ("Jump": 0 or 1); unknown names read 0.
  static float getAxis(std::string_view name);

  static bool getKey(Key key);
  static bool getKeyDown(Key key);

  /// Back key (Escape, Android back) held now.
  static bool backKey();
  /// Back key went down this frame.
  static bool backKeyDown();

  /// Acceleration in g like a phone lying in landscape, screen up: (0, 0, -1) at
  /// rest; x is the tilt the game steers with (+x: tilted to the right).
  static glm::vec3 acceleration();

  /// Touches and the mouse button: held ones, and ones released this frame.
  static const std::vector<Pointer>& pointers();
  /// Mouse wheel notches turned this frame (+ away from the user: scroll up).
  static float mouseWheel();
  /// Text typed this frame, for the focused text field.
  static const std::vector<TextEdit>& textEdits();

  /// Drawable size in pixels (touch positions are scaled to it); the window host
  /// and drawUi() keep it current, tests set it.
  static void setViewportSize(int widthPx, int heightPx);
  static glm::ivec2 viewportSize();

  /// Closes this frame's input; measures the frame length itself (capped 0.1 s).
  static void beginFrame();
  /// Same, with a given frame length in seconds (tests, fixed-step hosts).
  static void beginFrame(float dtSeconds);

  /// Called at the end of every beginFrame(); the UI registers its pointer and
  /// text dispatch here. One listener; a new one replaces the old.
  using FrameListener = void (*)();
  static void setFrameListener(FrameListener listener);

  /// Forces a button held (true) or released (false); nullopt hands it back to the
  /// devices. Edges (down/up this frame) follow at the next beginFrame().
  static void setButtonOverride(std::string_view name, std::optional<bool> held);
  /// Forces an axis value; nullopt hands it back.
  static void setAxisOverride(std::string_view name, std::optional<float> value);
  /// Forces the acceleration reading (autopilot, tests); nullopt hands it back.
  static void setAccelerationOverride(std::optional<glm::vec3> g);
  /// Forgets every device state and override, pointers and text included.
  static void reset();
};

}  // namespace bl
