#include "ui_system.h"

#include "image.h"
#include "safe_area.h"
#include "platform/core/object.h"
#include "ui_registry.h"

namespace bl {

UiRegistry& uiRegistry() {
  static UiRegistry registry;
  return registry;
}

namespace {

// An element under `object`'s parent, laid out in `parentRect`, and its subtree.
void collect(GameObject& object, const ScreenRect& parentRect, float scale, std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  // A nested canvas draws on its own, in its own sortOrder.
  if (object.getComponent<Canvas>()) return;
  auto* r = object.getComponent<UIRect>();
  if (!r) return;  // not a UI element: nothing below it is laid out
  ScreenRect rect = layoutInParent(*r, parentRect, scale);
  out.push_back({&object, rect, scale});
  for (GameObject* child : object.children()) collect(*child, rect, scale, out);
}

// The canvas covers the window; what lies directly on it is laid out in the
// safe area, or on the whole window when marked so.
void collectCanvas(const Canvas& canvas, glm::vec2 windowPx, std::vector<UiElement>& out) {
  GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy()) return;
  const ScreenRect window{0.0f, 0.0f, windowPx.x, windowPx.y};
  const ScreenRect safe = safe_area::rectIn(windowPx);
  const float scale = canvas.scaleFactor(windowPx);
  out.push_back({&root, window, scale});
  for (GameObject* child : root.children()) {
    auto* r = child->getComponent<UIRect>();
    collect(*child, r && r->fullWindow ? window : safe, scale, out);
  }
}

// Pointers go first, so this frame's text reaches whichever field has the focus once the presses
// are handled.
void frameDispatch() {
  Ui::dispatchPointers();
  Ui::dispatchText();
}

// A hit on a child, such as an Image inside a button, counts as a hit on the control around it.
Selectable* pressTarget(GameObject* hit) { return hit ? hit->getComponentInParent<Selectable>() : nullptr; }

}  // namespace

std::vector<UiElement> collectUiElements(glm::vec2 windowPx) {
  std::vector<UiElement> out;
  for (Canvas* c : sortedCanvases()) collectCanvas(*c, windowPx, out);
  return out;
}

void Ui::install() { Input::setFrameListener(&frameDispatch); }

GameObject* Ui::hitTest(glm::vec2 windowPx) {
  auto elements = collectUiElements(glm::vec2(Input::viewportSize()));
  // Elements are in draw order, so walking backwards meets the topmost first.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    GameObject* o = it->object;
    // A control stays a finger's size to press however small the window.
    auto* control = o->getComponent<Selectable>();
    // A control 20 pixels wide is tested as 44 wide, reaching 12 further on each side.
    ScreenRect area = control ? it->rect.atLeast(Ui::kMinTouchPx) : it->rect;
    if (!area.contains(windowPx)) continue;
    auto* image = o->getComponent<Image>();
    bool blocks = (image && image->enabled() && image->raycastTarget);
    // An enabled control blocks even without an Image, and also when it is not interactable, so a
    // press on it does not fall through to what lies behind.
    if (control && control->enabled()) blocks = true;
    if (blocks) return o;
  }
  return nullptr;
}

void Ui::dispatchPointers() {
  UiRegistry& reg = uiRegistry();
  for (const Pointer& p : Input::pointers()) {
    // Press is handled before release, so a tap that begins and ends within one frame still
    // clicks.
    if (p.pressed) {
      Selectable* target = pressTarget(hitTest(p.pressPosition));
      if (target && target->interactable() && target->isActiveAndEnabled()) {
        target->select();
        target->pointerDown();
        reg.pressedBy[p.id] = Ref<Selectable>(target);
      } else {
        clearSelection();
      }
    }
    if (p.released) {
      auto found = reg.pressedBy.find(p.id);
      if (found == reg.pressedBy.end()) continue;
      // The entry is copied and erased before any handler runs, because a handler may change the
      // map, for example through reset().
      Ref<Selectable> pressed = found->second;
      reg.pressedBy.erase(found);
      Selectable* s = pressed.get();
      if (!s || s->pressCount() == 0) continue;  // gone, or its press was cancelled
      s->pointerUp();
      // The up handler may have hidden or removed it; click only what still stands.
      if (pressed.alive() && s->interactable() && s->isActiveAndEnabled() &&
          pressTarget(hitTest(p.position)) == s)
        s->activate();
    }
  }
}

void Ui::dispatchText() {
  InputField* field = InputField::focused();
  if (!field) return;
  Ref<InputField> ref(field);
  for (const TextEdit& e : Input::textEdits()) {
    // The previous edit may have destroyed the field or moved the focus, so the handle is tested
    // before the raw pointer is used; the remaining edits are dropped.
    if (!ref.alive() || !field->isFocused()) return;
    field->applyEdit(e);
  }
}

Selectable* Ui::selected() { return uiRegistry().selected.get(); }

void Ui::clearSelection() {
  UiRegistry& reg = uiRegistry();
  // The selection is emptied before the callbacks, so they see selected() as null and a new
  // selection made in one is not wiped afterwards.
  Ref<Selectable> old = reg.selected;
  reg.selected.reset();
  if (Selectable* s = old.get()) {
    s->deselected();
    s->onDeselect.invoke();
  }
}

// Runs no deselect callbacks and leaves the canvas list alone. A pointer still held down has no
// entry afterwards, so its release is ignored.
void Ui::reset() {
  UiRegistry& reg = uiRegistry();
  reg.selected.reset();
  reg.focused.reset();
  reg.pressedBy.clear();
}

}  // namespace bl
