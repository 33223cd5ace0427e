#include "platform/render/static_batcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

namespace {
// What decides whether two static triangles can share one draw; the last
// member marks the backdrop group (triangles wider than a cell).
using GroupKey = std::tuple<bool, bool, float, float, float, int, int, int, bool>;

struct Group {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  std::shared_ptr<Material> material;
  int layer = 0;
  bool backdrop = false;
  const MeshRenderer* lastSource = nullptr;
  int sources = 0;
};

// Where the triangles of one source renderer went: its vertex i became
// vertex `index[i]` of group `group[i]` (one source vertex may land in
// several groups when its triangles straddle cells; it is copied then).
struct VertexMap {
  std::vector<Group*> group;
  std::vector<uint32_t> index;
};
}  // namespace

bool StaticBatcher::batchable(const MeshRenderer& r) {
  return r.isStatic && r.mesh && r.material && !r.material->transparent &&
         r.material->shader == ShaderKind::Lit && !r.mesh->indices.empty();
}

std::vector<StaticChunk> StaticBatcher::build(const std::vector<MeshRenderer*>& renderers) {
  // Whole meshes are split triangle by triangle into cells, so one big
  // scenery mesh (a whole forest, the terrain) is culled and ordered cell by
  // cell instead of being drawn whole from anywhere on the circuit.
  std::map<GroupKey, Group> groups;
  std::vector<glm::vec3> worldPos, worldNormal;
  VertexMap map;
  for (MeshRenderer* r : renderers) {
    if (!r || !batchable(*r)) continue;
    const Mesh& src = *r->mesh;
    const Material& m = *r->material;
    glm::mat4 world = r->transform().localToWorld();
    glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(world));
    size_t n = src.positions.size();
    worldPos.resize(n);
    worldNormal.resize(n);
    for (size_t i = 0; i < n; ++i) {
      worldPos[i] = glm::vec3(world * glm::vec4(src.positions[i], 1.0f));
      glm::vec3 nn = i < src.normals.size() ? normalMat * src.normals[i] : glm::vec3(0, 1, 0);
      float len = glm::length(nn);
      worldNormal[i] = len > 1e-12f ? nn / len : glm::vec3(0, 1, 0);
    }
    glm::vec4 base = m.baseColor;
    glm::vec4 tint(glm::vec3(base), 1.0f);
    map.group.assign(n, nullptr);
    map.index.assign(n, 0);
    int layer = r->gameObject().layer();
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
      uint32_t tri[3] = {src.indices[t], src.indices[t + 1], src.indices[t + 2]};
      if (tri[0] >= n || tri[1] >= n || tri[2] >= n) continue;
      glm::vec3 a = worldPos[tri[0]], b = worldPos[tri[1]], c = worldPos[tri[2]];
      glm::vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
      bool backdrop = std::max(hi.x - lo.x, hi.z - lo.z) > kCellSize;
      glm::vec3 centre = (a + b + c) / 3.0f;
      int cx = backdrop ? 0 : static_cast<int>(std::floor(centre.x / kCellSize));
      int cz = backdrop ? 0 : static_cast<int>(std::floor(centre.z / kCellSize));
      GroupKey key{m.unlit, m.fog, m.emissive.r, m.emissive.g, m.emissive.b, layer, cx, cz, backdrop};
      Group& g = groups[key];
      if (!g.material) {
        g.material = std::make_shared<Material>(glm::vec4(1.0f), "StaticBatch");
        g.material->unlit = m.unlit;
        g.material->fog = m.fog;
        g.material->emissive = m.emissive;
        g.layer = layer;
        g.backdrop = backdrop;
      }
      if (g.lastSource != r) {
        g.lastSource = r;
        ++g.sources;
      }
      for (uint32_t v : tri) {
        if (map.group[v] != &g) {
          map.group[v] = &g;
          map.index[v] = static_cast<uint32_t>(g.mesh->positions.size());
          g.mesh->positions.push_back(worldPos[v]);
          g.mesh->normals.push_back(worldNormal[v]);
          g.mesh->colors.push_back(v < src.colors.size() ? src.colors[v] * tint : tint);
        }
        g.mesh->indices.push_back(map.index[v]);
      }
    }
  }
  std::vector<StaticChunk> out;
  out.reserve(groups.size());
  for (auto& [key, g] : groups) {
    StaticChunk c;
    g.mesh->recalculateBounds();
    c.mesh = g.mesh;
    c.material = g.material;
    c.layer = g.layer;
    c.bounds = c.mesh->bounds();
    c.sourceCount = g.sources;
    c.backdrop = g.backdrop;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace bl
