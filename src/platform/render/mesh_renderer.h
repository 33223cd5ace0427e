#pragma once
/// MeshRenderer: draws a shared mesh with a shared material at its object's
/// world transform, while the component is live (enabled, object active).
///
/// isStatic marks scenery that never moves after the scene is built: the
/// renderer merges static renderers that share a material into chunked batches
/// (one draw call per visible chunk). Moving a static object after its first
/// drawn frame is not picked up until markStaticDirty().
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bl {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, bool isStatic = false);
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool castShadow = false;  ///< drawn into the shadow map (cars, not the ground)
  bool isStatic = false;    ///< merged into static batches; set before the first frame

  /// World-space bounds of the mesh now.
  Bounds worldBounds() const;
  /// Rebuilds the static batches on the next frame (after moving scenery).
  static void markStaticDirty();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
