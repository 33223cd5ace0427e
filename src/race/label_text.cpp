#include "race/label_text.h"

#include "platform/ui/text.h"

namespace bl {

Text* labelText(const Ref<GameObject>& label) {
  GameObject* o = label.get();
  if (!o) return nullptr;
  if (auto* t = o->getComponent<Text>()) return t;
  return o->getComponentInChildren<Text>(true);
}

void showText(const Ref<GameObject>& label, const std::string& text) {
  // Most frames show what is already there: compare before paying for a copy.
  if (Text* t = labelText(label); t && t->text() != text) t->setText(text);
}

}  // namespace bl
