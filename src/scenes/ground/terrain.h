#pragma once
/// Terrain: the snow-covered land of a ground as a height grid. Near the road
/// the land lies just under the road surface (so it never pokes through), under
/// the train's viaduct it is level, and further out it rolls into hills that
/// rise towards the edge of the world.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "ground_data.h"
#include "road_geometry.h"

namespace bl {

class Mesh;

class Terrain {
 public:
  /// Builds the height grid around the road. `trainRoute` may be empty.
  Terrain(const GroundData& data, const RoadGeometry& road, const std::vector<glm::vec3>& trainRoute);

  /// Land height at (x, z), metres; outside the grid the nearest edge height.
  float heightAt(float x, float z) const;
  /// Grid corners (x, z) and cell size, metres.
  glm::vec2 minCorner() const { return min_; }
  glm::vec2 maxCorner() const { return min_ + glm::vec2(float(cols_), float(rows_)) * cell_; }
  float cellSize() const { return cell_; }
  /// The flat-shaded mesh, white snow shaded blue-grey on slopes, rock on steep ones.
  std::shared_ptr<Mesh> buildMesh(const GroundLook& look) const;
  /// Triangles for the static collider (positions, three indices a triangle).
  /// Triangles lying wholly under the drivable strip are left out: the road's
  /// own collider covers them, so nothing can reach them.
  void colliderTriangles(std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices) const;

 private:
  float vertexHeight(int col, int row) const { return heights_[size_t(row) * size_t(cols_ + 1) + size_t(col)]; }
  glm::vec3 vertex(int col, int row) const;
  glm::vec2 min_{0.0f};
  float cell_ = 10.0f;
  int cols_ = 0, rows_ = 0;
  std::vector<float> heights_;
  std::vector<bool> underRoad_;  // per vertex: well inside the drivable strip
};

}  // namespace bl
