#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/random.h"
#include "platform/core/math_constants.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "roadside.h"
#include "scenes/palette.h"
#include "terrain.h"

namespace bl {

namespace {

// A flat-topped butte: seven sloping sides in two bands of rock and a level top.
void addMesa(MeshBuilder& b, glm::vec3 base, float height, float radius, glm::vec4 lower, glm::vec4 upper,
             float turn) {
  const int sides = 7;
  float topRadius = radius * 0.62f, band = 0.55f;
  glm::vec3 mid = base + glm::vec3(0, height * band, 0), top = base + glm::vec3(0, height, 0);
  float midRadius = glm::mix(radius, topRadius, band);
  auto at = [&](glm::vec3 c, float r, int i) {
    float a = turn + kTwoPi * float(i) / float(sides);
    return c + glm::vec3(std::sin(a) * r, 0, std::cos(a) * r);
  };
  for (int i = 0; i < sides; ++i) {
    b.addQuad(at(base, radius, i), at(mid, midRadius, i), at(mid, midRadius, i + 1), at(base, radius, i + 1),
              lower);
    b.addQuad(at(mid, midRadius, i), at(top, topRadius, i), at(top, topRadius, i + 1),
              at(mid, midRadius, i + 1), upper);
    b.addTriangle(top, at(top, topRadius, i + 1), at(top, topRadius, i), upper);
  }
}

}  // namespace

std::shared_ptr<Mesh> buildBanks(const GroundData& data, const RoadGeometry& road,
                                 const std::vector<WallRun>& walls, const Terrain* land, Detail detail) {
  MeshBuilder b;
  std::mt19937 rng(data.seed + 1);
  UnitDraw unit;
  int count = std::max(0, data.banks.count);
  // Every bank is the same sphere, squashed and turned into place.
  MeshBuilder bank;
  glm::vec3 colour = data.banks.colour.value_or(glm::mix(data.look.land, data.look.landShade, 0.15f));
  // 42 faces near, 20 at the mid level, 8 far away (a low pyramid shows).
  const int rings[kDetailLevels] = {4, 3, 2}, segments[kDetailLevels] = {7, 5, 4};
  bank.addSphere({0, 0, 0}, 1.0f, palette::rgba(colour), rings[int(detail)], segments[int(detail)]);
  std::shared_ptr<Mesh> sphere = bank.build();
  for (int i = 0; i < count; ++i) {
    float d = road.length() * (float(i) + unit(rng) * 0.6f) / float(std::max(count, 1));
    int side = i % 2 ? 1 : -1;
    if (walledAt(walls, road.length(), side, d, 4.0f)) continue;
    RoadSection s = road.sectionAt(d);
    float lat = s.halfWidth + data.kerbWidth + data.vergeWidth + 0.8f + unit(rng) * 1.5f;
    float len = 3.0f + unit(rng) * 4.0f, wide = 1.4f + unit(rng), high = 1.0f + unit(rng) * 0.6f;
    // Only the rounded top shows, like a ploughed heap, 0.55 of `high` above
    // the land. The sphere's widest ring lies a little under the land: the
    // faces below it turn to the ground, and showing they made a dark lip
    // that read as a loose grey sliver on the snow. Set by the land under
    // it, not the road: beside a banked curve the land lies higher than the
    // road's centre and would bury it.
    const float showing = 0.55f * high, sunk = 0.15f * high;
    glm::vec3 c = s.centre + s.flatRight * (float(side) * lat) - glm::vec3(0, sunk + 0.4f, 0);
    if (!land) {
      glm::mat4 m = glm::translate(glm::mat4(1.0f), c) * glm::mat4_cast(lookRotation(s.forward)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(wide, showing + sunk, len));
      b.append(*sphere, m);
      continue;
    }
    // On the land each point of the heap stands its own height over the land
    // beneath it, so the heap follows a slope or a grade instead of tipping
    // its underside out on the low side. Its normals are the smooth ones of
    // the squashed sphere: lit per face, the steep ring turned from the sun
    // was one flat blue-grey band under a top as white as the snow, and read
    // as a loose grey sliver rather than a heap.
    glm::quat turn = lookRotation(glm::vec3(s.forward.x, 0.0f, s.forward.z));
    const glm::vec3 radii(wide, showing + sunk, len);
    Mesh heap = *sphere;
    for (size_t v = 0; v < heap.positions.size(); ++v) {
      glm::vec3 u = sphere->positions[v];
      glm::vec3 p = c + turn * glm::vec3(u.x * wide, 0.0f, u.z * len);
      p.y = land->heightAt(p.x, p.z) + u.y * radii.y - sunk;
      heap.positions[v] = p;
      heap.normals[v] = glm::normalize(turn * (u / radii));
    }
    b.append(heap);
  }
  return b.build();
}

std::shared_ptr<Mesh> buildMountains(const GroundData& data, const RoadGeometry& road) {
  MeshBuilder b;
  std::mt19937 rng(data.seed + 2);
  UnitDraw unit;
  glm::vec3 centre(0.0f);
  for (const RoadSection& s : road.sections()) centre += s.centre;
  if (!road.sections().empty()) centre /= float(road.sections().size());
  // Far away, so tint them towards the fog colour: the haze they would get.
  glm::vec3 rock = glm::mix(data.look.rock, data.look.fogColor, 0.6f);
  glm::vec3 cap = glm::mix(data.look.land, data.look.fogColor, 0.35f);
  const MountainRing& ring = data.mountains;
  int n = std::max(0, ring.count);
  for (int i = 0; i < n; ++i) {
    float a = kTwoPi * (float(i) + unit(rng) * 0.5f) / float(std::max(n, 1));
    float r = ring.radius * (0.9f + 0.25f * unit(rng));
    glm::vec3 base = centre + glm::vec3(std::sin(a) * r, -20.0f, std::cos(a) * r);
    float height = ring.minHeight + (ring.maxHeight - ring.minHeight) * unit(rng),
          radius = 130.0f + 90.0f * unit(rng);
    if (ring.mesa) {
      addMesa(b, base, height * 0.6f, radius, palette::rgba(rock), palette::rgba(glm::mix(rock, cap, 0.3f)), a);
      continue;
    }
    b.addCone(base, {0, height, 0}, radius, 7, palette::rgba(rock));
    // The cap sits on the same slope, a hair wider so it covers the rock.
    if (ring.capped)
      b.addCone(base + glm::vec3(0, height * 0.55f, 0), {0, height * 0.45f + 0.5f, 0}, radius * 0.46f, 7,
                palette::rgba(cap));
  }
  return b.build();
}

BuiltMesh buildViaduct(const GroundData& data, const RoadGeometry& road,
                       const std::vector<glm::vec3>& trainRoute, Detail detail) {
  BuiltMesh out;
  size_t n = trainRoute.size();
  if (n < 3) return out;
  MeshBuilder b;
  glm::vec4 deck = palette::rgba(data.look.wall * 0.85f), rail = palette::rgba(glm::vec3(0.22f, 0.2f, 0.2f)),
            pillar = palette::rgba(data.look.wall * 0.95f);
  const float halfDeck = 2.6f, deckThick = 1.0f;
  const size_t stride = 8;  // route points are half a metre apart: one deck piece per 4 m
  std::vector<glm::vec3> joints;
  for (size_t i = 0; i < n; i += stride) joints.push_back(trainRoute[i]);
  const size_t m = joints.size();
  auto flatDir = [](glm::vec3 from, glm::vec3 to) {
    glm::vec3 f = to - from;
    f.y = 0.0f;
    return glm::length(f) < 1e-3f ? glm::vec3(0.0f) : glm::normalize(f);
  };
  // Neighbouring pieces meet on a mitred joint with the same corners, so the
  // deck is closed where the route bends: pieces squared to their own
  // direction left thin wedges of sky between them.
  std::vector<glm::vec3> across(m);
  for (size_t k = 0; k < m; ++k) {
    glm::vec3 in = flatDir(joints[(k + m - 1) % m], joints[k]), ahead = flatDir(joints[k], joints[(k + 1) % m]);
    glm::vec3 mitre = in + ahead;
    if (glm::length(mitre) < 1e-3f) mitre = glm::length(ahead) > 0.0f ? ahead : glm::vec3(0, 0, 1);
    mitre = glm::normalize(mitre);
    float keep = std::max(glm::dot(mitre, glm::length(ahead) > 0.0f ? ahead : mitre),
                          0.5f);  // width across the piece
    across[k] = glm::cross(glm::vec3(0, 1, 0), mitre) / keep;
  }
  float sincePillar = 1e9f;
  for (size_t k = 0; k < m; ++k) {
    glm::vec3 a = joints[k], z = joints[(k + 1) % m];
    if (glm::length(flatDir(a, z)) == 0.0f) continue;
    glm::vec3 ra = across[k] * halfDeck, rz = across[(k + 1) % m] * halfDeck;
    glm::vec3 down(0, deckThick, 0);
    b.addQuad(a - ra, z - rz, z + rz, a + ra, deck);                // top
    b.addQuad(a - ra - down, z - rz - down, z - rz, a - ra, deck);  // left side
    b.addQuad(a + ra, z + rz, z + rz - down, a + ra - down, deck);  // right side
    glm::vec3 ua = across[k], uz = across[(k + 1) % m];
    if (detail == Detail::Near) {
      b.addQuad(a + ra - down, z + rz - down, z - rz - down, a - ra - down, deck);  // underside
      for (float lat : {-0.75f, 0.75f})
        b.addQuad(a + ua * (lat - 0.08f) + glm::vec3(0, 0.15f, 0),
                  z + uz * (lat - 0.08f) + glm::vec3(0, 0.15f, 0),
                  z + uz * (lat + 0.08f) + glm::vec3(0, 0.15f, 0),
                  a + ua * (lat + 0.08f) + glm::vec3(0, 0.15f, 0), rail);
    }
    sincePillar += glm::length(z - a);
    if (sincePillar >= 20.0f && distanceFromRoadEdge(road, a) > data.kerbWidth + data.vergeWidth + 2.0f) {
      sincePillar = 0.0f;
      float h = data.trainHeight + 2.0f;
      b.addBox(a - glm::vec3(0, deckThick + h * 0.5f, 0), {1.4f, h, 1.4f}, pillar);
      out.addColliderBox(a - glm::vec3(0, deckThick + h * 0.5f, 0), {1.4f, h, 1.4f});
    }
  }
  out.mesh = b.build();
  return out;
}

BuiltMesh buildGantry(const GroundData& data, const RoadGeometry& road) {
  BuiltMesh out;
  MeshBuilder b;
  RoadSection s = road.sectionAt(0.0f);
  float lat = s.halfWidth + data.kerbWidth + 1.2f;
  glm::vec4 post = palette::rgba(glm::vec3(0.25f, 0.27f, 0.32f)), banner = palette::rgba(data.look.kerbRed);
  glm::quat rot = lookRotation(s.flatRight);
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 c = s.centre + s.flatRight * (side * lat) + glm::vec3(0, 3.5f, 0);
    b.addBox(c, {0.6f, 8.0f, 0.6f}, post, rot);
    out.addColliderBox(c, {0.7f, 8.0f, 0.7f});
  }
  glm::vec3 top = s.centre + glm::vec3(0, 7.0f, 0);
  b.addBox(top, {0.4f, 1.6f, 2.0f * lat + 0.6f}, banner, rot);
  // Chequered band on the banner, both faces.
  int squares = 16;
  for (int i = 0; i < squares; ++i) {
    float l = -lat + (2.0f * lat) * (float(i) + 0.5f) / float(squares);
    glm::vec4 c = i % 2 ? palette::rgba(data.look.kerbWhite) : palette::rgba(glm::vec3(0.08f));
    b.addBox(top + s.flatRight * l + glm::vec3(0, 0.45f, 0), {0.45f, 0.45f, 2.0f * lat / float(squares)}, c,
             rot);
  }
  out.mesh = b.build();
  return out;
}

}  // namespace bl
