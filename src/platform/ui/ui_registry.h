#pragma once
/// What the UI keeps across frames (internal): live canvases, the selection, the
/// focused text field, and the element each pointer pressed.
#include <cstdint>
#include <map>
#include <vector>

#include "canvas.h"
#include "input_field.h"
#include "platform/core/handle.h"
#include "selectable.h"
#include "ui_rect.h"

namespace bl {

class Image;
class Text;

struct UiRegistry {
  std::vector<Canvas*> canvases;  // live ones; a canvas removes itself on disable
  Ref<Selectable> selected;
  Ref<InputField> focused;
  std::map<int64_t, Ref<Selectable>> pressedBy;  // pointer id -> element it pressed
};
UiRegistry& uiRegistry();

/// One UI element in draw order, laid out for the current window.
struct UiElement {
  GameObject* object = nullptr;
  ScreenRect rect;
  float scale = 1.0f;  // window px per reference px
};
/// Every live element of every live canvas, in draw order (bottom first).
std::vector<UiElement> collectUiElements(glm::vec2 windowPx);

/// Canvases in draw order (ascending sortOrder, then creation).
std::vector<Canvas*> sortedCanvases();

/// Layout of `rect` inside `parent` (window px, y down) at `scale`.
ScreenRect layoutInParent(const UIRect& rect, const ScreenRect& parent, float scale);

}  // namespace bl
