#include "baked_shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/render/mesh.h"
#include "terrain.h"

namespace bl {

namespace {
constexpr float kEmpty = std::numeric_limits<float>::infinity();
// A caster must lie this much nearer the sun than the ground to shade it:
// trunks and posts start a little under the land they stand on.
constexpr float kBias = 0.35f;
// The grid's cells are no finer than this, and it holds at most about this
// many: a metre shows a trunk's shadow, and the grid stays a few megabytes.
constexpr float kFinestCell = 1.0f;
constexpr float kMostCells = 1.0e6f;
// Degrees above the horizon the baked shadows fall from at the lowest.
constexpr float kLowestSun = 35.0f;
// Share of the sun's light a shadow takes away: a little of it stays, as the
// sky's light would brighten a shadow under a low-poly tree.
constexpr float kShadeStrength = 0.8f;
}  // namespace

SunShadowGrid::SunShadowGrid(glm::vec3 sunDir, glm::vec3 lo, glm::vec3 hi) {
  dir_ = glm::normalize(sunDir);
  glm::vec3 up = std::fabs(dir_.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  u_ = glm::normalize(glm::cross(up, dir_));
  v_ = glm::cross(dir_, u_);
  glm::vec2 a(kEmpty), b(-kEmpty);
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    glm::vec3 l = toLight(corner);
    a = glm::min(a, glm::vec2(l));
    b = glm::max(b, glm::vec2(l));
  }
  glm::vec2 size = glm::max(b - a, glm::vec2(1.0f));
  cell_ = std::max(kFinestCell, std::sqrt(size.x * size.y / kMostCells));
  min_ = a;
  cols_ = int(std::ceil(size.x / cell_)) + 1;
  rows_ = int(std::ceil(size.y / cell_)) + 1;
  nearest_.assign(size_t(cols_) * size_t(rows_), kEmpty);
}

void SunShadowGrid::addCaster(const Mesh& mesh) {
  const auto& p = mesh.positions;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    glm::vec3 l[3];
    for (int k = 0; k < 3; ++k) {
      glm::vec3 q = toLight(p[mesh.indices[t + size_t(k)]]);
      l[k] = {(q.x - min_.x) / cell_, (q.y - min_.y) / cell_, q.z};
    }
    // Every cell whose centre the triangle covers, plus those its corners lie
    // in, so a face seen edge-on from the sun (a thin trunk) still shades.
    for (const glm::vec3& c : l) {
      int x = int(c.x), y = int(c.y);
      if (x < 0 || y < 0 || x >= cols_ || y >= rows_) continue;
      float& n = nearest_[size_t(y) * size_t(cols_) + size_t(x)];
      n = std::min(n, c.z);
    }
    float area = (l[1].x - l[0].x) * (l[2].y - l[0].y) - (l[2].x - l[0].x) * (l[1].y - l[0].y);
    if (std::fabs(area) < 1e-6f) continue;
    int x0 = std::max(0, int(std::floor(std::min({l[0].x, l[1].x, l[2].x}))));
    int x1 = std::min(cols_ - 1, int(std::ceil(std::max({l[0].x, l[1].x, l[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({l[0].y, l[1].y, l[2].y}))));
    int y1 = std::min(rows_ - 1, int(std::ceil(std::max({l[0].y, l[1].y, l[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float w0 = ((l[1].x - px) * (l[2].y - py) - (l[2].x - px) * (l[1].y - py)) / area;
        float w1 = ((l[2].x - px) * (l[0].y - py) - (l[0].x - px) * (l[2].y - py)) / area;
        float w2 = 1.0f - w0 - w1;
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        float& n = nearest_[size_t(y) * size_t(cols_) + size_t(x)];
        n = std::min(n, w0 * l[0].z + w1 * l[1].z + w2 * l[2].z);
      }
  }
}

bool SunShadowGrid::shaded(glm::vec3 p) const {
  glm::vec3 l = toLight(p);
  int x = int(std::floor((l.x - min_.x) / cell_)), y = int(std::floor((l.y - min_.y) / cell_));
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return false;
  return nearest_[size_t(y) * size_t(cols_) + size_t(x)] < l.z - kBias;
}

float SunShadowGrid::shadeAround(glm::vec3 p, float radius, int half, const GroundHeight& groundAt) const {
  int hits = 0, samples = 0;
  for (int i = -half; i <= half; ++i)
    for (int j = -half; j <= half; ++j) {
      float x = p.x + radius * float(i) / float(half), z = p.z + radius * float(j) / float(half);
      float y = (i == 0 && j == 0) ? p.y : groundAt(x, z, p.y);
      hits += shaded({x, y, z});
      ++samples;
    }
  return float(hits) / float(samples);
}

void bakeShade(Mesh& receiver, const SunShadowGrid& grid, const GroundLook& look, float radius, int half,
               const GroundHeight& groundAt) {
  glm::vec3 toSun = -grid.sunDir(), sun = look.sunColor * look.sunIntensity;
  // Flat-shaded faces repeat each corner: the land's six times.
  std::unordered_map<uint64_t, float> shadeAt;
  auto key = [](glm::vec3 p) {
    auto q = [](float f) { return uint64_t(uint32_t(int32_t(std::lround(f * 64.0f))) & 0x1fffffu); };
    return q(p.x) | q(p.y) << 21 | q(p.z) << 42;
  };
  for (size_t i = 0; i < receiver.positions.size() && i < receiver.colors.size(); ++i) {
    glm::vec3 n = i < receiver.normals.size() ? receiver.normals[i] : glm::vec3(0, 1, 0);
    if (n.y < 0.0f) n = -n;  // both faces are drawn; the land is seen from above
    float facing = std::max(glm::dot(n, toSun), 0.0f);
    if (facing <= 0.0f) continue;  // turned from the sun: in its own shade already
    auto [at, fresh] = shadeAt.emplace(key(receiver.positions[i]), 0.0f);
    if (fresh) at->second = grid.shadeAround(receiver.positions[i], radius, half, groundAt);
    float shade = at->second;
    if (shade <= 0.0f) continue;
    // In full shade only the ambient light is left, as the lit shader has it.
    glm::vec3 ambient = glm::mix(look.ambientGround, look.ambientSky, n.y * 0.5f + 0.5f);
    glm::vec3 keep = ambient / glm::max(ambient + sun * facing, glm::vec3(1e-4f));
    glm::vec4& c = receiver.colors[i];
    c = glm::vec4(glm::vec3(c) * glm::mix(glm::vec3(1.0f), keep, shade * kShadeStrength), c.a);
  }
}

void bakeSceneryShadows(const GroundLook& look, glm::vec3 sunDir, const Terrain& terrain,
                        const std::vector<std::shared_ptr<Mesh>>& casters, Mesh& land,
                        const std::vector<Mesh*>& roadParts) {
  if (sunDir.y >= -0.01f) return;  // no sun above the horizon, no shadows
  // A low sun's shadows run five times a tree's height and would cover half
  // the ground in gloom: baked ones fall from no lower than kLowestSun, in
  // the sun's own heading, and darken as far as kShadeStrength of the way.
  glm::vec3 flat = glm::normalize(glm::vec3(sunDir.x, 0.0f, sunDir.z) + glm::vec3(1e-6f, 0, 0));
  float elevation = std::max(std::asin(std::min(-glm::normalize(sunDir).y, 1.0f)), glm::radians(kLowestSun));
  sunDir = flat * std::cos(elevation) - glm::vec3(0, std::sin(elevation), 0);
  Bounds all = land.bounds();
  bool any = false;
  for (const auto& c : casters)
    if (c && c->triangleCount() > 0) {
      all.min = glm::min(all.min, c->bounds().min);
      all.max = glm::max(all.max, c->bounds().max);
      any = true;
    }
  if (!any) return;
  SunShadowGrid grid(sunDir, all.min, all.max);
  for (const auto& c : casters)
    if (c) grid.addCaster(*c);
  auto landAt = [&](float x, float z, float) { return terrain.heightAt(x, z); };
  auto surfaceAt = [](float, float, float y) { return y; };
  // The land's corners are a terrain cell apart: each looks at the ground
  // half-way to its neighbours, 5 x 5 points, so a lone trunk near one shades
  // it a little rather than all or nothing. The road's are a couple of
  // metres apart: 3 x 3 points a metre round each.
  float cell = terrain.cellSize();
  bakeShade(land, grid, look, 0.5f * cell, 2, landAt);
  for (Mesh* m : roadParts)
    if (m) bakeShade(*m, grid, look, 1.0f, 1, surfaceAt);
}

}  // namespace bl
