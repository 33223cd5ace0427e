/*
 * Keeps the shared renderer registry in step with the component's enabled state, and raises a
 * version counter when a static renderer comes or goes, so the merged batches get rebuilt.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/object.h"
#include "platform/render/render_registry.h"

namespace bl {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat, bool stat)
    : mesh(std::move(m)), material(std::move(mat)), isStatic(stat) {}

MeshRenderer::~MeshRenderer() {
  if (isStatic) ++RenderRegistry::staticVersion;
  RenderRegistry::remove(RenderRegistry::renderers, this);
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return Bounds{};
  // Uses the mesh's stored bounds, so vertex edits count only once those are recalculated.
  return mesh->bounds().transformed(transform().localToWorld());
}

void MeshRenderer::markStaticDirty() { ++RenderRegistry::staticVersion; }

void MeshRenderer::onEnable() {
  RenderRegistry::add(RenderRegistry::renderers, this);
  if (isStatic) ++RenderRegistry::staticVersion;
}

void MeshRenderer::onDisable() {
  RenderRegistry::remove(RenderRegistry::renderers, this);
  if (isStatic) ++RenderRegistry::staticVersion;
}

}  // namespace bl
