#include "platform/render/static_batcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/object.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

namespace {
// What decides whether two static renderers can share one draw.
using GroupKey = std::tuple<bool, bool, float, float, float, int, int, int>;

GroupKey keyOf(const MeshRenderer& r, glm::vec3 center) {
  const Material& m = *r.material;
  int cx = static_cast<int>(std::floor(center.x / StaticBatcher::kCellSize));
  int cz = static_cast<int>(std::floor(center.z / StaticBatcher::kCellSize));
  return {m.unlit, m.fog, m.emissive.r, m.emissive.g, m.emissive.b, r.gameObject().layer(), cx, cz};
}
}  // namespace

bool StaticBatcher::batchable(const MeshRenderer& r) {
  return r.isStatic && r.mesh && r.material && !r.material->transparent &&
         r.material->shader == ShaderKind::Lit && !r.mesh->indices.empty();
}

std::vector<StaticChunk> StaticBatcher::build(const std::vector<MeshRenderer*>& renderers) {
  struct Group {
    MeshBuilder builder;
    std::shared_ptr<Material> material;
    int layer = 0;
    int count = 0;
  };
  std::map<GroupKey, Group> groups;
  for (MeshRenderer* r : renderers) {
    if (!r || !batchable(*r)) continue;
    glm::mat4 world = r->transform().localToWorld();
    Bounds wb = r->mesh->bounds().transformed(world);
    Group& g = groups[keyOf(*r, wb.center())];
    if (!g.material) {
      g.material = std::make_shared<Material>(glm::vec4(1.0f), "StaticBatch");
      g.material->unlit = r->material->unlit;
      g.material->fog = r->material->fog;
      g.material->emissive = r->material->emissive;
      g.layer = r->gameObject().layer();
    }
    Mesh tinted = *r->mesh;
    glm::vec4 base = r->material->baseColor;
    for (auto& c : tinted.colors) c *= glm::vec4(glm::vec3(base), 1.0f);
    if (tinted.colors.size() < tinted.positions.size())
      tinted.colors.resize(tinted.positions.size(), glm::vec4(glm::vec3(base), 1.0f));
    g.builder.append(tinted, world);
    ++g.count;
  }
  std::vector<StaticChunk> out;
  out.reserve(groups.size());
  for (auto& [key, g] : groups) {
    StaticChunk c;
    c.mesh = g.builder.build();
    c.material = g.material;
    c.layer = g.layer;
    c.bounds = c.mesh->bounds();
    c.sourceCount = g.count;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace bl
