#include "road_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "scenes/palette.h"
#include "terrain.h"

namespace bl {

void colliderQuad(BuiltMesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  uint32_t base = uint32_t(out.colliderPositions.size());
  out.colliderPositions.insert(out.colliderPositions.end(), {a, b, c, d});
  out.colliderIndices.insert(out.colliderIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

// Cross-section edge points from left to right at one section.
struct Edges {
  glm::vec3 vergeL, kerbOutL, kerbInL, kerbInR, kerbOutR, vergeR;
};

Edges edgesOf(const GroundData& data, const RoadSection& s) {
  float hw = s.halfWidth, k = data.kerbWidth, v = data.vergeWidth;
  glm::vec3 c = s.centre, r = s.right;
  // Kerbs sit a hand higher than the asphalt; the verge slopes down into the snow.
  glm::vec3 kerbLift = s.up * 0.06f;
  Edges e;
  e.kerbInL = c - r * hw;
  e.kerbInR = c + r * hw;
  e.kerbOutL = c - r * (hw + k) + kerbLift;
  e.kerbOutR = c + r * (hw + k) + kerbLift;
  e.vergeL = c - r * (hw + k) - s.flatRight * v - glm::vec3(0, 0.35f, 0);
  e.vergeR = c + r * (hw + k) + s.flatRight * v - glm::vec3(0, 0.35f, 0);
  return e;
}

}  // namespace

float wallLateral(const GroundData& data, const RoadSection& s) {
  return s.halfWidth + data.kerbWidth + data.wallGap;
}

// On the low side of a banked curve the verge's outer edge can end below the
// land, whose coarse triangles then cut the verge into loose slivers; the
// drawn edge is lifted onto the land there.
Edges drawnEdges(const GroundData& data, const RoadSection& s, const Terrain* land) {
  Edges e = edgesOf(data, s);
  if (!land) return e;
  for (glm::vec3* p : {&e.vergeL, &e.vergeR}) p->y = std::max(p->y, land->heightAt(p->x, p->z) + 0.03f);
  return e;
}

BuiltMesh buildRoadMesh(const GroundData& data, const RoadGeometry& road, const Terrain* land) {
  BuiltMesh out;
  MeshBuilder b;
  const GroundLook& look = data.look;
  const auto& secs = road.sections();
  size_t n = secs.size();
  for (size_t i = 0; i < n; ++i) {
    Edges a = drawnEdges(data, secs[i], land), z = drawnEdges(data, secs[(i + 1) % n], land);
    Edges ca = edgesOf(data, secs[i]), cz = edgesOf(data, secs[(i + 1) % n]);
    // Asphalt with a slight tone change every other section, so speed reads.
    glm::vec3 asphalt = look.asphalt * ((i / 4) % 2 ? 1.0f : 0.96f);
    b.addQuad(a.kerbInL, z.kerbInL, z.kerbInR, a.kerbInR, palette::rgba(asphalt));
    glm::vec4 kerb = palette::rgba((i / 1) % 2 ? look.kerbRed : look.kerbWhite);
    b.addQuad(a.kerbOutL, z.kerbOutL, z.kerbInL, a.kerbInL, kerb);
    b.addQuad(a.kerbInR, z.kerbInR, z.kerbOutR, a.kerbOutR, kerb);
    glm::vec4 verge = palette::rgba(glm::mix(look.land, look.landShade, 0.35f));
    b.addQuad(a.vergeL, z.vergeL, z.kerbOutL, a.kerbOutL, verge);
    b.addQuad(a.kerbOutR, z.kerbOutR, z.vergeR, a.vergeR, verge);
    colliderQuad(out, ca.kerbInL, cz.kerbInL, cz.kerbInR, ca.kerbInR);
    colliderQuad(out, ca.kerbOutL, cz.kerbOutL, cz.kerbInL, ca.kerbInL);
    colliderQuad(out, ca.kerbInR, cz.kerbInR, cz.kerbOutR, ca.kerbOutR);
    colliderQuad(out, ca.vergeL, cz.vergeL, cz.kerbOutL, ca.kerbOutL);
    colliderQuad(out, ca.kerbOutR, cz.kerbOutR, cz.vergeR, ca.vergeR);
  }
  out.mesh = b.build();
  return out;
}

namespace {

// Paints flat strips on the road, a little above the asphalt.
class RoadPaint {
 public:
  explicit RoadPaint(const RoadGeometry& road) : road_(road) {}
  /// A strip from distance d0 to d1 between two lateral offsets.
  void strip(float d0, float d1, float l0, float l1, glm::vec4 color) {
    RoadSection a = road_.sectionAt(d0), z = road_.sectionAt(d1);
    auto p = [&](const RoadSection& s, float l) { return s.centre + s.right * l + s.up * kLift; };
    b_.addQuad(p(a, l0), p(z, l0), p(z, l1), p(a, l1), color);
  }
  std::shared_ptr<Mesh> build() { return b_.build(); }

 private:
  static constexpr float kLift = 0.03f;  // above the asphalt, against depth fighting
  const RoadGeometry& road_;
  MeshBuilder b_;
};

}  // namespace

std::shared_ptr<Mesh> buildRoadLines(const GroundData& data, const RoadGeometry& road) {
  RoadPaint b(road);
  glm::vec4 paint = palette::rgba(data.look.line);
  float len = road.length();
  for (float d = 6.0f; d + 3.0f < len - 3.0f; d += 9.0f) b.strip(d, d + 3.0f, -0.12f, 0.12f, paint);
  float step = road.step() * 2.0f;
  for (float d = 0.0f; d < len; d += step) {
    float hw = road.sectionAt(d).halfWidth;
    b.strip(d, std::min(d + step, len), -hw + 0.5f, -hw + 0.7f, paint);
    b.strip(d, std::min(d + step, len), hw - 0.7f, hw - 0.5f, paint);
  }
  return b.build();
}

std::shared_ptr<Mesh> buildStartMarks(const GroundData& data, const RoadGeometry& road) {
  RoadPaint b(road);
  glm::vec4 paint = palette::rgba(data.look.line);
  // Chequered finish line: two rows of squares across the road at distance 0.
  float hw = road.sectionAt(0.0f).halfWidth;
  int squares = 10;
  float sq = 2.0f * hw / float(squares);
  glm::vec4 black{0.08f, 0.08f, 0.09f, 1.0f};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < squares; ++i) {
      float d0 = -sq + float(row) * sq;
      b.strip(d0, d0 + sq, -hw + float(i) * sq, -hw + float(i + 1) * sq, (i + row) % 2 ? paint : black);
    }
  // Grid boxes: a painted bracket at each of the four start places.
  for (int row = 0; row < 2; ++row)
    for (int lane = -1; lane <= 1; lane += 2) {
      float d = -data.gridBehindFinish - float(row) * data.gridRowGap + 2.2f;
      float l = float(lane) * data.gridLaneOffset;
      b.strip(d - 0.25f, d, l - 1.3f, l + 1.3f, paint);
      b.strip(d - 4.5f, d, l - 1.3f, l - 1.1f, paint);
    }
  return b.build();
}

std::vector<WallRun> planWalls(const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
  const auto& secs = road.sections();
  size_t n = secs.size();
  std::vector<WallRun> runs;
  if (n == 0) return runs;
  float fastCurve = data.wallFastCurveRadius > 0.0f ? 1.0f / data.wallFastCurveRadius : 1e9f;
  for (int side : {-1, 1}) {
    std::vector<char> want(n, 0);
    for (size_t i = 0; i < n; ++i) {
      const RoadSection& s = secs[i];
      // Outside of a right curve is the left side.
      bool outside = (s.curvature > 0.0f && side < 0) || (s.curvature < 0.0f && side > 0);
      bool curve = outside && std::fabs(s.curvature) > fastCurve;
      float lat = wallLateral(data, s);
      glm::vec3 edge = s.centre + s.right * (s.halfWidth * float(side));
      glm::vec3 beyond = s.centre + s.flatRight * (float(side) * (lat + 10.0f));
      bool drop = edge.y - terrain.heightAt(beyond.x, beyond.z) > data.wallDropHeight;
      want[i] = curve || drop;
    }
    // Grow each stretch 12 m both ways, then drop stubs shorter than 16 m.
    int grow = int(12.0f / road.step());
    std::vector<char> grown(n, 0);
    for (size_t i = 0; i < n; ++i)
      if (want[i])
        for (int k = -grow; k <= grow; ++k) grown[size_t((long(i) + k + long(n)) % long(n))] = 1;
    // Walk from a gap so a run that spans the finish line stays one run.
    size_t startAt = 0;
    while (startAt < n && grown[startAt]) ++startAt;
    if (startAt == n) {
      runs.push_back({side, 0.0f, road.length()});
      continue;
    }
    for (size_t k = 0; k < n;) {
      size_t i = (startAt + k) % n;
      if (!grown[i]) {
        ++k;
        continue;
      }
      size_t len = 0;
      while (k + len < n && grown[(startAt + k + len) % n]) ++len;
      float from = secs[i].distance, to = from + float(len) * road.step();
      if (to - from >= 16.0f) runs.push_back({side, from, to});
      k += len;
    }
  }
  return runs;
}

BuiltMesh buildWalls(const GroundData& data, const RoadGeometry& road, const std::vector<WallRun>& runs,
                     Detail detail) {
  BuiltMesh out;
  MeshBuilder b;
  glm::vec4 face = palette::rgba(data.look.wall), shadeFace = palette::rgba(data.look.wall * 0.8f);
  const float thick = 0.5f, h = data.wallHeight;
  for (const WallRun& run : runs) {
    float step = road.step();
    int stripe = 0;
    for (float d = run.from; d < run.to - 1e-3f; d += step, ++stripe) {
      float e = std::min(d + step, run.to);
      RoadSection a = road.sectionAt(d), z = road.sectionAt(e);
      float s = float(run.side);
      auto base = [&](const RoadSection& sec, float extra) {
        float lat = wallLateral(data, sec) + extra;
        // Stand on the verge's slope below the wall, then a little lower, so no gap shows.
        float drop = 0.35f * std::clamp((lat - sec.halfWidth - data.kerbWidth) / data.vergeWidth, 0.0f, 1.0f);
        return sec.centre + sec.right * (s * (sec.halfWidth + data.kerbWidth)) +
               sec.flatRight * (s * (lat - sec.halfWidth - data.kerbWidth)) - glm::vec3(0, drop + 0.3f, 0);
      };
      glm::vec3 ai = base(a, 0), zi = base(z, 0), ao = base(a, thick), zo = base(z, thick);
      glm::vec3 up(0, h + 0.3f, 0);
      glm::vec4 top = palette::rgba((stripe / 2) % 2 ? data.look.kerbRed : data.look.kerbWhite);
      if (detail == Detail::Near) {
        b.addQuad(ai, zi, zi + up, ai + up, face);
        b.addQuad(ai + up, zi + up, zo + up, ao + up, top);
        b.addQuad(ao, ao + up, zo + up, zo, shadeFace);
      } else {
        // Half a metre of thickness is under a pixel from there: one face
        // down the middle, seen from both sides, and the striped top at the
        // mid level only.
        glm::vec3 am = 0.5f * (ai + ao), zm = 0.5f * (zi + zo);
        b.addQuad(am, zm, zm + up, am + up, face);
        if (detail == Detail::Mid) b.addQuad(ai + up, zi + up, zo + up, ao + up, top);
      }
      colliderQuad(out, ai, zi, zi + up, ai + up);
      colliderQuad(out, ai + up, zi + up, zo + up, ao + up);
      colliderQuad(out, ao, ao + up, zo + up, zo);
    }
  }
  out.mesh = b.build();
  return out;
}

}  // namespace bl
