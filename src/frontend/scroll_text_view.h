#pragma once
/// ScrollTextView: makes a label a scrolling text view. The mouse wheel, a drag
/// with a finger or the mouse inside it, the up/down arrows (or d-pad) and the
/// view's own up/down buttons (scrollBy) move its lines; the offset stays
/// between the top and the last line.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class Text;

class ScrollTextView : public Behaviour {
 public:
  Ref<Text> label;  ///< the label scrolled (clipToRect is set on it)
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
  bool dragging_ = false;
  float lastDragY_ = 0.0f;
};

}  // namespace bl
