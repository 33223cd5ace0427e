#pragma once
/// Sun shadows of a ground's static scenery, baked into the vertex colours of
/// the land and road under it at build, so no frame pays for them (only the
/// cars and the train cast live shadows).
///
/// The casters are drawn into a depth grid seen from the sun (metres along
/// the light from a plane across it); a point of the ground is in shade when
/// a caster lies nearer the sun in its cell. Render only: nothing here draws
/// a random number or touches a collider.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "ground_data.h"

namespace bl {

class Mesh;
class Terrain;

/// Height of the ground at (x, z) near a point at height y (a receiver's
/// vertex): the land's own height, or y itself for the road's smooth surface.
using GroundHeight = std::function<float(float x, float z, float y)>;

class SunShadowGrid {
 public:
  /// For light travelling along `sunDir`, over the box from `lo` to `hi`
  /// (world metres) that holds every caster and receiver.
  SunShadowGrid(glm::vec3 sunDir, glm::vec3 lo, glm::vec3 hi);

  /// Draws the triangles of a world-space mesh into the grid.
  void addCaster(const Mesh& mesh);
  /// True when a caster lies between `p` and the sun.
  bool shaded(glm::vec3 p) const;
  /// Share of the ground within `radius` metres (x, z) of `p` that lies in
  /// shade, looked at in (2 half + 1)^2 points; `groundAt` gives the ground's
  /// height round it.
  float shadeAround(glm::vec3 p, float radius, int half, const GroundHeight& groundAt) const;

  glm::vec3 sunDir() const { return dir_; }
  float cellSize() const { return cell_; }

 private:
  glm::vec3 toLight(glm::vec3 p) const { return {glm::dot(p, u_), glm::dot(p, v_), glm::dot(p, dir_)}; }
  glm::vec3 dir_, u_, v_;
  glm::vec2 min_{0.0f};
  float cell_ = 1.0f;
  int cols_ = 0, rows_ = 0;
  std::vector<float> nearest_;  // per cell: least depth along the light of any caster
};

/// Darkens each vertex of a world-space `receiver` by the shade around it
/// (shadeAround's `radius` and `half`): fully shaded, it loses most of the
/// sun's light of `look`, as under a live shadow.
void bakeShade(Mesh& receiver, const SunShadowGrid& grid, const GroundLook& look, float radius, int half,
               const GroundHeight& groundAt);

/// Bakes the shadows of `casters` (world-space scenery meshes) for light
/// along `sunDir` into the land's mesh and the road's meshes (surface,
/// lines, marks).
void bakeSceneryShadows(const GroundLook& look, glm::vec3 sunDir, const Terrain& terrain,
                        const std::vector<std::shared_ptr<Mesh>>& casters, Mesh& land,
                        const std::vector<Mesh*>& roadParts);

}  // namespace bl
