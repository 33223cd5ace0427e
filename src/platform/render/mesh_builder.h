#pragma once
/// MeshBuilder: helpers for flat-shaded, vertex-coloured low-poly meshes, so car
/// bodies, trees and tracks are built in code.
///
///   MeshBuilder b;
///   b.addBox({0, 0.5f, 0}, {2, 1, 4}, {0.8f, 0.1f, 0.1f, 1});
///   b.addCylinder({1, 0.3f, 1.3f}, {0.3f, 0, 0}, 0.35f, 10, dark);
///   std::shared_ptr<Mesh> body = b.build();
///
/// Every face gets its own vertices with the face normal (flat shading).
/// Triangles wind clockwise seen from the front (left-handed frame), but the
/// renderer draws both sides, so winding only decides the normal's direction.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "mesh.h"

namespace bl {

class MeshBuilder {
 public:
  MeshBuilder() = default;

  /// One triangle; its normal points to the side from which a, b, c run clockwise
  /// (in this left-handed frame), i.e. normalize(cross(b - a, c - a)).
  MeshBuilder& addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
  /// Quad a-b-c-d (two triangles a,b,c and a,c,d); one face normal.
  MeshBuilder& addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
  /// Box of full size `size` (metres) centred at `center`, turned by `rotation`.
  MeshBuilder& addBox(glm::vec3 center, glm::vec3 size, glm::vec4 color,
                      glm::quat rotation = glm::quat(1, 0, 0, 0));
  /// Cylinder from `base` to base + axis (axis length = height), `segments` sides
  /// (at least 3), capped at both ends.
  MeshBuilder& addCylinder(glm::vec3 base, glm::vec3 axis, float radius, int segments, glm::vec4 color);
  /// Cone from a disc at `base` to the tip at base + axis; `segments` sides.
  MeshBuilder& addCone(glm::vec3 base, glm::vec3 axis, float radius, int segments, glm::vec4 color);
  /// Low-poly UV sphere: `rings` bands (>= 2) of `segments` faces (>= 3).
  MeshBuilder& addSphere(glm::vec3 center, float radius, glm::vec4 color, int rings = 4, int segments = 8);
  /// Appends another mesh, transformed by `m` (normals by its inverse transpose).
  MeshBuilder& append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f));
  /// Transforms everything added so far.
  MeshBuilder& transform(const glm::mat4& m);
  /// Multiplies the colours of everything added so far (tints a whole part).
  MeshBuilder& tint(glm::vec4 factor);

  int triangleCount() const { return mesh_.triangleCount(); }
  /// Current contents (bounds not yet computed).
  const Mesh& peek() const { return mesh_; }
  /// The finished mesh (bounds computed); the builder is emptied.
  std::shared_ptr<Mesh> build();

 private:
  void addFlatPolygonFan(const glm::vec3* pts, int n, glm::vec4 color);
  Mesh mesh_;
};

}  // namespace bl
