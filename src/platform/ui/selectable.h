#pragma once
/// Selectable: the part of buttons, toggles and text fields that takes pointers.
///
/// Pointer dispatch (see ui_system.h) calls pointerDown() when a press lands on the
/// element (topmost first), pointerUp() when that pointer lifts, and activate()
/// (a button's click) when it lifts over the same element. A press selects the
/// element (the one selected before hears onDeselect); a press on nothing clears the
/// selection. A non-interactable element hears nothing, still blocks presses, and
/// greys its targetLabel.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui_event.h"

namespace bl {

class Image;
class Text;

class Selectable : public Component {
 public:
  ~Selectable() override;

  bool interactable() const { return interactable_; }
  /// Switching off also ends a press in progress (no click follows).
  void setInteractable(bool on);

  /// The image whose tint becomes normalColor / pressedColor / disabledColor;
  /// often on the same object (empty: no tint).
  Ref<Image> targetGraphic;
  /// The label greyed (disabledLabelColor) while not interactable.
  Ref<Text> targetLabel;
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  glm::vec4 disabledLabelColor{0.55f, 0.55f, 0.55f, 1.0f};

  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<> onSelect;
  UiEvent<> onDeselect;

  /// A press began on this element (no-op while not interactable or not live).
  void pointerDown();
  /// A press on this element ended (no-op unless it was pressed).
  void pointerUp();
  /// Presses still holding this element (two fingers on one button count two).
  int pressCount() const { return pressCount_; }
  bool isPressed() const { return pressCount_ > 0; }

  /// Makes this the selected element (the previous one is deselected).
  void select();
  bool isSelected() const;

  /// What a completed press does: a button clicks, a toggle flips, a text field
  /// takes the keyboard.
  virtual void activate() = 0;

 protected:
  Selectable() = default;
  void onDisable() override;
  /// Recolours targetGraphic and targetLabel from the state.
  void refreshTint();
  /// Hooks for subclasses: selection gained / lost.
  virtual void selected() {}
  virtual void deselected() {}
  /// Ends every press (onPointerUp once) without a click.
  void cancelPress();

 private:
  friend struct Ui;
  friend struct UiSelection;

  bool interactable_ = true;
  int pressCount_ = 0;
  glm::vec4 labelColorWhenEnabled_{1.0f};
  bool labelGreyed_ = false;
};

}  // namespace bl
