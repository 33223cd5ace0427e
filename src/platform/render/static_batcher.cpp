#include "platform/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

namespace {
// What decides whether two static triangles can share one draw: shading
// (unlit, fog, emissive), layer, cell, and whether it is the backdrop group
// (triangles wider than a cell).
using CellKey = std::tuple<bool, bool, float, float, float, int, int, int, bool>;
using Band = std::pair<float, float>;  // drawFrom, drawTo

struct Group {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  std::shared_ptr<Material> material;
  int layer = 0;
  bool backdrop = false;
  glm::ivec2 cell{0};
  const MeshRenderer* lastSource = nullptr;
  std::set<const MeshRenderer*> sources;
};

// Where the triangles of one source renderer went: its vertex i became
// vertex `index[i]` of group `group[i]` (one source vertex may land in
// several groups when its triangles straddle cells; it is copied then).
struct VertexMap {
  std::vector<Group*> group;
  std::vector<uint32_t> index;
};

void appendMesh(Mesh& to, const Mesh& from) {
  auto base = static_cast<uint32_t>(to.positions.size());
  to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
  to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
  to.colors.insert(to.colors.end(), from.colors.begin(), from.colors.end());
  for (uint32_t i : from.indices) to.indices.push_back(base + i);
}

StaticChunk chunkOf(const Group& g, std::shared_ptr<Mesh> mesh, int sources, Band band) {
  StaticChunk c;
  mesh->recalculateBounds();
  c.mesh = std::move(mesh);
  c.material = g.material;
  c.layer = g.layer;
  c.bounds = c.mesh->bounds();
  c.sourceCount = sources;
  c.backdrop = g.backdrop;
  c.drawFrom = band.first;
  c.drawTo = band.second;
  if (g.backdrop) {
    c.areaMin = {c.bounds.min.x, c.bounds.min.z};
    c.areaMax = {c.bounds.max.x, c.bounds.max.z};
  } else {
    c.areaMin = glm::vec2(g.cell) * StaticBatcher::kCellSize;
    c.areaMax = c.areaMin + glm::vec2(StaticBatcher::kCellSize);
  }
  return c;
}
}  // namespace

float StaticChunk::areaDistance(glm::vec3 camera) const {
  glm::vec2 p(camera.x, camera.z);
  return glm::length(glm::clamp(p, areaMin, areaMax) - p);
}

bool StaticChunk::inBand(glm::vec3 camera) const {
  float d = areaDistance(camera);
  return d >= drawFrom && d < drawTo;
}

bool StaticBatcher::batchable(const MeshRenderer& r) {
  return r.isStatic && r.mesh && r.material && !r.material->transparent &&
         r.material->shader == ShaderKind::Lit && !r.mesh->indices.empty() && r.drawTo > r.drawFrom;
}

namespace {
// Groups by what they share, each with one group per distance band.
using Cells = std::map<CellKey, std::map<Band, Group>>;

// A renderer's vertices in world space, with unit normals.
struct WorldVertices {
  std::vector<glm::vec3> positions, normals;
};

void toWorld(const MeshRenderer& r, WorldVertices& out) {
  const Mesh& src = *r.mesh;
  glm::mat4 world = r.transform().localToWorld();
  glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(world));
  size_t n = src.positions.size();
  out.positions.resize(n);
  out.normals.resize(n);
  for (size_t i = 0; i < n; ++i) {
    out.positions[i] = glm::vec3(world * glm::vec4(src.positions[i], 1.0f));
    glm::vec3 nn = i < src.normals.size() ? normalMat * src.normals[i] : glm::vec3(0, 1, 0);
    float len = glm::length(nn);
    out.normals[i] = len > 1e-12f ? nn / len : glm::vec3(0, 1, 0);
  }
}

// The group of the cell a triangle's centre lies in (the backdrop group when
// it is wider than a cell), made on first use.
Group& groupFor(Cells& cells, const MeshRenderer& r, Band band, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const Material& m = *r.material;
  int layer = r.gameObject().layer();
  const float cellSize = StaticBatcher::kCellSize;
  glm::vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
  bool backdrop = std::max(hi.x - lo.x, hi.z - lo.z) > cellSize;
  glm::vec3 centre = (a + b + c) / 3.0f;
  int cx = backdrop ? 0 : static_cast<int>(std::floor(centre.x / cellSize));
  int cz = backdrop ? 0 : static_cast<int>(std::floor(centre.z / cellSize));
  CellKey key{m.unlit, m.fog, m.emissive.r, m.emissive.g, m.emissive.b, layer, cx, cz, backdrop};
  Group& g = cells[key][band];
  if (!g.material) {
    g.material = std::make_shared<Material>(glm::vec4(1.0f), "StaticBatch");
    g.material->unlit = m.unlit;
    g.material->fog = m.fog;
    g.material->emissive = m.emissive;
    g.layer = layer;
    g.backdrop = backdrop;
    g.cell = {cx, cz};
  }
  return g;
}

// Splits a renderer's triangles into the groups of their cells, its base
// colour baked into the vertex colours.
void addTriangles(const MeshRenderer& r, const WorldVertices& w, VertexMap& map, Cells& cells) {
  const Mesh& src = *r.mesh;
  size_t n = src.positions.size();
  glm::vec4 tint(glm::vec3(r.material->baseColor), 1.0f);
  map.group.assign(n, nullptr);
  map.index.assign(n, 0);
  Band band{std::max(r.drawFrom, 0.0f), std::min(r.drawTo, MeshRenderer::kAnyDistance)};
  for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
    uint32_t tri[3] = {src.indices[t], src.indices[t + 1], src.indices[t + 2]};
    if (tri[0] >= n || tri[1] >= n || tri[2] >= n) continue;
    Group& g = groupFor(cells, r, band, w.positions[tri[0]], w.positions[tri[1]], w.positions[tri[2]]);
    if (g.lastSource != &r) {
      g.lastSource = &r;
      g.sources.insert(&r);
    }
    for (uint32_t v : tri) {
      if (map.group[v] != &g) {
        map.group[v] = &g;
        map.index[v] = static_cast<uint32_t>(g.mesh->positions.size());
        g.mesh->positions.push_back(w.positions[v]);
        g.mesh->normals.push_back(w.normals[v]);
        g.mesh->colors.push_back(v < src.colors.size() ? src.colors[v] * tint : tint);
      }
      g.mesh->indices.push_back(map.index[v]);
    }
  }
}

// One version of the cell for each step between the band edges found in it,
// holding every band that covers the step.
void addChunksOfCell(const std::map<Band, Group>& bands, std::vector<StaticChunk>& out) {
  if (bands.size() == 1) {
    const auto& [band, g] = *bands.begin();
    out.push_back(chunkOf(g, g.mesh, static_cast<int>(g.sources.size()), band));
    return;
  }
  std::set<float> edges;
  for (const auto& [band, g] : bands) edges.insert({band.first, band.second});
  for (auto lo = edges.begin(), hi = std::next(lo); hi != edges.end(); ++lo, ++hi) {
    auto mesh = std::make_shared<Mesh>();
    std::set<const MeshRenderer*> sources;
    const Group* first = nullptr;
    for (const auto& [band, g] : bands) {
      if (band.first > *lo || band.second < *hi) continue;
      appendMesh(*mesh, *g.mesh);
      sources.insert(g.sources.begin(), g.sources.end());
      if (!first) first = &g;
    }
    if (first) out.push_back(chunkOf(*first, mesh, static_cast<int>(sources.size()), {*lo, *hi}));
  }
}
}  // namespace

std::vector<StaticChunk> StaticBatcher::build(const std::vector<MeshRenderer*>& renderers) {
  // Whole meshes are split triangle by triangle into cells, so one big
  // scenery mesh (a whole forest, the terrain) is culled and ordered cell by
  // cell instead of being drawn whole from anywhere on the circuit.
  Cells cells;
  WorldVertices world;
  VertexMap map;
  for (MeshRenderer* r : renderers) {
    if (!r || !batchable(*r)) continue;
    toWorld(*r, world);
    addTriangles(*r, world, map, cells);
  }
  std::vector<StaticChunk> out;
  for (auto& [key, bands] : cells) addChunksOfCell(bands, out);
  return out;
}

}  // namespace bl
