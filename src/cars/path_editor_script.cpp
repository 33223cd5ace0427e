/*
 * Walks the hierarchy recursively and lists each active descendant, parents before their children;
 * an inactive object hides its whole subtree.
 */
#include "cars/path_editor_script.h"

namespace bl {

namespace {
void collect(const GameObject& node, std::vector<Ref<GameObject>>& out) {
  for (GameObject* c : node.children()) {
    if (!c->activeInHierarchy()) continue;
    out.emplace_back(c);
    collect(*c, out);
  }
}
}  // namespace

void PathEditorScript::collectPathObjects() {
  path_objects.clear();
  collect(gameObject(), path_objects);
}

}  // namespace bl
