/*
 * Hooks the button's select and deselect events once and recolours the label on each. The label is
 * looked up at every event, so a replaced label needs no new hook.
 */
#include "frontend/button_text_color_change_script.h"

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bl {

void ButtonTextColorChangeScript::onEnable() {
  Behaviour::onEnable();
  // Enabling can happen many times, and hooking each time would pile up handlers. Without a
  // Selectable the flag stays false, so the next enabling tries again.
  if (hooked_) return;
  auto* selectable = gameObject().getComponent<Selectable>();
  if (!selectable) return;
  hooked_ = true;
  // The handlers keep a handle instead of `this`, so an event that comes after the script is gone
  // does nothing.
  Ref<ButtonTextColorChangeScript> self(*this);
  selectable->onSelect += [self] {
    if (auto* s = self.get()) s->OnSelect();
  };
  selectable->onDeselect += [self] {
    if (auto* s = self.get()) s->OnDeselect();
  };
}

Text* ButtonTextColorChangeScript::label() const {
  if (auto* t = gameObject().getComponent<Text>()) return t;
  return gameObject().getComponentInChildren<Text>();
}

void ButtonTextColorChangeScript::OnSelect() {
  if (Text* t = label()) t->color = {0.0f, 0.0f, 0.0f, 1.0f};
}

void ButtonTextColorChangeScript::OnDeselect() {
  if (Text* t = label()) t->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace bl
