/*
 * Answers how far a point is from the water, and builds the water surface and the bridges. The
 * terrain constructor uses nearestWater to sink the land, so buildBridges needs the finished
 * terrain: it finds bridges purely by comparing road height with land height, whether or not water
 * caused the drop. Surface and land agree because both work from the same water level.
 */
#include "water.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "scenes/palette.h"
#include "terrain.h"

namespace bl {

namespace {

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  // Clamping keeps the closest point on the segment: from (0,0) to (10,0), the point (13,4) gives
  // t = 1.3, cut to 1, and distance 5. Coinciding ends take t = 0 and avoid a division by zero.
  float t = glm::dot(ab, ab) > 1e-6f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Land this far or more below the road makes a bridge (metres).
constexpr float kBridgeDrop = 2.5f;

}  // namespace

// Returns the distance to the centre line and the half width of the chosen body. Without water the
// result is {1e9, 0}, which reads as endlessly far. Each body needs at least one point; a single
// point makes a round lake.
std::pair<float, float> nearestWater(const GroundData& data, glm::vec2 p) {
  std::pair<float, float> best{1e9f, 0.0f};
  for (const WaterBody& w : data.water) {
    float d = glm::length(p - w.points.front());
    for (size_t i = 1; i < w.points.size(); ++i)
      d = std::min(d, segmentDistance(p, w.points[i - 1], w.points[i]));
    // Bodies compare by distance to their shore, not their centre line: a lake 60 wide at 40 m (10
    // from shore) beats a river 10 wide at 20 m (15 from shore).
    if (d - 0.5f * w.width < best.first - best.second) best = {d, 0.5f * w.width};
  }
  return best;
}

std::shared_ptr<Mesh> buildWater(const GroundData& data) {
  MeshBuilder b;
  glm::vec4 deep = palette::rgba(data.look.water),
            shallow = palette::rgba(glm::mix(data.look.water, data.look.skyHorizon, 0.35f));
  for (const WaterBody& w : data.water) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 p : w.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // The shore slopes out to a width and a half; the surface reaches past it.
    float reach = w.width * 0.75f + 30.0f;
    lo -= glm::vec2(reach);
    hi += glm::vec2(reach);
    float y = data.waterLevel;
    // Strips of alternating tone, so the surface reads as water, not a floor.
    int strips = std::max(1, int((hi.y - lo.y) / 40.0f));
    // Whole strips share the depth evenly, so 130 m makes three of about 43 m.
    for (int i = 0; i < strips; ++i) {
      float z0 = glm::mix(lo.y, hi.y, float(i) / float(strips)),
            z1 = glm::mix(lo.y, hi.y, float(i + 1) / float(strips));
      b.addQuad({lo.x, y, z0}, {lo.x, y, z1}, {hi.x, y, z1}, {hi.x, y, z0}, i % 2 ? deep : shallow);
    }
  }
  return b.build();
}

BuiltMesh buildBridges(const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
  BuiltMesh out;
  MeshBuilder b;
  glm::vec4 girder = palette::rgba(data.look.wall * 0.75f), pillar = palette::rgba(data.look.wall * 0.9f);
  const auto& secs = road.sections();
  // Starting huge makes the first section of a bridge place pillars at once; the reset below does
  // the same for each later bridge.
  float sincePillar = 1e9f;
  for (size_t i = 0; i < secs.size(); ++i) {
    const RoadSection& s = secs[i];
    // The index wraps, so the last section joins the first and a bridge can cross the start line.
    const RoadSection& z = secs[(i + 1) % secs.size()];
    float under = terrain.heightAt(s.centre.x, s.centre.z);
    if (s.centre.y - under < kBridgeDrop) {
      sincePillar = 1e9f;
      continue;
    }
    // A deep girder under each road edge, and a deck soffit between them.
    float edge = s.halfWidth + data.kerbWidth;
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 a = s.centre + s.right * (side * edge) - glm::vec3(0, 0.1f, 0);
      glm::vec3 c = z.centre + z.right * (side * (z.halfWidth + data.kerbWidth)) - glm::vec3(0, 0.1f, 0);
      glm::vec3 down(0, 1.6f, 0);
      b.addQuad(a, c, c - down, a - down, girder);
    }
    b.addQuad(s.centre - s.right * edge - glm::vec3(0, 1.2f, 0),
              z.centre - z.right * edge - glm::vec3(0, 1.2f, 0),
              z.centre + z.right * edge - glm::vec3(0, 1.2f, 0),
              s.centre + s.right * edge - glm::vec3(0, 1.2f, 0), palette::rgba(data.look.wall * 0.6f));
    sincePillar += road.step();
    if (sincePillar >= 14.0f) {
      sincePillar = 0.0f;
      for (float side : {-0.6f, 0.6f}) {
        glm::vec3 top = s.centre + s.right * (side * edge) - glm::vec3(0, 1.6f, 0);
        // Feet go 2 m below the lower of land and water level: top 10, land 3 and water 4 give
        // foot 1 and height 9. With no water, the pillar top stands in for the level.
        float foot = std::min(terrain.heightAt(top.x, top.z), data.water.empty() ? top.y : data.waterLevel) -
                     2.0f;
        float h = top.y - foot;
        if (h <= 0.5f) continue;
        glm::vec3 centre(top.x, foot + 0.5f * h, top.z);
        b.addBox(centre, {1.3f, h, 1.3f}, pillar);
        out.colliderBoxes.push_back({centre, {1.3f, h, 1.3f}});
      }
    }
  }
  out.mesh = b.build();
  return out;
}

}  // namespace bl
