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
  /// Static scenery: drawn while the camera is at least `drawFrom` and less
  /// than `drawTo` metres from the batch cell (ground plane) its triangles lie
  /// in. A detailed near version and a simpler far one of the same scenery
  /// are two renderers whose bands touch; each cell then switches from one
  /// to the other as a whole, in one draw.
  float drawFrom = 0.0f, drawTo = kAnyDistance;
  static constexpr float kAnyDistance = 1e30f;
  /// Moving objects: a simpler mesh of the same outline (a car's wheels), drawn
  /// instead of `mesh` while the camera is at least `farFrom` metres from the
  /// object's bounds, and always in the shadow map, where only the outline shows.
  std::shared_ptr<Mesh> farMesh;
  float farFrom = kAnyDistance;
  /// The mesh to draw from `distance` metres away.
  const std::shared_ptr<Mesh>& meshAt(float distance) const {
    return farMesh && distance >= farFrom ? farMesh : mesh;
  }
  /// The mesh the shadow map draws.
  const std::shared_ptr<Mesh>& shadowMesh() const { return farMesh ? farMesh : mesh; }

  /// World-space bounds of the mesh now.
  Bounds worldBounds() const;
  /// Rebuilds the static batches on the next frame (after moving scenery).
  static void markStaticDirty();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
