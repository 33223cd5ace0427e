#pragma once
/// Short builders for UI trees, so scene code reads as a layout.
///
///   GameObject& hud = makeCanvas("HUD");
///   Button& brake = makeButton(hud, "BrakeButton", UiLayout::corner({0, 0}, {40, 40}, {160, 160}),
///                              "", icons::Brake);
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "button.h"
#include "canvas.h"
#include "image.h"
#include "input_field.h"
#include "platform/core/object.h"
#include "text.h"
#include "toggle.h"
#include "ui_rect.h"

namespace bl {

/// How to place a UIRect, in reference pixels (see ui_rect.h).
struct UiLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};  ///< anchoredPosition
  glm::vec2 size{100.0f};
  bool fullWindow = false;  ///< UIRect::fullWindow

  /// Pinned to one point of the parent (e.g. {1,1} top right), offset inwards by
  /// `inset` (positive moves towards the parent's centre), of this size.
  static UiLayout corner(glm::vec2 anchor, glm::vec2 inset, glm::vec2 size);
  /// Centred at an offset from the parent's centre (y up).
  static UiLayout centered(glm::vec2 offset, glm::vec2 size);
  /// Over the whole parent with insets (left, bottom, right, top).
  static UiLayout fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
  /// The same, directly on a canvas, over the whole window and not just its
  /// safe area: a backdrop or a shade that must cover a notch's strip too.
  static UiLayout wholeWindow(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void applyTo(UIRect& rect) const;
};

/// A root object with a Canvas and a full-window UIRect.
GameObject& makeCanvas(const std::string& name, int sortOrder = 0, CanvasScale scale = CanvasScale::Min);
/// An object with a UIRect under parent.
GameObject& makeUiObject(GameObject& parent, const std::string& name, const UiLayout& layout);
/// A panel: a rounded Image.
Image& makePanel(GameObject& parent, const std::string& name, const UiLayout& layout, glm::vec4 color,
                 float cornerRadius = 16.0f);
/// A label (raycast-free); its text is recorded like every setText.
Text& makeLabel(GameObject& parent, const std::string& name, const UiLayout& layout, const std::string& text,
                float fontSize = 32.0f, glm::vec4 color = glm::vec4(1.0f), HAlign align = HAlign::Center);
/// A button with a rounded background, an optional icon and an optional label
/// child named name + "Text" (the button's targetLabel).
Button& makeButton(GameObject& parent, const std::string& name, const UiLayout& layout,
                   const std::string& label, std::string_view icon = {},
                   glm::vec4 color = glm::vec4(0.12f, 0.14f, 0.2f, 0.8f));
/// A toggle: a box with a check mark and a label to its right.
Toggle& makeToggle(GameObject& parent, const std::string& name, const UiLayout& layout,
                   const std::string& label, bool isOn);
/// A text field with a placeholder.
InputField& makeInputField(GameObject& parent, const std::string& name, const UiLayout& layout,
                           const std::string& placeholder, bool multiLine = false);

}  // namespace bl
