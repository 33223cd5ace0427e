#include "terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "route_index.h"
#include "water.h"

namespace bl {

namespace {

float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Land within this of the rails (ground plane, metres) levels off beneath them.
constexpr float kRailBlendInner = 6.0f, kRailBlendOuter = 40.0f;
// Metres over which a shore rises from the river bed to the land around it.
constexpr float kShoreWidth = 28.0f;

// Rolling hills: a few crossed waves, cheap and free of repeats at this scale.
float hills(float x, float z, float amplitude) {
  return amplitude * (0.45f * std::sin(x / 97.0f + 1.3f) * std::sin(z / 83.0f + 0.4f) +
                      0.30f * std::sin(x / 41.0f + z / 57.0f) + 0.25f * std::sin(z / 29.0f - x / 67.0f + 2.0f));
}

}  // namespace

Terrain::Terrain(const GroundData& data, const RoadGeometry& road, const std::vector<glm::vec3>& trainRoute)
    : cell_(data.terrainCell) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const RoadSection& s : road.sections()) {
    lo = glm::min(lo, glm::vec2(s.centre.x, s.centre.z));
    hi = glm::max(hi, glm::vec2(s.centre.x, s.centre.z));
  }
  for (glm::vec3 p : trainRoute) {
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  }
  if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
  lo -= glm::vec2(data.terrainMargin);
  hi += glm::vec2(data.terrainMargin);
  cols_ = std::max(1, int(std::ceil((hi.x - lo.x) / cell_)));
  rows_ = std::max(1, int(std::ceil((hi.y - lo.y) / cell_)));
  min_ = lo;

  // The road as a coarse polyline of surface heights: lowest edge of each section,
  // so banked roads stay above the land on both sides.
  std::vector<glm::vec3> roadLine;
  float edge = 0.0f;
  for (size_t i = 0; i < road.sections().size(); i += 2) {
    const RoadSection& s = road.sections()[i];
    float drop = (s.halfWidth + data.kerbWidth + data.vergeWidth) * std::fabs(s.right.y);
    roadLine.push_back({s.centre.x, s.centre.y - drop, s.centre.z});
    edge = std::max(edge, s.halfWidth + data.kerbWidth + data.vergeWidth);
  }
  std::vector<glm::vec3> trainLine;
  for (size_t i = 0; i < trainRoute.size(); i += 4) trainLine.push_back(trainRoute[i]);

  RouteIndex roadIndex(roadLine), trainIndex(trainLine);

  heights_.assign(size_t(cols_ + 1) * size_t(rows_ + 1), 0.0f);
  underRoad_.assign(heights_.size(), false);
  // Inside this, a grid triangle is covered by road: the margin takes the chord
  // of a triangle edge across a curve and the coarse road polyline.
  constexpr float kCoverMargin = 1.5f;
  for (int r = 0; r <= rows_; ++r)
    for (int c = 0; c <= cols_; ++c) {
      glm::vec2 p = min_ + glm::vec2(float(c), float(r)) * cell_;
      auto [dRoad, roadH] = roadIndex.nearest(p);
      float h = roadH * 0.7f + hills(p.x, p.y, data.hillHeight) + std::max(0.0f, dRoad - 90.0f) * 0.15f;
      if (!trainLine.empty()) {
        // Past the blend's outer edge the rails change nothing, so only nearer land needs the exact answer.
        auto [dTrain, railH] = trainIndex.nearest(p, kRailBlendOuter);
        if (dTrain < kRailBlendOuter)
          h = glm::mix(railH - data.trainHeight, h, smoothstep(kRailBlendInner, kRailBlendOuter, dTrain));
      }
      // One whole cell of level land beside the verge, so a grid triangle that
      // straddles the road edge cannot rise through the road.
      float beyond = dRoad - edge;
      h = glm::mix(roadH - 0.45f, h, smoothstep(cell_ * 1.2f, cell_ * 1.2f + data.roadBlend, beyond));
      if (!data.water.empty()) {
        // Rivers and lakes sink the land below the water level, with sloping shores;
        // where one passes under the road the road runs on a bridge.
        auto [dWater, half] = nearestWater(data, p);
        float bed = data.waterLevel - 2.5f;
        h = std::min(h, glm::mix(bed, h, smoothstep(half, half + kShoreWidth, dWater)));
      }
      heights_[size_t(r) * size_t(cols_ + 1) + size_t(c)] = h;
      underRoad_[size_t(r) * size_t(cols_ + 1) + size_t(c)] = beyond < -kCoverMargin;
    }
}

glm::vec3 Terrain::vertex(int col, int row) const {
  return {min_.x + float(col) * cell_, vertexHeight(col, row), min_.y + float(row) * cell_};
}

float Terrain::heightAt(float x, float z) const {
  float fx = std::clamp((x - min_.x) / cell_, 0.0f, float(cols_));
  float fz = std::clamp((z - min_.y) / cell_, 0.0f, float(rows_));
  int c = std::min(int(fx), cols_ - 1), r = std::min(int(fz), rows_ - 1);
  float u = fx - float(c), v = fz - float(r);
  // Same split as the mesh: triangles (c,r)-(c,r+1)-(c+1,r+1) and (c,r)-(c+1,r+1)-(c+1,r).
  float h00 = vertexHeight(c, r), h10 = vertexHeight(c + 1, r), h01 = vertexHeight(c, r + 1),
        h11 = vertexHeight(c + 1, r + 1);
  if (v >= u) return h00 + (h11 - h01) * u + (h01 - h00) * v;
  return h00 + (h10 - h00) * u + (h11 - h10) * v;
}

std::shared_ptr<Mesh> Terrain::buildMesh(const GroundLook& look) const {
  MeshBuilder b;
  auto shade = [&](glm::vec3 a, glm::vec3 bb, glm::vec3 c) {
    glm::vec3 n = glm::normalize(glm::cross(bb - a, c - a));
    float slope = 1.0f - std::fabs(n.y);  // 0 flat .. 1 vertical
    glm::vec3 col = glm::mix(look.land, look.landShade, std::clamp(slope * 3.0f, 0.0f, 1.0f));
    if (look.patchAmount > 0.0f) {
      // Patches (leaf litter, flowers, darker sand) where a slow wave is high.
      glm::vec3 m = (a + bb + c) / 3.0f;
      float wave = std::sin(m.x / 31.0f + 0.7f) * std::sin(m.z / 37.0f) + 0.35f * std::sin((m.x + m.z) / 11.0f);
      col = glm::mix(col, look.landPatch, look.patchAmount * smoothstep(0.15f, 0.6f, wave));
    }
    if (slope > 0.35f) col = glm::mix(col, look.rock, std::clamp((slope - 0.35f) * 4.0f, 0.0f, 1.0f));
    // A faint checker of tone breaks up the big white faces.
    float tone = 1.0f - 0.03f * float((int(a.x / cell_) + int(a.z / cell_)) & 1);
    return glm::vec4(col * tone, 1.0f);
  };
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      glm::vec3 p00 = vertex(c, r), p10 = vertex(c + 1, r), p01 = vertex(c, r + 1), p11 = vertex(c + 1, r + 1);
      b.addTriangle(p00, p01, p11, shade(p00, p01, p11));
      b.addTriangle(p00, p11, p10, shade(p00, p11, p10));
    }
  return b.build();
}

void Terrain::colliderTriangles(std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices) const {
  uint32_t base = uint32_t(positions.size());
  for (int r = 0; r <= rows_; ++r)
    for (int c = 0; c <= cols_; ++c) positions.push_back(vertex(c, r));
  auto at = [&](int c, int r) { return base + uint32_t(r * (cols_ + 1) + c); };
  auto covered = [&](int c, int r) { return bool(underRoad_[size_t(r) * size_t(cols_ + 1) + size_t(c)]); };
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      bool diagonal = covered(c, r) && covered(c + 1, r + 1);
      if (!(diagonal && covered(c, r + 1)))
        indices.insert(indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r + 1)});
      if (!(diagonal && covered(c + 1, r)))
        indices.insert(indices.end(), {at(c, r), at(c + 1, r + 1), at(c + 1, r)});
    }
}

}  // namespace bl
