#pragma once
/// ScrollTextView: makes a label a scrolling text view. The mouse wheel, a drag
/// with a finger or the mouse inside it, the up/down arrows (or d-pad) and the
/// view's own up/down buttons (scrollBy) move its lines; the offset stays
/// between the top and the last line. The up/down buttons show only while
/// the text is longer than the view (there is something to scroll).
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class Text;

class ScrollTextView : public Behaviour {
 public:
  Ref<Text> label;  ///< the label scrolled (clipToRect is set on it)
  Ref<GameObject> upButton, downButton;  ///< shown only while the text overflows; may be empty
  /// Reference px one wheel notch or arrow press moves.
  float step = 84.0f;

  /// Moves the lines up by `referencePx` (negative: down), kept in range.
  void scrollBy(float referencePx);
  /// Back to the first line (a new text arrived).
  void toTop();
  /// The largest offset: the text's height less the view's.
  float maxOffset() const;

 protected:
  void start() override;
  void update() override;

 private:
  void showButtonsIfTheTextOverflows();
  bool dragging_ = false;
  float lastDragY_ = 0.0f;
  // What the buttons were last decided for: laying a long page out every
  // frame would cost more than the whole menu.
  size_t shownForTextBytes_ = SIZE_MAX;
  glm::ivec2 shownForViewport_{-1, -1};
};

}  // namespace bl
