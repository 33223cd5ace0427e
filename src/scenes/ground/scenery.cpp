#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "route_index.h"
#include "terrain.h"

namespace bl {

namespace {

glm::vec4 rgba(glm::vec3 c) { return {c, 1.0f}; }

// Pines keep this far from the rails (ground plane, metres).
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

// Metres from the road's edge (negative on the road).
float distanceFromRoadEdge(const RoadGeometry& road, glm::vec3 p) {
  float d = road.nearestDistance(p);
  RoadSection s = road.sectionAt(d);
  glm::vec3 off = p - s.centre;
  return glm::length(glm::vec2(off.x, off.z)) - s.halfWidth;
}

void collisionBox(BuiltMesh& out, glm::vec3 center, glm::vec3 size) { out.colliderBoxes.push_back({center, size}); }

}  // namespace

void addPine(MeshBuilder& b, glm::vec3 base, float height, const GroundLook& look, float snowAmount) {
  // Open cones (no base discs: nobody looks up into a pine) and a four-sided
  // trunk keep a tree at 26 triangles.
  const int sides = 6;
  float trunkR = height * 0.05f, trunkH = height * 0.2f;
  glm::vec4 bark = rgba(look.trunk);
  for (int i = 0; i < 4; ++i) {
    float a0 = 1.5707963f * float(i), a1 = 1.5707963f * float(i + 1);
    glm::vec3 o0{std::sin(a0) * trunkR, 0, std::cos(a0) * trunkR}, o1{std::sin(a1) * trunkR, 0, std::cos(a1) * trunkR};
    glm::vec3 low(0, -0.3f, 0), high(0, trunkH, 0);
    b.addQuad(base + o0 + low, base + o0 + high, base + o1 + high, base + o1 + low, bark);
  }
  // Three tiers, narrower going up; snow lies thicker on the upper ones.
  const float tierBase[3] = {0.15f, 0.42f, 0.66f};
  const float tierTall[3] = {0.45f, 0.38f, 0.34f};
  const float tierRadius[3] = {0.30f, 0.23f, 0.15f};
  for (int t = 0; t < 3; ++t) {
    float snow = std::clamp(snowAmount * (0.08f + 0.17f * float(t)), 0.0f, 1.0f);
    glm::vec4 col = rgba(glm::mix(look.pine * (1.0f + 0.15f * float(t)), look.snow, snow));
    glm::vec3 ring = base + glm::vec3(0, height * tierBase[t], 0);
    glm::vec3 tip = ring + glm::vec3(0, height * tierTall[t], 0);
    float r = height * tierRadius[t];
    for (int i = 0; i < sides; ++i) {
      float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
      b.addTriangle(ring + glm::vec3(std::sin(a0) * r, 0, std::cos(a0) * r), tip,
                    ring + glm::vec3(std::sin(a1) * r, 0, std::cos(a1) * r), col);
    }
  }
}

BuiltMesh buildPines(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                     const std::vector<glm::vec3>& trainRoute) {
  BuiltMesh out;
  MeshBuilder b;
  std::mt19937 rng(data.seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  glm::vec2 lo = terrain.minCorner(), hi = terrain.maxCorner();
  float minEdge = data.kerbWidth + data.vergeWidth + data.treeClearance;
  RouteIndex rails = railIndex(trainRoute);
  int placed = 0;
  for (int tries = 0; placed < data.trees && tries < data.trees * 30; ++tries) {
    glm::vec3 p{glm::mix(lo.x, hi.x, unit(rng)), 0.0f, glm::mix(lo.y, hi.y, unit(rng))};
    float edge = distanceFromRoadEdge(road, p);
    if (edge < minEdge || edge > 240.0f) continue;
    // Woods in patches: thin where a slow wave is low, dense near the road where it shows.
    float patch = std::sin(p.x / 53.0f) * std::sin(p.z / 47.0f + 1.0f);
    float keep = (patch > -0.1f ? 0.9f : 0.2f) * (edge < 80.0f ? 1.0f : 0.6f);
    if (unit(rng) > keep) continue;
    if (!trainRoute.empty() && rails.nearest({p.x, p.z}, kRailClearance).first < kRailClearance) continue;
    p.y = terrain.heightAt(p.x, p.z);
    float height = 7.0f + 6.0f * unit(rng);
    addPine(b, p, height, data.look, 0.5f + 0.5f * unit(rng));
    if (edge < 60.0f) collisionBox(out, p + glm::vec3(0, 1.5f, 0), {0.9f, 3.0f, 0.9f});
    ++placed;
  }
  out.mesh = b.build();
  return out;
}

std::shared_ptr<Mesh> buildSnowbanks(const GroundData& data, const RoadGeometry& road,
                                     const std::vector<WallRun>& walls) {
  MeshBuilder b;
  std::mt19937 rng(data.seed + 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto walled = [&](int side, float d) {
    for (const WallRun& w : walls) {
      if (w.side != side) continue;
      float dd = d < w.from ? d + road.length() : d;
      if (dd >= w.from - 4.0f && dd <= w.to + 4.0f) return true;
    }
    return false;
  };
  int count = std::max(0, data.snowbanks);
  // Every bank is the same sphere, squashed and turned into place.
  MeshBuilder bank;
  bank.addSphere({0, 0, 0}, 1.0f, rgba(glm::mix(data.look.snow, data.look.snowShade, 0.15f)), 4, 7);
  std::shared_ptr<Mesh> sphere = bank.build();
  for (int i = 0; i < count; ++i) {
    float d = road.length() * (float(i) + unit(rng) * 0.6f) / float(std::max(count, 1));
    int side = i % 2 ? 1 : -1;
    if (walled(side, d)) continue;
    RoadSection s = road.sectionAt(d);
    float lat = s.halfWidth + data.kerbWidth + data.vergeWidth + 0.8f + unit(rng) * 1.5f;
    float len = 3.0f + unit(rng) * 4.0f, wide = 1.4f + unit(rng), high = 1.0f + unit(rng) * 0.6f;
    // Half buried: only the rounded top shows, like a ploughed heap.
    glm::vec3 c = s.centre + s.flatRight * (float(side) * lat) - glm::vec3(0, 0.45f * high + 0.4f, 0);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), c) *
                  glm::mat4_cast(lookRotation(s.forward)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(wide, high, len));
    b.append(*sphere, m);
  }
  return b.build();
}

std::shared_ptr<Mesh> buildMountains(const GroundData& data, const RoadGeometry& road) {
  MeshBuilder b;
  std::mt19937 rng(data.seed + 2);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  glm::vec3 centre(0.0f);
  for (const RoadSection& s : road.sections()) centre += s.centre;
  if (!road.sections().empty()) centre /= float(road.sections().size());
  // Far away, so tint them towards the fog colour: the haze they would get.
  glm::vec3 rock = glm::mix(data.look.rock, data.look.fogColor, 0.6f);
  glm::vec3 snow = glm::mix(data.look.snow, data.look.fogColor, 0.35f);
  int n = std::max(0, data.mountains);
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * (float(i) + unit(rng) * 0.5f) / float(std::max(n, 1));
    float r = data.mountainRadius * (0.9f + 0.25f * unit(rng));
    glm::vec3 base = centre + glm::vec3(std::sin(a) * r, -20.0f, std::cos(a) * r);
    float height = 90.0f + 110.0f * unit(rng), radius = 130.0f + 90.0f * unit(rng);
    b.addCone(base, {0, height, 0}, radius, 7, rgba(rock));
    // The snow cap sits on the same slope, a hair wider so it covers the rock.
    b.addCone(base + glm::vec3(0, height * 0.55f, 0), {0, height * 0.45f + 0.5f, 0}, radius * 0.46f, 7,
              rgba(snow));
  }
  return b.build();
}

BuiltMesh buildViaduct(const GroundData& data, const RoadGeometry& road,
                       const std::vector<glm::vec3>& trainRoute) {
  BuiltMesh out;
  size_t n = trainRoute.size();
  if (n < 3) return out;
  MeshBuilder b;
  glm::vec4 deck = rgba(data.look.wall * 0.85f), rail = rgba(glm::vec3(0.22f, 0.2f, 0.2f)),
            pillar = rgba(data.look.wall * 0.95f);
  const float halfDeck = 2.6f, deckThick = 1.0f;
  size_t stride = 8;  // route points are half a metre apart: one deck piece per 4 m
  float sincePillar = 1e9f;
  for (size_t i = 0; i < n; i += stride) {
    glm::vec3 a = trainRoute[i], z = trainRoute[(i + stride) % n];
    glm::vec3 f = z - a;
    f.y = 0.0f;
    if (glm::length(f) < 1e-3f) continue;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f) * halfDeck;
    glm::vec3 down(0, deckThick, 0);
    b.addQuad(a - r, z - r, z + r, a + r, deck);                      // top
    b.addQuad(a - r - down, z - r - down, z - r, a - r, deck);        // left side
    b.addQuad(a + r, z + r, z + r - down, a + r - down, deck);        // right side
    b.addQuad(a + r - down, z + r - down, z - r - down, a - r - down, deck);  // underside
    glm::vec3 rr = glm::normalize(r);
    for (float lat : {-0.75f, 0.75f})
      b.addQuad(a + rr * (lat - 0.08f) + glm::vec3(0, 0.15f, 0), z + rr * (lat - 0.08f) + glm::vec3(0, 0.15f, 0),
                z + rr * (lat + 0.08f) + glm::vec3(0, 0.15f, 0), a + rr * (lat + 0.08f) + glm::vec3(0, 0.15f, 0), rail);
    sincePillar += glm::length(z - a);
    if (sincePillar >= 20.0f && distanceFromRoadEdge(road, a) > data.kerbWidth + data.vergeWidth + 2.0f) {
      sincePillar = 0.0f;
      float h = data.trainHeight + 2.0f;
      b.addBox(a - glm::vec3(0, deckThick + h * 0.5f, 0), {1.4f, h, 1.4f}, pillar);
      collisionBox(out, a - glm::vec3(0, deckThick + h * 0.5f, 0), {1.4f, h, 1.4f});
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
  glm::vec4 post = rgba(glm::vec3(0.25f, 0.27f, 0.32f)), banner = rgba(data.look.kerbRed);
  glm::quat rot = lookRotation(s.flatRight);
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 c = s.centre + s.flatRight * (side * lat) + glm::vec3(0, 3.5f, 0);
    b.addBox(c, {0.6f, 8.0f, 0.6f}, post, rot);
    collisionBox(out, c, {0.7f, 8.0f, 0.7f});
  }
  glm::vec3 top = s.centre + glm::vec3(0, 7.0f, 0);
  b.addBox(top, {0.4f, 1.6f, 2.0f * lat + 0.6f}, banner, rot);
  // Chequered band on the banner, both faces.
  int squares = 16;
  for (int i = 0; i < squares; ++i) {
    float l = -lat + (2.0f * lat) * (float(i) + 0.5f) / float(squares);
    glm::vec4 c = i % 2 ? rgba(data.look.kerbWhite) : rgba(glm::vec3(0.08f));
    b.addBox(top + s.flatRight * l + glm::vec3(0, 0.45f, 0), {0.45f, 0.45f, 2.0f * lat / float(squares)}, c, rot);
  }
  out.mesh = b.build();
  return out;
}

}  // namespace bl
