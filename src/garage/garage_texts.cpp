/*
 * Reads and writes the label of a scene object and switches objects on or off, doing nothing when
 * the object is missing.
 */
#include "garage/garage_texts.h"

#include "platform/ui/text.h"

namespace bl::garage {

namespace {
Text* labelOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  if (!o) return nullptr;
  // A Text on the object itself wins over one further down.
  if (Text* t = o->getComponent<Text>()) return t;
  return o->getComponentInChildren<Text>(true);
}
}  // namespace

void setTextOf(const Ref<GameObject>& object, const std::string& text) {
  if (Text* t = labelOf(object)) t->setText(text);
}

// A missing label and an empty one both read as "", so callers can't tell them apart.
std::string textOf(const Ref<GameObject>& object) {
  Text* t = labelOf(object);
  return t ? t->text() : std::string();
}

void setActiveIf(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace bl::garage
