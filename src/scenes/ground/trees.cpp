#include "trees.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/random.h"
#include "platform/core/math_constants.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "roadside.h"
#include "route_index.h"
#include "scenes/palette.h"
#include "terrain.h"

namespace bl {

namespace {

// Trees keep this far from the rails (ground plane, metres).
constexpr float kRailClearance = 9.0f;

// The rails as a closed polyline through every other route point (a metre
// apart), indexed for the many "is this spot clear of the rails" questions.
RouteIndex railIndex(const std::vector<glm::vec3>& route) {
  std::vector<glm::vec3> line;
  for (size_t i = 0; i < route.size(); i += 2) line.push_back(route[i]);
  // An odd count ends with a short hop back to the second point, as walking the
  // points two at a time around the loop does.
  if (route.size() % 2 == 1 && route.size() > 1) line.push_back(route[1]);
  return RouteIndex(std::move(line));
}

// A four-sided trunk from just under the ground to `top`.
void addTrunk(MeshBuilder& b, glm::vec3 base, float radius, float top, glm::vec4 bark) {
  for (int i = 0; i < 4; ++i) {
    float a0 = kHalfPi * float(i), a1 = kHalfPi * float(i + 1);
    glm::vec3 o0{std::sin(a0) * radius, 0, std::cos(a0) * radius},
        o1{std::sin(a1) * radius, 0, std::cos(a1) * radius};
    glm::vec3 low(0, -0.3f, 0), high(0, top, 0);
    b.addQuad(base + o0 + low, base + o0 + high, base + o1 + high, base + o1 + low, bark);
  }
}

// A trunk seen from afar: two crossed upright quads look as wide from every
// side as the four-sided trunk, for half its faces.
void addFarTrunk(MeshBuilder& b, glm::vec3 base, float radius, float top, glm::vec4 bark) {
  glm::vec3 low(0, -0.3f, 0), high(0, top, 0), x(radius, 0, 0), z(0, 0, radius);
  b.addQuad(base - x + low, base - x + high, base + x + high, base + x + low, bark);
  b.addQuad(base - z + low, base - z + high, base + z + high, base + z + low, bark);
}

// A low-poly blob (squashed sphere) of `radii` centred at `centre`.
void addBlob(MeshBuilder& b, glm::vec3 centre, glm::vec3 radii, glm::vec4 colour, float turn, int rings = 3,
             int segments = 5) {
  MeshBuilder blob;
  blob.addSphere({0, 0, 0}, 1.0f, colour, rings, segments);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), centre) *
                glm::rotate(glm::mat4(1.0f), turn, glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1.0f), radii);
  b.append(blob.peek(), m);
}

void addPine(MeshBuilder& b, glm::vec3 base, float height, glm::vec3 crown, glm::vec4 bark, glm::vec3 capColour,
             float capAmount, Detail detail) {
  // Open cones (no base discs: nobody looks up into a pine) and a four-sided
  // trunk keep a tree at 26 triangles; four-sided cones on a crossed trunk
  // make 16 at the mid level, and far away one cone round the three tiers
  // makes 4 (the trunk is a pixel or two there).
  const int sides = detail == Detail::Near ? 6 : 4;
  if (detail == Detail::Near) addTrunk(b, base, height * 0.05f, height * 0.2f, bark);
  if (detail == Detail::Mid) addFarTrunk(b, base, height * 0.05f, height * 0.2f, bark);
  // Three tiers, narrower going up; the cap lies thicker on the upper ones.
  const float tierBase[3] = {0.15f, 0.42f, 0.66f};
  const float tierTall[3] = {0.45f, 0.38f, 0.34f};
  const float tierRadius[3] = {0.30f, 0.23f, 0.15f};
  auto cone = [&](glm::vec3 ring, glm::vec3 tip, float r, glm::vec4 col) {
    for (int i = 0; i < sides; ++i) {
      float a0 = kTwoPi * float(i) / float(sides), a1 = kTwoPi * float(i + 1) / float(sides);
      b.addTriangle(ring + glm::vec3(std::sin(a0) * r, 0, std::cos(a0) * r), tip,
                    ring + glm::vec3(std::sin(a1) * r, 0, std::cos(a1) * r), col);
    }
  };
  auto tierColour = [&](int t) {
    float cap = std::clamp(capAmount * (0.08f + 0.17f * float(t)), 0.0f, 1.0f);
    return palette::rgba(glm::mix(crown * (1.0f + 0.15f * float(t)), capColour, cap));
  };
  if (detail == Detail::Far) {
    cone(base + glm::vec3(0, height * tierBase[0], 0), base + glm::vec3(0, height, 0),
         height * tierRadius[0] * 0.9f, tierColour(1));
    return;
  }
  for (int t = 0; t < 3; ++t) {
    glm::vec3 ring = base + glm::vec3(0, height * tierBase[t], 0);
    cone(ring, ring + glm::vec3(0, height * tierTall[t], 0), height * tierRadius[t], tierColour(t));
  }
}

// A round crown on a bare trunk: oaks and maples (broadleaf), or the smaller,
// rounder cherry (blossom), whose crown carries a second, paler blob.
void addRoundTree(MeshBuilder& b, glm::vec3 base, float height, glm::vec3 crown, glm::vec4 bark, bool blossom,
                  Detail detail) {
  float trunkTop = height * (blossom ? 0.45f : 0.5f);
  float r = height * (blossom ? 0.34f : 0.3f);
  float turn = base.x * 0.37f + base.z * 0.21f;
  glm::vec3 second = blossom ? glm::mix(crown, glm::vec3(1.0f), 0.45f) : crown * 0.82f;
  if (detail != Detail::Near) {
    // 38 triangles near; 20 at the mid level, 12 far: one crown of the two
    // crowns' mixed colour, as wide, on a crossed trunk.
    addFarTrunk(b, base, height * 0.045f, trunkTop + height * 0.1f, bark);
    glm::vec3 colour = glm::mix(crown, second, 0.25f);
    if (detail == Detail::Mid)
      addBlob(b, base + glm::vec3(r * 0.1f, trunkTop + r * 0.95f, 0), {r * 1.05f, r, r * 1.05f},
              palette::rgba(colour), turn, 3, 4);
    else
      addBlob(b, base + glm::vec3(r * 0.1f, trunkTop + r * 0.95f, 0), {r * 1.1f, r * 1.05f, r * 1.1f},
              palette::rgba(colour), turn, 2, 4);
    return;
  }
  addTrunk(b, base, height * 0.045f, trunkTop + height * 0.1f, bark);
  addBlob(b, base + glm::vec3(0, trunkTop + r * 0.8f, 0), {r, r * 0.85f, r}, palette::rgba(crown), turn);
  addBlob(b, base + glm::vec3(r * 0.45f, trunkTop + r * 1.35f, -r * 0.2f), glm::vec3(r * 0.55f),
          palette::rgba(second), turn + 1.0f, 2);
}

// A leaning palm: a two-part trunk and six drooping fronds.
void addPalm(MeshBuilder& b, glm::vec3 base, float height, glm::vec3 crown, glm::vec4 bark, Detail detail) {
  float lean = base.x * 0.13f + base.z * 0.07f;
  glm::vec3 tilt{std::sin(lean) * 0.12f, 1.0f, std::cos(lean) * 0.12f};
  glm::vec3 mid = base + tilt * (height * 0.5f),
            top = base + tilt * height * 1.0f + glm::vec3(tilt.x, 0, tilt.z) * height;
  float r = height * 0.035f;
  if (detail != Detail::Near) {
    // Further out the trunk is one crossed piece, base to crown: 16 triangles, not 24.
    b.addQuad(base - glm::vec3(r, 0, 0), top - glm::vec3(r * 0.8f, 0, 0), top + glm::vec3(r * 0.8f, 0, 0),
              base + glm::vec3(r, 0, 0), bark);
    b.addQuad(base - glm::vec3(0, 0, r), top - glm::vec3(0, 0, r * 0.8f), top + glm::vec3(0, 0, r * 0.8f),
              base + glm::vec3(0, 0, r), bark);
  } else {
    for (auto [from, to] : {std::pair{base, mid}, std::pair{mid, top}})
      for (int i = 0; i < 3; ++i) {
        float a0 = kTwoPi * float(i) / 3.0f, a1 = kTwoPi * float(i + 1) / 3.0f;
        glm::vec3 o0{std::sin(a0) * r, 0, std::cos(a0) * r}, o1{std::sin(a1) * r, 0, std::cos(a1) * r};
        b.addQuad(from + o0, to + o0 * 0.8f, to + o1 * 0.8f, from + o1, bark);
      }
  }
  float frond = height * 0.42f;
  for (int i = 0; i < 6; ++i) {
    float a = kTwoPi * float(i) / 6.0f + lean;
    glm::vec3 out{std::sin(a), 0, std::cos(a)}, side{std::cos(a), 0, -std::sin(a)};
    glm::vec3 midF = top + out * (frond * 0.55f) + glm::vec3(0, frond * 0.12f, 0);
    glm::vec3 tip = top + out * frond - glm::vec3(0, frond * 0.45f, 0);
    glm::vec4 c = palette::rgba(crown * (i % 2 ? 1.0f : 0.85f));
    b.addTriangle(top, midF + side * (frond * 0.16f), midF - side * (frond * 0.16f), c);
    b.addTriangle(midF + side * (frond * 0.16f), tip, midF - side * (frond * 0.16f), c);
  }
}

// A saguaro: a ribbed column with two arms bent upwards.
void addCactus(MeshBuilder& b, glm::vec3 base, float height, glm::vec3 crown, Detail detail) {
  glm::vec4 green = palette::rgba(crown), dark = palette::rgba(crown * 0.8f);
  float r = height * 0.09f;
  // Four ribs a column and only upright columns get a rounded top (52
  // triangles); three ribs further out (39), and no tops far away (30).
  const int ribs = detail == Detail::Near ? 4 : 3;
  const bool tops = detail != Detail::Far;
  auto column = [&](glm::vec3 from, glm::vec3 to, float radius) {
    bool upright = tops && std::fabs(to.y - from.y) > glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    for (int i = 0; i < ribs; ++i) {
      float a0 = kTwoPi * float(i) / float(ribs), a1 = kTwoPi * float(i + 1) / float(ribs);
      glm::vec3 o0{std::sin(a0) * radius, 0, std::cos(a0) * radius},
          o1{std::sin(a1) * radius, 0, std::cos(a1) * radius};
      b.addQuad(from + o0, to + o0, to + o1, from + o1, i % 2 ? green : dark);
      if (upright) b.addTriangle(to + o0, to + glm::vec3(0, radius * 0.6f, 0), to + o1, green);
    }
  };
  column(base - glm::vec3(0, 0.3f, 0), base + glm::vec3(0, height, 0), r);
  float turn = base.x * 0.29f + base.z * 0.17f;
  glm::vec3 side{std::sin(turn), 0, std::cos(turn)};
  for (float s : {1.0f, -1.0f}) {
    float at = height * (s > 0 ? 0.42f : 0.55f);
    glm::vec3 elbow = base + glm::vec3(0, at, 0) + side * (s * height * 0.26f);
    column(base + glm::vec3(0, at, 0), elbow, r * 0.6f);
    column(elbow, elbow + glm::vec3(0, height * 0.28f, 0), r * 0.65f);
  }
}

bool inWater(const GroundData& data, float landHeight) {
  return !data.water.empty() && landHeight < data.waterLevel + 0.6f;
}

}  // namespace

void addTree(MeshBuilder& b, const TreeSet& set, glm::vec3 base, float height, glm::vec3 crown,
             glm::vec3 capColour, float capAmount, Detail detail) {
  glm::vec4 bark = palette::rgba(set.trunk);
  switch (set.kind) {
    case TreeKind::Pine: addPine(b, base, height, crown, bark, capColour, capAmount, detail); break;
    case TreeKind::Broadleaf: addRoundTree(b, base, height, crown, bark, false, detail); break;
    case TreeKind::Blossom: addRoundTree(b, base, height, crown, bark, true, detail); break;
    case TreeKind::Palm: addPalm(b, base, height, crown, bark, detail); break;
    case TreeKind::Cactus: addCactus(b, base, height, crown, detail); break;
  }
}

DetailedMesh buildTrees(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                        const std::vector<glm::vec3>& trainRoute) {
  DetailedMesh detailed;
  BuiltMesh& out = detailed.near;
  MeshBuilder b, mid, far;
  glm::vec2 lo = terrain.minCorner(), hi = terrain.maxCorner();
  RouteIndex rails = railIndex(trainRoute);
  for (size_t setIndex = 0; setIndex < data.trees.size(); ++setIndex) {
    const TreeSet& set = data.trees[setIndex];
    // The first set keeps the ground's own seed, so adding a second kind moves none of the first.
    std::mt19937 rng(data.seed + unsigned(setIndex) * 101u);
    UnitDraw unit;
    float minEdge = data.kerbWidth + data.vergeWidth + set.clearance;
    int placed = 0;
    for (int tries = 0; placed < set.count && tries < set.count * 30; ++tries) {
      glm::vec3 p{glm::mix(lo.x, hi.x, unit(rng)), 0.0f, glm::mix(lo.y, hi.y, unit(rng))};
      float edge = distanceFromRoadEdge(road, p);
      if (edge < minEdge || edge > 240.0f) continue;
      // Woods in patches: thin where a slow wave is low, dense near the road where it shows.
      float patch = std::sin(p.x / 53.0f) * std::sin(p.z / 47.0f + 1.0f);
      float keep = (patch > -0.1f ? 0.9f : 0.2f) * (edge < 80.0f ? 1.0f : 0.6f);
      if (unit(rng) > keep) continue;
      if (!trainRoute.empty() && rails.nearest({p.x, p.z}, kRailClearance).first < kRailClearance) continue;
      p.y = terrain.heightAt(p.x, p.z);
      if (inWater(data, p.y)) continue;
      float height = set.minHeight + (set.maxHeight - set.minHeight) * unit(rng);
      float cap = set.cap * (0.5f + 0.5f * unit(rng));
      glm::vec3 crown = set.crowns.empty() ? glm::vec3(0.2f, 0.4f, 0.2f) : set.crowns.front();
      if (set.crowns.size() > 1)
        crown = set.crowns[size_t(unit(rng) * float(set.crowns.size())) % set.crowns.size()];
      addTree(b, set, p, height, crown, data.look.land, cap, Detail::Near);
      addTree(mid, set, p, height, crown, data.look.land, cap, Detail::Mid);
      addTree(far, set, p, height, crown, data.look.land, cap, Detail::Far);
      if (edge < 60.0f) out.addColliderBox(p + glm::vec3(0, 1.5f, 0), {0.9f, 3.0f, 0.9f});
      ++placed;
    }
  }
  out.mesh = b.build();
  detailed.mid = mid.build();
  detailed.far = far.build();
  return detailed;
}

}  // namespace bl
