/*
 * Fills the land beside the road by picking spots relative to the centre line, rejecting the
 * unsuitable ones and setting the rest on the terrain. Each builder gathers its parts in one
 * MeshBuilder, so it yields one mesh, and the solid kinds add collider shapes beside it. Random
 * placement comes from a generator seeded by the ground's seed plus a number of its own, so
 * adding, removing or reordering a draw moves everything later in that builder. Fences draw
 * nothing at random, but need the planned walls first, because they leave gaps there.
 */
#include "roadside.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "route_index.h"
#include "scenes/palette.h"
#include "terrain.h"

namespace bl {

namespace {

// Own seeds of each kind, so a ground that adds one kind moves none of the others.
constexpr unsigned kRockSeed = 7, kBuildingSeed = 11;

// The land must stand more than 0.8 m above `waterLevel`; without water the level is ignored and
// any height passes.
bool dry(const GroundData& data, float landHeight) {
  return data.water.empty() || landHeight > data.waterLevel + 0.8f;
}

// A box's twelve triangles as collider triangles (centre, half extents, turn).
void colliderBox(BuiltMesh& out, glm::vec3 centre, glm::vec3 half, const glm::quat& turn) {
  // Boxes share one vertex list, so the indices of this one start after the corners already
  // stored.
  uint32_t base = uint32_t(out.colliderPositions.size());
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The face
    // table relies on this numbering.
    glm::vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    out.colliderPositions.push_back(centre + turn * corner);
  }
  // All six loops wind the same way round, so a reordered row would turn that face over.
  const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : faces)
    out.colliderIndices.insert(out.colliderIndices.end(),
                               {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

}  // namespace

// Measured from the asphalt edge, not the verge: with a half width of 5 m, a point 12 m from the
// centre line gives 7. Callers add kerb and verge themselves. Height plays no part in the length.
float distanceFromRoadEdge(const RoadGeometry& road, glm::vec3 p) {
  float d = road.nearestDistance(p);
  RoadSection s = road.sectionAt(d);
  glm::vec3 off = p - s.centre;
  return glm::length(glm::vec2(off.x, off.z)) - s.halfWidth;
}

bool walledAt(const std::vector<WallRun>& walls, float roadLength, int side, float distance, float margin) {
  for (const WallRun& w : walls) {
    if (w.side != side) continue;
    // A run may pass the lap length, so a distance before its start is tried one lap later. On a
    // 1000 m lap with a run from 950 to 1030, distance 20 becomes 1020 and is inside. Distances
    // must therefore lie within a single lap.
    float d = distance < w.from ? distance + roadLength : distance;
    if (d >= w.from - margin && d <= w.to + margin) return true;
  }
  return false;
}

BuiltMesh buildRocks(const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
  BuiltMesh out;
  MeshBuilder b;
  std::mt19937 rng(data.seed + kRockSeed);
  UnitDraw unit;
  glm::vec2 lo = terrain.minCorner(), hi = terrain.maxCorner();
  float minEdge = data.kerbWidth + data.vergeWidth + 4.0f;
  int placed = 0;
  // The cap of 30 tries a rock ends the loop on a ground with little room, which then gets fewer
  // rocks than asked for.
  for (int tries = 0; placed < data.rocks.count && tries < data.rocks.count * 30; ++tries) {
    glm::vec3 p{glm::mix(lo.x, hi.x, unit(rng)), 0.0f, glm::mix(lo.y, hi.y, unit(rng))};
    float edge = distanceFromRoadEdge(road, p);
    // Multiplying two draws favours small rocks: the average product is 0.25, so sizes from 1 to 5
    // m average 2 m.
    float size = glm::mix(data.rocks.minSize, data.rocks.maxSize, unit(rng) * unit(rng));
    if (edge < minEdge + size || edge > 200.0f) continue;
    p.y = terrain.heightAt(p.x, p.z);
    if (!dry(data, p.y)) continue;
    glm::vec3 radii{size * 0.5f, size * (0.3f + 0.2f * unit(rng)), size * (0.4f + 0.2f * unit(rng))};
    glm::vec3 tone = data.look.rock * (0.85f + 0.3f * unit(rng));
    MeshBuilder rock;
    rock.addSphere({0, 0, 0}, 1.0f, palette::rgba(tone), 3, 5);
    // Drawn one by one: operands are evaluated in no fixed order, and every
    // compiler must place the same rock (tilt first, as the grounds were made).
    const float tilt = (unit(rng) - 0.5f) * 0.5f;
    const float heading = unit(rng) * 6.28f;
    // Applied from the bottom up: the unit sphere is stretched, tilted, turned, then moved. Its
    // centre sits 0.4 of the vertical radius above the land, so before tilting about 70% of the
    // height shows.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p + glm::vec3(0, radii.y * 0.4f, 0)) *
                  glm::rotate(glm::mat4(1.0f), heading, glm::vec3(0, 1, 0)) *
                  glm::rotate(glm::mat4(1.0f), tilt, glm::vec3(1, 0, 0)) *
                  glm::scale(glm::mat4(1.0f), radii);
    b.append(rock.peek(), m);
    if (edge < 50.0f) {
      // The box ignores heading and tilt, so its width comes from the smaller horizontal radius:
      // radii of 1.0 and 0.9 m give r = 0.72 and a box 1.44 m wide. Rocks 50 m or more from the
      // edge get no collider.
      float r = std::min(radii.x, radii.z) * 0.8f;
      out.colliderBoxes.push_back({p + glm::vec3(0, radii.y * 0.4f, 0), {2.0f * r, 1.6f * radii.y, 2.0f * r}});
    }
    ++placed;
  }
  out.mesh = b.build();
  return out;
}

BuiltMesh buildBuildings(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                         const std::vector<glm::vec3>& trainRoute) {
  BuiltMesh out;
  MeshBuilder b;
  const BuildingSet& set = data.buildings;
  std::mt19937 rng(data.seed + kBuildingSeed);
  UnitDraw unit;
  std::vector<glm::vec3> railLine;
  // Every fourth route point is enough for a clearance test, and keeps the index small.
  for (size_t i = 0; i < trainRoute.size(); i += 4) railLine.push_back(trainRoute[i]);
  RouteIndex rails(railLine);
  std::vector<glm::vec3> placedAt;
  float len = road.length();
  for (int tries = 0; int(placedAt.size()) < set.count && tries < set.count * 40; ++tries) {
    float d = len * unit(rng);
    int side = unit(rng) < 0.5f ? -1 : 1;
    float back = 16.0f + 30.0f * unit(rng);
    glm::vec3 size{7.0f + 5.0f * unit(rng), 3.5f + 2.5f * unit(rng), 6.0f + 4.0f * unit(rng)};
    RoadSection s = road.sectionAt(d);
    glm::vec3 p = s.centre +
                  s.flatRight * (float(side) * (s.halfWidth + data.kerbWidth + data.vergeWidth + back));
    // Clear of every part of the road (it may pass close again elsewhere), the rails and the others.
    if (distanceFromRoadEdge(road, p) < back * 0.8f) continue;
    // The 20 m reach lets the index skip distant track. It must stay above the 14 m limit, since
    // answers are exact only within the reach.
    if (!railLine.empty() && rails.nearest({p.x, p.z}, 20.0f).first < 14.0f) continue;
    bool crowded = false;
    // Measured between centres. The largest body, 12 by 10 m, has a half diagonal of about 7.8 m,
    // so two bodies cannot touch at 22 m whatever their turns.
    for (glm::vec3 q : placedAt) crowded |= glm::length(glm::vec2(p.x - q.x, p.z - q.z)) < 22.0f;
    if (crowded) continue;
    // Sit on the lowest corner so no corner floats; the foot goes into the land.
    float ground = 1e9f;
    for (float dx : {-0.5f, 0.5f})
      for (float dz : {-0.5f, 0.5f})
        ground = std::min(ground, terrain.heightAt(p.x + dx * size.x, p.z + dz * size.z));
    if (!dry(data, ground)) continue;
    // The body is made 0.6 m taller to match, so its top still ends `size.y` above `ground`.
    p.y = ground - 0.6f;
    glm::quat turn = lookRotation(-s.flatRight * float(side));
    // The remainder keeps the index in range should the product reach the list's size. With no
    // colours listed the walls are light grey and no number is drawn.
    glm::vec3 wallColour = set.walls.empty()
                               ? glm::vec3(0.8f)
                               : set.walls[size_t(unit(rng) * float(set.walls.size())) % set.walls.size()];
    glm::vec3 body{size.x, size.y + 0.6f, size.z};
    glm::vec3 centre = p + glm::vec3(0, body.y * 0.5f, 0);
    b.addBox(centre, body, palette::rgba(wallColour), turn);
    glm::vec3 top = p + glm::vec3(0, body.y, 0);
    glm::vec4 roof = palette::rgba(set.roof);
    if (set.flatRoof) {
      b.addBox(top + glm::vec3(0, 0.2f, 0), {size.x + 0.4f, 0.4f, size.z + 0.4f}, roof, turn);
    } else {
      // Gable along the building's width: two sloping faces and two end triangles.
      glm::vec3 rx = turn * glm::vec3(0.5f * size.x + 0.3f, 0, 0),
                rz = turn * glm::vec3(0, 0, 0.5f * size.z + 0.3f);
      // The ridge runs along local x and rises 0.45 of the depth: 3.6 m on a house 8 m deep.
      glm::vec3 ridge(0, 0.45f * size.z, 0);
      b.addQuad(top - rx - rz, top - rx + ridge, top + rx + ridge, top + rx - rz, roof);
      b.addQuad(top - rx + rz, top + rx + rz, top + rx + ridge, top - rx + ridge, roof);
      glm::vec4 gable = palette::rgba(wallColour * 0.9f);
      // The end triangles stop at 0.95 of the roof's half depth, leaving the eaves a little proud
      // of them.
      b.addTriangle(top - rx - rz * 0.95f, top - rx + rz * 0.95f, top - rx + ridge, gable);
      b.addTriangle(top + rx - rz * 0.95f, top + rx + ridge, top + rx + rz * 0.95f, gable);
    }
    // A dark door on the face that looks at the road.
    glm::vec3 face = centre + turn * glm::vec3(0, -body.y * 0.5f + 1.1f, 0.5f * size.z + 0.05f);
    // Half the door's 0.1 m thickness equals its 0.05 m offset, so its back is flush with the wall
    // and its front stands clear of it.
    b.addBox(face, {1.2f, 2.2f, 0.1f}, palette::rgba(glm::vec3(0.22f, 0.16f, 0.12f)), turn);
    // Only the body is solid; roof and door have no collider.
    colliderBox(out, centre, body * 0.5f, turn);
    placedAt.push_back(p);
  }
  out.mesh = b.build();
  return out;
}

BuiltMesh buildCliffs(const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
  BuiltMesh out;
  MeshBuilder b;
  float len = road.length();
  std::mt19937 rng(data.seed + 13);
  UnitDraw unit;
  const float piece = 9.0f;
  for (const CliffRun& run : data.cliffs)
    for (float d = run.from * len; d < run.to * len; d += piece)
      for (int side : {-1, 1}) {
        RoadSection s = road.sectionAt(d + 0.5f * piece);
        // Behind the wall line, so a car meets the wall or the verge first.
        float lat = wallLateral(data, s) + 4.0f + 3.0f * unit(rng);
        // Half of the 10 m width is added to `lat`, which puts the face towards the road at `lat`
        // itself, 4 to 7 m behind the wall line.
        glm::vec3 foot = s.centre + s.flatRight * (float(side) * (lat + 5.0f));
        foot.y = std::min(terrain.heightAt(foot.x, foot.z), s.centre.y) - 1.0f;
        // The height is counted from the road, then extended down to the foot. With the road at
        // 10, land at 4 and a drawn height of 20, the foot is at 3, h is 27 and the top is at 30.
        float h = run.height * (0.75f + 0.5f * unit(rng)) + (s.centre.y - foot.y);
        glm::quat turn = lookRotation(s.forward);
        // Pieces are 12 m long but start every 9 m, so neighbours overlap and bends open no gaps.
        glm::vec3 size{10.0f, h, piece + 3.0f};
        glm::vec3 centre = foot + glm::vec3(0, 0.5f * h, 0);
        glm::vec3 tone = data.look.rock * (0.85f + 0.25f * unit(rng));
        // Two bands of rock, the upper one a little set back.
        b.addBox(centre - glm::vec3(0, 0.2f * h, 0), {size.x, 0.6f * h, size.z}, palette::rgba(tone), turn);
        // The bands meet 0.1 h above the centre. The narrower width and the 1.2 m shift together
        // set the upper face back 1.95 m.
        b.addBox(centre + glm::vec3(0, 0.3f * h, 0) + s.flatRight * (float(side) * 1.2f),
                 {size.x - 1.5f, 0.4f * h, size.z - 1.0f}, palette::rgba(tone * 1.12f), turn);
        // One box of the full size covers both bands, so the collider has no step.
        colliderBox(out, centre, 0.5f * size, turn);
      }
  out.mesh = b.build();
  return out;
}

std::shared_ptr<Mesh> buildFences(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                                  const std::vector<WallRun>& walls) {
  MeshBuilder b;
  float len = road.length();
  const float spacing = 4.0f, postHeight = 1.1f;
  for (const FenceRun& run : data.fences) {
    glm::vec4 wood = palette::rgba(run.colour), dark = palette::rgba(run.colour * 0.8f);
    for (int side : {-1, 1}) {
      glm::vec3 lastTop{0.0f};
      // Reset for each side and run, so no rail crosses the road or joins two separate runs.
      bool hasLast = false;
      for (float d = run.from * len; d < run.to * len; d += spacing) {
        // The remainder brings a run that passes the lap's end back into the range `walledAt`
        // expects. Forgetting the last post keeps a rail from spanning the walled stretch.
        if (walledAt(walls, len, side, std::fmod(d, len), 2.0f)) {
          hasLast = false;
          continue;
        }
        RoadSection s = road.sectionAt(d);
        glm::vec3 foot = s.centre +
                         s.flatRight * (float(side) * (s.halfWidth + data.kerbWidth + data.vergeWidth + 1.5f));
        foot.y = terrain.heightAt(foot.x, foot.z);
        glm::vec3 across = s.flatRight * 0.09f, along = s.forward * 0.09f;
        glm::vec3 up(0, postHeight, 0);
        // A post is two upright quads crossed at right angles, each 0.18 m wide, so it shows from
        // every side without a full box.
        b.addQuad(foot - across, foot - across + up, foot + across + up, foot + across, dark);
        b.addQuad(foot - along, foot - along + up, foot + along + up, foot + along, dark);
        glm::vec3 top = foot + up;
        if (hasLast)
          for (float h : {0.0f, -0.45f}) {
            // Each rail hangs 0.12 m down from its upper edge, which lies at the post top or 0.45
            // m below: 1.1 and 0.65 m above the land at the posts.
            glm::vec3 rail(0, h, 0), thick(0, 0.12f, 0);
            b.addQuad(lastTop + rail - thick, lastTop + rail, top + rail, top + rail - thick, wood);
          }
        lastTop = top;
        hasLast = true;
      }
    }
  }
  return b.build();
}

}  // namespace bl
