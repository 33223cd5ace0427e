#pragma once
/// The UI's frame work: pointer dispatch, keyboard dispatch and drawing.
///
/// Order (see docs/ui.md, "Event order"): Input::beginFrame() ends by dispatching this frame's
/// pointers and text edits to the UI (so handlers run before the engine frame);
/// the window host then runs the engine frame, draws the 3D scene and calls
/// drawUi(), which lays out and draws every live canvas in sortOrder, each in
/// tree order (parents under children, earlier siblings under later ones).
#include <glm/glm.hpp>

#include "platform/input/input.h"

namespace bl {

class GameObject;
class Selectable;
class Text;

/// Draws every live canvas over the current framebuffer (needs a current GLES 3
/// context); also records the size for layout and pointer dispatch.
void drawUi(int widthPx, int heightPx);

struct Ui {
  /// Smallest side of a control's pressable area, window pixels (a fingertip);
  /// a control drawn smaller is pressable that far around its centre.
  static constexpr float kMinTouchPx = 44.0f;
  /// Hooks the dispatch into Input::beginFrame() (canvases do this themselves).
  static void install();
  /// Sends this frame's pointers (Input::pointers()) to the UI elements.
  static void dispatchPointers();
  /// Sends this frame's text edits to the focused text field.
  static void dispatchText();
  /// The topmost object that takes a press at this window point (an Image with
  /// raycastTarget or a Selectable, the latter over at least kMinTouchPx), or nullptr.
  static GameObject* hitTest(glm::vec2 windowPx);
  /// The selected element (last pressed), or nullptr.
  static Selectable* selected();
  static void clearSelection();
  /// Height in reference px of a label's lines laid out in its rect at the
  /// current viewport (what a text view scrolls through); 0 without a font.
  static float textHeight(const Text& label);
  /// Frees GL objects (the window host calls it before destroying the context).
  static void releaseGraphics();
  /// Forgets presses and selection (tests, scene changes).
  static void reset();
};

}  // namespace bl
