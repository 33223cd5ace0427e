#include "frontend/menu_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace bl {

namespace {

glm::vec2 centerOf(const Selectable& s) {
  auto* rect = s.gameObject().getComponent<UIRect>();
  return rect ? rect->screenRect().center() : glm::vec2(0.0f);
}

bool isUnder(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Usable means a press at its centre would reach it: live, interactable, and not
// covered by a panel or another element drawn over it.
bool usable(const Selectable& s) {
  if (!s.isActiveAndEnabled() || !s.interactable()) return false;
  auto* rect = s.gameObject().getComponent<UIRect>();
  if (!rect) return false;
  ScreenRect r = rect->screenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  GameObject* top = Ui::hitTest(r.center());
  return top && isUnder(top, &s.gameObject());
}

}  // namespace

std::vector<Selectable*> MenuNavigation::candidates() const {
  std::vector<Selectable*> out;
  GameObject* root = scope.get();
  if (scope && !root) return out;  // the scope object is gone
  if (root && !root->activeInHierarchy()) return out;
  for (GameObject* o : gameObject().engine().allObjects()) {
    if (root && !isUnder(o, root)) continue;
    auto* s = o->getComponent<Selectable>();
    if (s && usable(*s)) out.push_back(s);
  }
  std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
    glm::vec2 pa = centerOf(*a), pb = centerOf(*b);
    // Rows closer than a few pixels count as one row.
    if (std::abs(pa.y - pb.y) > 8.0f) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return out;
}

Selectable* MenuNavigation::move(float dx, float dy) {
  std::vector<Selectable*> all = candidates();
  if (all.empty()) return nullptr;
  Selectable* current = Ui::selected();
  if (!current || std::find(all.begin(), all.end(), current) == all.end()) {
    all.front()->select();
    return all.front();
  }
  glm::vec2 from = centerOf(*current);
  glm::vec2 dir = glm::normalize(glm::vec2(dx, dy));
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : all) {
    if (s == current) continue;
    glm::vec2 d = centerOf(*s) - from;
    float along = glm::dot(d, dir);
    if (along <= 1.0f) continue;
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over a nearer element far off to the side.
    float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) best->select();
  return best;
}

Selectable* MenuNavigation::step(int direction) {
  std::vector<Selectable*> all = candidates();
  if (all.empty()) return nullptr;
  auto at = std::find(all.begin(), all.end(), Ui::selected());
  int n = static_cast<int>(all.size());
  int i = at == all.end() ? (direction > 0 ? 0 : n - 1)
                          : ((static_cast<int>(at - all.begin()) + direction) % n + n) % n;
  all[static_cast<size_t>(i)]->select();
  return all[static_cast<size_t>(i)];
}

void MenuNavigation::submit() {
  Selectable* s = Ui::selected();
  std::vector<Selectable*> all = candidates();
  if (!s || std::find(all.begin(), all.end(), s) == all.end()) return;
  s->activate();
}

void MenuNavigation::update() {
  // The text field has the keyboard; the frame its Return ends the editing is
  // still its own, or that Return would focus it again.
  bool typing = InputField::focused() != nullptr;
  bool wasTyping = typingLastFrame_;
  typingLastFrame_ = typing;
  if (typing || wasTyping) return;
  if (Input::getButtonDown("MenuUp"))
    move(0, -1);
  else if (Input::getButtonDown("MenuDown"))
    move(0, 1);
  else if (Input::getButtonDown("MenuLeft"))
    move(-1, 0);
  else if (Input::getButtonDown("MenuRight"))
    move(1, 0);
  else if (Input::getKeyDown(Key::Tab))
    step(Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift) ? -1 : 1);
  else if (Input::getButtonDown("Submit"))
    submit();
}

}  // namespace bl
