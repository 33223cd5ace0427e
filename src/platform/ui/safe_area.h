#pragma once
/// The safe area: the part of the window the UI is laid out in, inside a
/// phone's notch, rounded corners or gesture bar. It is the one source every
/// layout reads (canvas scale, rects, hit tests, drawing, the layout check).
/// SDL 2 reports no inset on a phone, so the game sets it (`--safe-area`);
/// tests set it to play a notch. Elements marked `UIRect::fullWindow` (the
/// backdrops and shades) still cover the whole window.
#include <glm/glm.hpp>

#include "ui_rect.h"

namespace bl {

/// Window pixels kept free at each edge.
struct SafeAreaInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

namespace safe_area {

void set(const SafeAreaInsets& insets);
const SafeAreaInsets& insets();
/// The window less the insets (window px, origin top left), never narrower or
/// lower than a pixel.
ScreenRect rectIn(glm::vec2 windowPx);

/// Sets the insets for a scope and puts the old ones back (tests).
class Scoped {
 public:
  explicit Scoped(const SafeAreaInsets& insets) : old_(safe_area::insets()) { set(insets); }
  ~Scoped() { set(old_); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  SafeAreaInsets old_;
};

}  // namespace safe_area
}  // namespace bl
