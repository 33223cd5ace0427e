/*
 * Tracks whether the element takes input, how many presses hold it and, through the registry's
 * single shared handle, whether it is selected. Each change of the first two passes through
 * refreshTint(), which works the colours out again from the current state, and a press event fires
 * only after that, so its listeners find the new look in place.
 */
#include "selectable.h"

#include "image.h"
#include "text.h"
#include "ui_registry.h"
#include "ui_system.h"

namespace bl {

Selectable::~Selectable() = default;

void Selectable::setInteractable(bool on) {
  if (on == interactable_) return;
  // Set before cancelPress(), so onPointerUp listeners already see the element as disabled.
  interactable_ = on;
  if (!on) {
    cancelPress();
    if (isSelected()) Ui::clearSelection();
  }
  refreshTint();
}

void Selectable::pointerDown() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  ++pressCount_;
  refreshTint();
  onPointerDown.invoke();
}

void Selectable::pointerUp() {
  // A lift that comes after cancelPress() finds 0 and is ignored, which keeps the count from going
  // negative.
  if (pressCount_ == 0) return;
  --pressCount_;
  refreshTint();
  onPointerUp.invoke();
}

void Selectable::cancelPress() {
  if (pressCount_ == 0) return;
  pressCount_ = 0;
  refreshTint();
  onPointerUp.invoke();
}

void Selectable::select() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  UiRegistry& reg = uiRegistry();
  if (reg.selected.get() == this) return;
  Ui::clearSelection();
  reg.selected = Ref<Selectable>(this);
  selected();
  onSelect.invoke();
}

bool Selectable::isSelected() const { return uiRegistry().selected.get() == this; }

void Selectable::onDisable() {
  cancelPress();
  if (isSelected()) Ui::clearSelection();
}

void Selectable::refreshTint() {
  if (Image* g = targetGraphic.get())
    g->tint = !interactable_ ? disabledColor : (pressCount_ > 0 ? pressedColor : normalColor);
  Text* label = targetLabel.get();
  if (!label) return;
  // The flag lets the colour be saved once; a second refresh while disabled would save the grey as
  // the enabled colour.
  if (!interactable_ && !labelGreyed_) {
    labelColorWhenEnabled_ = label->color;
    label->color = disabledLabelColor;
    labelGreyed_ = true;
  } else if (interactable_ && labelGreyed_) {
    label->color = labelColorWhenEnabled_;
    labelGreyed_ = false;
  }
}

}  // namespace bl
