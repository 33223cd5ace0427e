/*
 * Sweeps a cross-section along each tunnel run and joins neighbouring rings with quads into one
 * mesh: inner walls, ceiling and the mound over them. ringAt supplies the rings for the slices and
 * the end faces alike, so the pieces share corners and meet without gaps. Walls and ceiling also
 * go into the collider, while the mound and portal faces are only drawn.
 */
#include "tunnel.h"

#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "scenes/palette.h"

namespace bl {

namespace {

// Cross-section of a tunnel at one road section: inner wall feet and tops,
// the mound's crest and its feet out on the land.
struct Ring {
  glm::vec3 footL, topL, topR, footR, crestL, crestR, outL, outR;
};

Ring ringAt(const GroundData& data, const RoadGeometry& road, float distance) {
  RoadSection s = road.sectionAt(distance);
  float lat = wallLateral(data, s);
  // The wall feet sit 0.6 m below the road centre, and every other corner is measured from them,
  // so changing this moves the whole ring.
  glm::vec3 up(0, kTunnelHeight, 0), base = s.centre - glm::vec3(0, 0.6f, 0);
  Ring r;
  r.footL = base - s.flatRight * lat;
  r.footR = base + s.flatRight * lat;
  r.topL = r.footL + up;
  r.topR = r.footR + up;
  // The crest is pulled 3 m inwards from the wall tops, so the mound slopes from there down to
  // feet 16 m outside the walls.
  r.crestL = r.topL + glm::vec3(0, 2.5f, 0) + s.flatRight * 3.0f;
  r.crestR = r.topR + glm::vec3(0, 2.5f, 0) - s.flatRight * 3.0f;
  r.outL = r.footL - s.flatRight * 16.0f - glm::vec3(0, 0.5f, 0);
  r.outR = r.footR + s.flatRight * 16.0f - glm::vec3(0, 0.5f, 0);
  return r;
}

}  // namespace

BuiltMesh buildTunnels(const GroundData& data, const RoadGeometry& road) {
  BuiltMesh out;
  MeshBuilder b;
  float len = road.length();
  glm::vec4 inner = palette::rgba(data.look.wall * 0.45f), ceiling = palette::rgba(data.look.wall * 0.3f),
            portal = palette::rgba(data.look.wall),
            mound = palette::rgba(glm::mix(data.look.land, data.look.landShade, 0.3f)),
            crest = palette::rgba(data.look.land);
  for (const TunnelRun& run : data.tunnels) {
    float from = run.from * len, to = run.to * len, step = road.step();
    // The last slice is cut short at the run's end: 100 to 105 with a step of 2 gives 100-102,
    // 102-104 and 104-105. The small tolerance stops rounding from adding a sliver.
    for (float d = from; d < to - 1e-3f; d += step) {
      Ring a = ringAt(data, road, d), z = ringAt(data, road, std::min(d + step, to));
      b.addQuad(a.footL, z.footL, z.topL, a.topL, inner);
      b.addQuad(a.topR, z.topR, z.footR, a.footR, inner);
      b.addQuad(a.topL, z.topL, z.topR, a.topR, ceiling);
      b.addQuad(a.outL, z.outL, z.crestL, a.crestL, mound);
      b.addQuad(a.crestL, z.crestL, z.crestR, a.crestR, crest);
      b.addQuad(a.crestR, z.crestR, z.outR, a.outR, mound);
      colliderQuad(out, a.footL, z.footL, z.topL, a.topL);
      colliderQuad(out, a.topR, z.topR, z.footR, a.footR);
      colliderQuad(out, a.topL, z.topL, z.topR, a.topR);
    }
    // Portals: a face round each mouth, from the opening out to the mound.
    for (float d : {from, to}) {
      Ring r = ringAt(data, road, d);
      b.addQuad(r.outL, r.crestL, r.topL, r.footL, portal);
      b.addQuad(r.crestL, r.crestR, r.topR, r.topL, portal);
      b.addQuad(r.footR, r.topR, r.crestR, r.outR, portal);
    }
  }
  out.mesh = b.build();
  return out;
}

}  // namespace bl
