/*
 * Keeps one shared set of insets and works the usable rectangle out from it afresh at each query.
 */
#include "safe_area.h"

#include <algorithm>

namespace bl::safe_area {

namespace {
SafeAreaInsets g_insets;
}

void set(const SafeAreaInsets& insets) { g_insets = insets; }
const SafeAreaInsets& insets() { return g_insets; }

ScreenRect rectIn(glm::vec2 windowPx) {
  const SafeAreaInsets& in = g_insets;
  ScreenRect r;
  // In a 100 px wide window with 60 px insets on both sides, x is 60 and width rises from -20 to
  // 1.
  r.x = std::min(in.left, std::max(windowPx.x - 1.0f, 0.0f));
  r.y = std::min(in.top, std::max(windowPx.y - 1.0f, 0.0f));
  r.width = std::max(windowPx.x - in.left - in.right, 1.0f);
  r.height = std::max(windowPx.y - in.top - in.bottom, 1.0f);
  return r;
}

}  // namespace bl::safe_area
