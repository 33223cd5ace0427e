/*
 * Turns a variant number and a few measurements into meshes for wheels, lights, bullbars and the
 * rear wing. The builders fill local MeshBuilders with simple solids and return the built result,
 * so calls share no state and need no order. Wheels are modelled round the origin with the axle
 * along x. The other parts take their positions from the CarShape, with +z towards the nose, so
 * one variant follows the proportions of different models.
 */
#include "scenes/cars/car_variants.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math_constants.h"
#include "scenes/cars/car_mesh_kit.h"

namespace bl {

namespace {

using namespace carmesh;
using namespace palette;

constexpr glm::vec4 kGoldTrim{0.95f, 0.74f, 0.2f, 1};
constexpr glm::vec4 kRimRed{0.85f, 0.1f, 0.1f, 1};
constexpr glm::vec4 kRimBlue{0.15f, 0.35f, 0.9f, 1};
constexpr glm::vec4 kBrightWhite{0.95f, 0.95f, 0.95f, 1};
constexpr glm::vec4 kAmber{1.0f, 0.62f, 0.1f, 1};
constexpr glm::vec4 kPoliceRed{1.0f, 0.12f, 0.1f, 1};
constexpr glm::vec4 kPoliceBlue{0.15f, 0.35f, 1.0f, 1};
constexpr glm::vec4 kFogYellow{1.0f, 0.9f, 0.25f, 1};
constexpr glm::vec4 kNeonGreen{0.2f, 1.0f, 0.4f, 1};
constexpr glm::vec4 kIceBlue{0.7f, 0.85f, 1.0f, 1};
constexpr glm::vec4 kPlowYellow{0.95f, 0.78f, 0.1f, 1};

// Spokes in the wheel plane at x, from the hub out to `reach`.
void addSpokes(MeshBuilder& b, float x, int count, float hub, float reach, float width, float phaseDeg,
               glm::vec4 color) {
  // Spokes are spaced evenly from `phaseDeg`, where 0 points along +z and 90 along +y. Five spokes
  // from 0 stand at 0, 72, 144, 216 and 288 degrees.
  for (int i = 0; i < count; ++i) {
    const float a = glm::radians(phaseDeg + 360.0f * static_cast<float>(i) / static_cast<float>(count));
    const glm::vec3 dir{0.0f, std::sin(a), std::cos(a)};
    addTube(b, glm::vec3(x, 0, 0) + dir * hub, glm::vec3(x, 0, 0) + dir * reach, width, color);
  }
}

// A flat ring in the wheel plane at x (a band of quads).
void addRing(MeshBuilder& b, float x, float inner, float outer, int segments, glm::vec4 color, float outward) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    auto at = [&](float r, float a) { return glm::vec3(x, std::sin(a) * r, std::cos(a) * r); };
    // The corners run in the same order for left and right wheels; the reference point passed
    // last, on the axle one unit inboard of the ring, changes side with `outward`.
    addFace(b, {at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1)}, color, {x - outward, 0, 0});
  }
}

}  // namespace

std::shared_ptr<Mesh> buildTireVariant(int variant, float r, float w, float outward) {
  MeshBuilder b;
  // The rubber's side wall lies at w / 2, so flat rings are held 0.004 off it; in the same plane
  // the two surfaces would flicker. With w = 0.2 and outward = -1, face is -0.104 and spokeX is
  // -0.12.
  const float face = outward * (w * 0.5f + 0.004f);
  const float spokeX = outward * (w * 0.5f + 0.02f);
  const glm::vec3 base{-w * 0.5f, 0, 0}, axle{w, 0, 0};
  switch (variant) {
    case 0:  // street: black tire, silver five-spoke rim
      b.addCylinder(base, axle, r, 14, kTireRubber);
      addRing(b, face, 0.5f * r, 0.66f * r, 14, kChrome, outward);
      // The spokes end at 0.58 r, within the ring's band of 0.5 r to 0.66 r, so they meet the rim
      // without a gap. The hub cap's 0.14 r hides their inner ends at 0.1 r.
      addSpokes(b, spokeX, 5, 0.1f * r, 0.58f * r, 0.07f * r + 0.02f, 0.0f, kChrome);
      b.addCylinder({spokeX - outward * 0.01f, 0, 0}, {outward * 0.04f, 0, 0}, 0.14f * r, 8, kDarkMetal);
      break;
    case 1:  // mud: deep tread blocks round a dark steel wheel
      b.addCylinder(base, axle, r * 0.93f, 12, kTireRubber);
      for (int i = 0; i < 12; ++i) {
        const float a = kTwoPi * (static_cast<float>(i) + 0.5f) / 12.0f;
        const glm::quat q = glm::angleAxis(a, glm::vec3(1, 0, 0));
        // Blocks alternate sides to form a staggered tread. A block 0.62 w wide, centred at 0.18
        // w, spans -0.13 w to 0.49 w: it crosses the middle yet stays inside the tire's half width
        // of 0.5 w.
        const float side = (i % 2 == 0) ? 0.18f : -0.18f;
        // The same rotation both places the block and turns it, so its 0.16 r side stays radial
        // and it stands about 0.1 r proud of the 0.93 r carcass.
        b.addBox(q * glm::vec3(side * w, 0.0f, r * 0.95f), {w * 0.62f, r * 0.2f, r * 0.16f}, kTireRubber, q);
      }
      b.addCylinder({face - outward * 0.01f, 0, 0}, {outward * 0.02f, 0, 0}, 0.55f * r, 10, kDarkMetal);
      for (int i = 0; i < 6; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 6.0f;
        // Each nut spans w / 2 + 0.01 to w / 2 + 0.03, while the steel disc ends at w / 2 + 0.014,
        // so the nuts are sunk slightly into it and don't float.
        b.addBox({spokeX, std::sin(a) * 0.32f * r, std::cos(a) * 0.32f * r},
                 {0.02f, 0.06f * r + 0.02f, 0.06f * r + 0.02f}, kChrome);
      }
      break;
    case 2:  // whitewall with a chrome hub cap
      b.addCylinder(base, axle, r, 16, kTireRubber);
      addRing(b, face, 0.62f * r, 0.86f * r, 16, kBrightWhite, outward);
      // The cap stops at 0.6 r and the white ring starts at 0.62 r, which leaves a thin line of
      // rubber between them. The cone's base at spokeX is inside the cap, whose outer end is at w
      // / 2 + 0.024.
      b.addCylinder({face - outward * 0.01f, 0, 0}, {outward * 0.03f, 0, 0}, 0.6f * r, 12, kChrome);
      b.addCone({spokeX, 0, 0}, {outward * 0.06f, 0, 0}, 0.22f * r, 8, kChrome);
      break;
    case 3:  // sport: thin rubber, big red ten-spoke rim
      b.addCylinder(base, axle, r, 16, kTireRubber);
      addRing(b, face, 0.68f * r, 0.8f * r, 16, kRimRed, outward);
      addSpokes(b, spokeX, 10, 0.12f * r, 0.72f * r, 0.05f * r + 0.012f, 9.0f, kRimRed);
      b.addCylinder({spokeX - outward * 0.01f, 0, 0}, {outward * 0.04f, 0, 0}, 0.13f * r, 8, kDarkMetal);
      break;
    case 4:  // gold three-blade star
      b.addCylinder(base, axle, r, 14, kTireRubber);
      addRing(b, face, 0.55f * r, 0.68f * r, 14, kGoldTrim, outward);
      // Three blades from 30 degrees stand at 30, 150 and 270, the last pointing straight down in
      // the wheel's own frame.
      addSpokes(b, spokeX, 3, 0.05f * r, 0.6f * r, 0.2f * r, 30.0f, kGoldTrim);
      b.addSphere({spokeX, 0, 0}, 0.13f * r, kGoldTrim, 3, 6);
      break;
    default:  // deep blue dish with a chrome lip
      b.addCylinder(base, axle, r, 14, kTireRubber);
      // The dish ends 0.005 beyond `face` and the lip sits at 0.008, just in front of it. The lip
      // starts at 0.58 r, so it covers the dish's edge at 0.6 r.
      b.addCylinder({face - outward * 0.06f, 0, 0}, {outward * 0.065f, 0, 0}, 0.6f * r, 14, kRimBlue);
      addRing(b, face + outward * 0.008f, 0.58f * r, 0.7f * r, 14, kChrome, outward);
      for (int i = 0; i < 5; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 5.0f;
        b.addBox({spokeX, std::sin(a) * 0.2f * r, std::cos(a) * 0.2f * r}, {0.02f, 0.05f, 0.05f}, kChrome);
      }
      break;
  }
  return b.build();
}

std::shared_ptr<Mesh> buildFarTireVariant(int variant, float r, float w, float outward) {
  // What each variant shows from afar: the tire's outer radius (the mud tire's
  // tread blocks stand round its 0.93 r carcass) and its wheel face as one or
  // two flat discs, outermost last. Spokes over rubber blur to a blend: `share`
  // is how much of the disc the rim's colour covers up close.
  struct Disc {
    glm::vec4 color;
    // Outer edge of the disc; it matches the outer edge of the ring or cap that buildTireVariant
    // draws for the same variant.
    float radius;  // share of r
    float share;
  };
  struct Look {
    float tire;
    Disc discs[2];
    int discCount;
  };
  // Rows are read by variant number, so their order must follow the cases of buildTireVariant, the
  // last row standing for its default. Change a rim's colour or radius there and the row here has
  // to change too. Entries past discCount are not read.
  static constexpr Look kLooks[] = {
      {1.0f, {{kChrome, 0.66f, 0.6f}, {}}, 1},                          // street five-spoke
      {1.04f, {{kDarkMetal, 0.55f, 1.0f}, {}}, 1},                      // mud
      {1.0f, {{kBrightWhite, 0.86f, 1.0f}, {kChrome, 0.6f, 1.0f}}, 2},  // whitewall
      {1.0f, {{kRimRed, 0.8f, 0.56f}, {}}, 1},                          // sport ten-spoke
      {1.0f, {{kGoldTrim, 0.68f, 0.58f}, {}}, 1},                       // gold star
      {1.0f, {{kChrome, 0.7f, 1.0f}, {kRimBlue, 0.58f, 1.0f}}, 2}};     // blue dish
  constexpr int kSides = 10;
  // Clamping keeps the index inside the table: variant 9 reads row 5.
  const Look& look = kLooks[std::clamp(variant, 0, static_cast<int>(std::size(kLooks)) - 1)];
  MeshBuilder b;
  b.addCylinder({-w * 0.5f, 0, 0}, {w, 0, 0}, r * look.tire, kSides, kTireRubber);
  for (int d = 0; d < look.discCount; ++d) {
    // Each further disc sits 0.004 more outboard, so the smaller second disc shows in front of the
    // first and leaves its edge visible as a ring: 0.004 and 0.008 off the rubber.
    const float x = outward * (w * 0.5f + 0.004f * static_cast<float>(d + 1));
    std::vector<glm::vec3> rim;
    for (int i = 0; i < kSides; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kSides);
      rim.push_back({x, std::sin(a) * look.discs[d].radius * r, std::cos(a) * look.discs[d].radius * r});
    }
    // A share of 0.6 gives 40% rubber and 60% rim colour; 1.0 gives the plain rim colour.
    addFace(b, rim, glm::mix(kTireRubber, look.discs[d].color, look.discs[d].share), {x - outward, 0, 0});
  }
  return b.build();
}

LightMeshes buildLightVariant(int variant, const CarShape& s) {
  MeshBuilder housing, lamps;
  // Roof lights measure their heights from this raised level, not from roofY itself.
  const float roof = s.roofY + 0.06f;
  const float rw = s.roofHalfWidth;
  const float barZ = s.roofZ + 0.2f;
  switch (variant) {
    case 0:  // roof bar, four amber spots
      housing.addBox({0, roof + 0.04f, barZ}, {rw * 2.0f, 0.06f, 0.12f}, kDarkMetal);
      for (int i = 0; i < 4; ++i) {
        // Centres fall at -0.75, -0.25, 0.25 and 0.75 of rw, symmetric about the middle. Each lamp
        // starts at the front face of its 0.14 deep box, hence the 0.07.
        const float x = -rw * 0.75f + rw * 0.5f * static_cast<float>(i);
        housing.addBox({x, roof + 0.14f, barZ}, {0.2f, 0.16f, 0.14f}, kDarkMetal);
        lamps.addCylinder({x, roof + 0.14f, barZ + 0.07f}, {0, 0, 0.03f}, 0.07f, 8, kAmber);
      }
      break;
    case 1:  // two big round white spots in chrome cans
      housing.addBox({0, roof + 0.04f, barZ}, {rw * 1.6f, 0.05f, 0.1f}, kChrome);
      for (float x : {-rw * 0.5f, rw * 0.5f}) {
        // The can ends at barZ + 0.1, where the lamp begins; the lamp's smaller radius leaves a
        // 0.02 chrome rim round it.
        housing.addCylinder({x, roof + 0.2f, barZ - 0.12f}, {0, 0, 0.22f}, 0.15f, 12, kChrome);
        lamps.addCylinder({x, roof + 0.2f, barZ + 0.1f}, {0, 0, 0.03f}, 0.13f, 12, kBrightWhite);
      }
      break;
    case 2:  // police bar, red and blue
      housing.addBox({0, roof + 0.03f, s.roofZ}, {rw * 1.7f, 0.05f, 0.3f}, kDarkMetal);
      for (int i = 0; i < 4; ++i) {
        // Blocks 0.38 rw wide at steps of 0.43 rw leave gaps of 0.05 rw. The first two, on the -x
        // side, are red.
        const float x = -rw * 0.64f + rw * 0.43f * static_cast<float>(i);
        lamps.addBox({x, roof + 0.12f, s.roofZ}, {rw * 0.38f, 0.13f, 0.26f}, i < 2 ? kPoliceRed : kPoliceBlue);
      }
      break;
    case 3:  // fog lights low on the bumper
      for (float x : {-s.bodyHalfWidth * 0.7f, s.bodyHalfWidth * 0.7f}) {
        housing.addBox({x, s.bumperY - 0.1f, s.noseZ + 0.03f}, {0.22f, 0.14f, 0.1f}, kDarkMetal);
        lamps.addCylinder({x, s.bumperY - 0.1f, s.noseZ + 0.08f}, {0, 0, 0.02f}, 0.06f, 10, kFogYellow);
      }
      break;
    case 4:  // LED strip along the front of the roof
      housing.addBox({0, roof + 0.02f, s.roofZ + 0.38f}, {rw * 1.9f, 0.07f, 0.1f}, kDarkMetal);
      for (int i = 0; i < 8; ++i) {
        // Eight lamps run from -0.84 rw to 0.84 rw, and their backs touch the strip's front face
        // at roofZ + 0.43. Changing the count means changing the start and step as well.
        const float x = -rw * 0.84f + rw * 0.24f * static_cast<float>(i);
        lamps.addBox({x, roof + 0.02f, s.roofZ + 0.44f}, {rw * 0.18f, 0.04f, 0.02f}, kIceBlue);
      }
      break;
    case 5:  // green underglow down both sides and under the nose
      // The side strips are centred between nose and tail and cover 70% of that length: a nose at
      // 2 and a tail at -2 give 2.8. Their height is fixed in the body frame, not taken from the
      // shape.
      for (float x : {-s.bodyHalfWidth * 0.9f, s.bodyHalfWidth * 0.9f})
        lamps.addBox({x, 0.16f, (s.noseZ + s.tailZ) * 0.5f}, {0.05f, 0.03f, (s.noseZ - s.tailZ) * 0.7f},
                     kNeonGreen);
      lamps.addBox({0, 0.16f, s.noseZ - 0.3f}, {s.bodyHalfWidth * 1.4f, 0.03f, 0.05f}, kNeonGreen);
      housing.addBox({0, 0.18f, s.tailZ + 0.3f}, {s.bodyHalfWidth * 1.2f, 0.02f, 0.05f}, kDarkMetal);
      break;
    case 6:  // one orange beacon on the roof
      // The parts stack upwards from `roof`: base to 0.07, lamp to 0.21, cone tip at 0.29. Each
      // start is the previous end, so a new height must be carried up the stack.
      housing.addCylinder({0, roof, s.roofZ}, {0, 0.07f, 0}, 0.16f, 10, kDarkMetal);
      lamps.addCylinder({0, roof + 0.07f, s.roofZ}, {0, 0.14f, 0}, 0.12f, 10, kAmber);
      lamps.addCone({0, roof + 0.21f, s.roofZ}, {0, 0.08f, 0}, 0.12f, 10, kAmber);
      break;
    default:  // twin hood spots by the windscreen
      for (float x : {-s.bodyHalfWidth * 0.45f, s.bodyHalfWidth * 0.45f}) {
        housing.addBox({x, s.hoodY + 0.05f, s.hoodZ - 0.05f}, {0.08f, 0.1f, 0.08f}, kDarkMetal);
        // The can's underside is at hoodY + 0.07 and the post's top at hoodY + 0.1, so the two
        // overlap and stay joined.
        housing.addCylinder({x, s.hoodY + 0.16f, s.hoodZ - 0.14f}, {0, 0, 0.18f}, 0.09f, 10, kDarkMetal);
        lamps.addCylinder({x, s.hoodY + 0.16f, s.hoodZ + 0.04f}, {0, 0, 0.02f}, 0.08f, 10, kIceBlue);
      }
      break;
  }
  // Keeps the housing mesh from being empty: a variant that adds only lamps still gets a tiny dark
  // box.
  if (housing.triangleCount() == 0) housing.addBox({0, 0.2f, 0}, {0.02f, 0.02f, 0.02f}, kDarkMetal);
  return {housing.build(), lamps.build()};
}

std::shared_ptr<Mesh> buildBullbarVariant(int variant, const CarShape& s) {
  MeshBuilder b;
  const float z = s.noseZ + 0.12f;
  const float w = s.bodyHalfWidth * 0.85f;
  const float y = s.bumperY;
  switch (variant) {
    case 0:  // plain tube bar on two uprights
      addRoundTube(b, {-w, y + 0.12f, z}, {w, y + 0.12f, z}, 0.05f, 8, kChrome);
      for (float x : {-w * 0.55f, w * 0.55f})
        addRoundTube(b, {x, y - 0.2f, z}, {x, y + 0.17f, z}, 0.045f, 8, kChrome);
      break;
    case 1:  // push bar with a grille and rubber pads
      addTube(b, {-w, y + 0.3f, z}, {w, y + 0.3f, z}, 0.08f, kDarkMetal);
      addTube(b, {-w, y - 0.15f, z}, {w, y - 0.15f, z}, 0.1f, kDarkMetal);
      for (int i = 0; i < 7; ++i) {
        // Dividing by 6, one less than the number of bars, puts the first bar at -w, the fourth at
        // 0 and the last at w, flush with the rails' ends.
        const float x = -w + w * 2.0f * static_cast<float>(i) / 6.0f;
        addTube(b, {x, y - 0.15f, z}, {x, y + 0.3f, z}, 0.05f, kDarkMetal);
      }
      for (float x : {-w * 0.4f, w * 0.4f})
        b.addBox({x, y + 0.08f, z + 0.08f}, {0.2f, 0.3f, 0.08f}, kTireRubber);
      break;
    case 2:  // snow plough wedge
      // Profile points are (z, y) pairs seen from the side. The foot reaches 0.35 ahead of z and
      // the top only 0.05, so the blade leans back as it rises.
      addProfileSolid(
          b, {{z - 0.05f, y - 0.3f}, {z + 0.35f, y - 0.3f}, {z + 0.05f, y + 0.35f}, {z - 0.05f, y + 0.35f}},
          w * 1.2f, w * 1.15f, kPlowYellow);
      // The arms run back to z - 0.25, which is 0.13 behind the nose, so they appear fixed inside
      // the body.
      for (float x : {-w * 0.5f, w * 0.5f}) addTube(b, {x, y, z - 0.25f}, {x, y, z}, 0.07f, kDarkMetal);
      break;
    case 3:  // roo bar with a tall centre hoop
      addRoundTube(b, {-w, y - 0.1f, z}, {w, y - 0.1f, z}, 0.05f, 8, kDarkMetal);
      for (float x : {-0.35f, 0.35f}) {
        addRoundTube(b, {x, y - 0.1f, z}, {x, s.hoodY + 0.12f, z - 0.05f}, 0.045f, 8, kDarkMetal);
        addRoundTube(b, {x * 2.2f, y - 0.1f, z}, {x * 1.6f, y + 0.25f, z}, 0.04f, 8, kDarkMetal);
      }
      addRoundTube(b, {-0.35f, s.hoodY + 0.12f, z - 0.05f}, {0.35f, s.hoodY + 0.12f, z - 0.05f}, 0.045f, 8,
                   kDarkMetal);
      // These ends repeat 0.35 * 2.2 = 0.77 and 0.35 * 1.6 = 0.56 from the loop above; change them
      // together or the side loops come apart.
      addRoundTube(b, {-0.77f, y + 0.25f, z}, {-0.56f, y + 0.25f, z}, 0.04f, 8, kDarkMetal);
      addRoundTube(b, {0.56f, y + 0.25f, z}, {0.77f, y + 0.25f, z}, 0.04f, 8, kDarkMetal);
      break;
    default:  // ram beam with spikes
      b.addBox({0, y, z}, {w * 2.0f, 0.22f, 0.16f}, kDarkMetal);
      for (int i = 0; i < 4; ++i) {
        const float x = -w * 0.75f + w * 0.5f * static_cast<float>(i);
        // The spikes stand on the beam's front face, half its 0.16 depth ahead of z.
        b.addCone({x, y, z + 0.08f}, {0, 0, 0.32f}, 0.08f, 8, kChrome);
      }
      break;
  }
  return b.build();
}

std::shared_ptr<Mesh> buildExtraPart(const CarShape& s) {
  MeshBuilder b;
  const float z = s.tailZ + 0.28f;
  const float top = s.tailTopY + 0.32f;
  const float w = s.bodyHalfWidth * 0.9f;
  // The struts start 0.02 below the tail's top so that no gap shows, and lean back by 0.05 on the
  // way up.
  for (float x : {-w * 0.6f, w * 0.6f})
    addTube(b, {x, s.tailTopY - 0.02f, z + 0.05f}, {x, top, z}, 0.06f, kDarkMetal);
  // The blade is 0.04 thick and rises 0.06 from its front edge to its rear edge.
  addProfileSolid(
      b, {{z + 0.22f, top}, {z - 0.2f, top + 0.06f}, {z - 0.22f, top + 0.02f}, {z + 0.2f, top - 0.04f}}, w, w,
      s.accentColor);
  // The end plates reach 0.25 before and behind z, and from top - 0.05 to top + 0.17, enough to
  // cover the blade's ends.
  for (float x : {-w, w}) b.addBox({x, top + 0.06f, z}, {0.03f, 0.22f, 0.5f}, s.mainColor);
  return b.build();
}

}  // namespace bl
