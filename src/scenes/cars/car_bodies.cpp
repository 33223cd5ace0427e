/*
 * Builds each car body from code as a fixed set of meshes, one for each part slot. buildBodyParts
 * picks a builder and a CarShape by model index, lets the builder append boxes, tubes, cylinders
 * and outlines to the slots, then turns each slot into a mesh. Slot 0 is the shell, 1 the cabin, 2
 * the roof or windscreen, 3 the nose, 4 the rear, 5 the headlights, 6 the model's extras and 7 the
 * underside with its wheel surrounds. The nose points along +z, y is up and the car is centred on
 * x 0. Positions taken from CarShape follow the shape, while literal ones have to be changed by
 * hand with it.
 */
#include "scenes/cars/car_bodies.h"

#include <cmath>
#include <functional>
#include <vector>

#include "scenes/cars/car_mesh_kit.h"
#include "scenes/cars/car_shape.h"

namespace bl {

namespace {

using namespace carmesh;
using namespace palette;
using Parts = std::array<MeshBuilder, kBodyPartCount>;
using V2 = std::vector<glm::vec2>;

// Dark flares over the four wheels, at the body's side.
void addArches(MeshBuilder& b, const CarShape& s, float x) {
  // One call does the front and rear wheel of the side at x, so the bodies call it twice, with x
  // of either sign.
  for (float axle : {s.frontAxleZ, s.rearAxleZ}) {
    const float r = s.wheelRadius + 0.09f;
    for (int i = 0; i < 5; ++i) {
      // Angle 0 points forward and 90 up. Five chords of 35 degrees run from 20 degrees, over the
      // top, to 195, which ends 15 degrees below axle height behind the wheel.
      const float a0 = glm::radians(20.0f + 35.0f * static_cast<float>(i));
      const float a1 = glm::radians(20.0f + 35.0f * static_cast<float>(i + 1));
      const glm::vec3 p0{x, s.wheelRadius + std::sin(a0) * r, axle + std::cos(a0) * r};
      const glm::vec3 p1{x, s.wheelRadius + std::sin(a1) * r, axle + std::cos(a1) * r};
      addTube(b, p0, p1, 0.1f, kUnderbody);
    }
  }
}

// The plate is 0.12 thick and centred on y, so y + 0.06 should reach the shell's floor to leave no
// gap: the pickup passes 0.45, giving 0.51 against a floor at 0.5. It covers 80 percent of the
// body's width and 85 percent of its length.
void addUnderbody(MeshBuilder& b, const CarShape& s, float y) {
  b.addBox({0, y, (s.noseZ + s.tailZ) * 0.5f}, {s.bodyHalfWidth * 1.6f, 0.12f, (s.noseZ - s.tailZ) * 0.85f},
           kUnderbody);
}

// Pair of lamps on the nose: round ones or slim bars.
void addHeadlights(MeshBuilder& b, const CarShape& s, float y, float x, bool round, float size) {
  for (float side : {-1.0f, 1.0f}) {
    // Both lamp kinds end 0.02 in front of the nose: the cylinder runs from 0.08 behind it over a
    // length of 0.1, and the bar is 0.08 deep around this centre. The rest is sunk into the body.
    const glm::vec3 c{side * x, y, s.noseZ - 0.02f};
    if (round)
      b.addCylinder(c - glm::vec3(0, 0, 0.06f), {0, 0, 0.1f}, size, 10, kHeadlight);
    else
      b.addBox(c, {size * 3.0f, size, 0.08f}, kHeadlight);
  }
}

void addTaillights(MeshBuilder& b, const CarShape& s, float y, float x, glm::vec3 size) {
  for (float side : {-1.0f, 1.0f}) b.addBox({side * x, y, s.tailZ + 0.01f}, size, kTaillight);
}

void addExhausts(MeshBuilder& b, const CarShape& s, float y, std::initializer_list<float> xs) {
  // Each pipe starts 0.1 inside the tail and ends 0.12 behind it, so its front end stays hidden.
  for (float x : xs) b.addCylinder({x, y, s.tailZ + 0.1f}, {0, 0, -0.22f}, 0.06f, 8, kChrome);
}

void buggy(Parts& p, const CarShape& s) {
  const glm::vec4 paint = s.mainColor, cage = s.accentColor;
  // Outline points are (z, y) pairs, followed by the half-width at the bottom and at the top. The
  // outlines in these builders all run the same way round, anticlockwise with the nose to the
  // right; keep to that in a new one.
  addProfileSolid(
      p[0], V2{{-1.55f, 0.36f}, {1.3f, 0.36f}, {1.78f, 0.6f}, {1.45f, 0.82f}, {-1.3f, 0.88f}, {-1.6f, 0.62f}},
      0.64f, 0.56f, paint);
  // Cockpit: two bucket seats and a dash.
  for (float x : {-0.3f, 0.3f}) {
    p[1].addBox({x, 0.98f, -0.25f}, {0.44f, 0.2f, 0.5f}, kDarkMetal);
    // The negative turn about x tips the top of the backrest towards the tail.
    p[1].addBox({x, 1.25f, -0.52f}, {0.44f, 0.6f, 0.12f}, kDarkMetal,
                glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0)));
  }
  p[1].addBox({0, 1.0f, 0.55f}, {1.0f, 0.22f, 0.3f}, kUnderbody);
  p[1].addCylinder({0, 1.05f, 0.3f}, {0, 0.12f, -0.1f}, 0.16f, 10, kDarkMetal);  // wheel
  // Small wind deflector.
  addFace(p[2], {{-0.5f, 0.9f, 0.72f}, {0.5f, 0.9f, 0.72f}, {0.5f, 1.2f, 0.6f}, {-0.5f, 1.2f, 0.6f}}, kGlass,
          {0, 1.0f, 0.0f});
  // Nose: skid plate and a tube bumper.
  p[3].addBox({0, 0.42f, 1.7f}, {1.0f, 0.1f, 0.4f}, kDarkMetal,
              glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)));
  addTube(p[3], {-0.6f, 0.55f, 1.85f}, {0.6f, 0.55f, 1.85f}, 0.08f, cage);
  // Rear: engine block with fins, tail lights, twin pipes.
  p[4].addBox({0, 1.05f, -1.2f}, {0.9f, 0.45f, 0.6f}, kDarkMetal);
  // Four fins 0.12 apart, at z -1.0 to -1.36, stay within the engine block, which reaches from
  // -0.9 to -1.5.
  for (int i = 0; i < 4; ++i)
    p[4].addBox({0, 1.3f + 0.02f, -1.0f - 0.12f * static_cast<float>(i)}, {0.8f, 0.05f, 0.05f}, kChrome);
  addTaillights(p[4], s, 0.72f, 0.48f, {0.18f, 0.1f, 0.04f});
  addExhausts(p[4], s, 0.95f, {-0.28f, 0.28f});
  addHeadlights(p[5], s, 0.68f, 0.38f, true, 0.11f);
  // Roll cage: two hoops, top rails, a cross brace and A-pillars to the nose.
  const float top = s.roofY, w = 0.55f;
  // Each hoop leans 0.05 inwards and 0.05 back, so the tops are at z 0.4 and -0.83. The rails,
  // pillars and rear stays below use those two numbers directly, so move them together.
  for (float z : {0.45f, -0.78f}) {
    addTube(p[6], {-w, 0.85f, z}, {-w + 0.05f, top, z - 0.05f}, 0.08f, cage);
    addTube(p[6], {w, 0.85f, z}, {w - 0.05f, top, z - 0.05f}, 0.08f, cage);
    addTube(p[6], {-w + 0.05f, top, z - 0.05f}, {w - 0.05f, top, z - 0.05f}, 0.08f, cage);
  }
  for (float x : {-w + 0.05f, w - 0.05f}) {
    addTube(p[6], {x, top, 0.4f}, {x, top, -0.83f}, 0.08f, cage);
    addTube(p[6], {x, 0.85f, 1.25f}, {x, top, 0.4f}, 0.08f, cage);
    addTube(p[6], {x, top, -0.83f}, {x * 0.8f, 0.9f, -1.5f}, 0.08f, cage);
  }
  addTube(p[6], {-w, top, -0.83f}, {w, 1.0f, -0.8f}, 0.07f, cage);
  // Suspension arms out to the wheels and little mudguards over them.
  for (float z : {s.frontAxleZ, s.rearAxleZ})
    for (float side : {-1.0f, 1.0f}) {
      // The lower arm starts 0.15 ahead of the axle and the upper one 0.15 behind it; both end at
      // the axle's z, 0.1 inside the wheel's centre line.
      addTube(p[7], {side * 0.5f, 0.45f, z + 0.15f}, {side * (s.trackHalf - 0.1f), s.wheelRadius, z}, 0.06f,
              kDarkMetal);
      addTube(p[7], {side * 0.5f, 0.65f, z - 0.15f}, {side * (s.trackHalf - 0.1f), s.wheelRadius + 0.1f, z},
              0.06f, kDarkMetal);
      // Sits 0.08 above the top of the tyre. Multiplying the turn by side mirrors it, so the outer
      // edge rises on both sides.
      p[7].addBox({side * s.trackHalf, s.wheelRadius * 2.0f + 0.08f, z}, {0.42f, 0.05f, 0.6f}, paint,
                  glm::angleAxis(glm::radians(side * 8.0f), glm::vec3(0, 0, 1)));
    }
  addUnderbody(p[7], s, 0.3f);
}

// The two coupes share a build: lower shell, glass cabin, roof slab and pillars.
struct CoupeLines {
  // Side outline of the painted lower body, as (z, y) points.
  V2 shell;
  // Half-widths of the shell at its bottom and top; a smaller upper value makes the sides lean in.
  float shellLow, shellHigh;
  V2 cabin;
  float cabinLow, cabinHigh;
  // Length of the roof slab along z, centred on the shape's roofZ.
  float roofLength;
};

// Fills slots 0, 1 and 7 and lays the roof slab in slot 2. The pillars are left to each coupe
// because they follow the slopes of its own cabin outline.
void coupeCommon(Parts& p, const CarShape& s, const CoupeLines& l) {
  addProfileSolid(p[0], l.shell, l.shellLow, l.shellHigh, s.mainColor);
  addProfileSolid(p[1], l.cabin, l.cabinLow, l.cabinHigh, kGlass);
  // Roof slab over the glass, then the A and C pillars in paint.
  p[2].addBox({0, s.roofY - 0.02f, s.roofZ}, {s.roofHalfWidth * 2.0f + 0.04f, 0.06f, l.roofLength},
              s.mainColor);
  // The coupes set their arches 0.02 inside the body's half-width; the pickup and minibus set them
  // 0.02 outside.
  addArches(p[7], s, s.bodyHalfWidth - 0.02f);
  addArches(p[7], s, -(s.bodyHalfWidth - 0.02f));
  addUnderbody(p[7], s, 0.22f);
}

void lcoupe(Parts& p, const CarShape& s) {
  coupeCommon(
      p, s,
      {V2{{-2.15f, 0.24f},
          {2.15f, 0.24f},
          {2.25f, 0.48f},
          {2.0f, 0.72f},
          {0.9f, 0.82f},
          {-1.7f, 0.88f},
          {-2.15f, 0.8f},
          {-2.22f, 0.5f}},
       0.92f, 0.88f, V2{{0.8f, 0.8f}, {0.0f, 1.22f}, {-0.9f, 1.22f}, {-1.6f, 0.87f}}, 0.82f, 0.6f, 0.95f});
  for (float side : {-1.0f, 1.0f}) {
    // Follows the cabin's front edge: the outline goes from (0.8, 0.8) to (0, 1.22) in (z, y), the
    // tube from (0.78, 0.82) to (0, 1.2). The next tube does the same at the back, so a new cabin
    // outline needs new tube ends.
    addTube(p[2], {side * 0.78f, 0.82f, 0.78f}, {side * 0.6f, 1.2f, 0.0f}, 0.07f, s.mainColor);
    addTube(p[2], {side * 0.6f, 1.2f, -0.9f}, {side * 0.8f, 0.86f, -1.55f}, 0.09f, s.mainColor);
  }
  p[3].addBox({0, 0.32f, 2.18f}, {1.7f, 0.16f, 0.2f}, s.accentColor);
  p[3].addBox({0, 0.52f, 2.22f}, {0.8f, 0.12f, 0.05f}, kUnderbody);  // grille
  p[4].addBox({0, 0.34f, -2.18f}, {1.7f, 0.18f, 0.14f}, s.accentColor);
  addTaillights(p[4], s, 0.68f, 0.62f, {0.42f, 0.1f, 0.04f});
  addExhausts(p[4], s, 0.3f, {-0.5f, 0.5f});
  // For bars the size is the height and the width is three times that, here 0.24 by 0.08.
  addHeadlights(p[5], s, 0.62f, 0.62f, false, 0.08f);
  // Side skirts and a lip spoiler on the trunk.
  for (float side : {-1.0f, 1.0f}) p[6].addBox({side * 0.93f, 0.28f, 0.0f}, {0.05f, 0.1f, 2.3f}, s.accentColor);
  p[6].addBox({0, 0.93f, -2.05f}, {1.5f, 0.05f, 0.22f}, s.accentColor,
              glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0)));
}

void hcoupe(Parts& p, const CarShape& s) {
  coupeCommon(
      p, s,
      {V2{{-2.25f, 0.22f},
          {2.25f, 0.2f},
          {2.35f, 0.4f},
          {2.0f, 0.6f},
          {0.6f, 0.78f},
          {-1.9f, 0.92f},
          {-2.28f, 0.86f},
          {-2.32f, 0.5f}},
       0.98f, 0.9f, V2{{0.55f, 0.78f}, {-0.3f, 1.12f}, {-1.0f, 1.12f}, {-1.95f, 0.9f}}, 0.8f, 0.55f, 0.75f});
  for (float side : {-1.0f, 1.0f}) {
    // These ends follow this cabin's edges, from z 0.55 up to -0.3 in front and from -1.0 down to
    // -1.9 behind.
    addTube(p[2], {side * 0.8f, 0.78f, 0.55f}, {side * 0.56f, 1.1f, -0.3f}, 0.06f, s.mainColor);
    addTube(p[2], {side * 0.56f, 1.1f, -1.0f}, {side * 0.8f, 0.9f, -1.9f}, 0.12f, s.mainColor);
  }
  // Gold splitter and dark intakes in the nose.
  p[3].addBox({0, 0.2f, 2.3f}, {1.9f, 0.04f, 0.25f}, s.accentColor);
  for (float x : {-0.6f, 0.0f, 0.6f}) p[3].addBox({x, 0.33f, 2.3f}, {0.42f, 0.1f, 0.08f}, kUnderbody);
  p[4].addBox({0, 0.3f, -2.25f}, {1.7f, 0.16f, 0.2f}, kUnderbody);  // diffuser
  // Seven fins from x -0.66 to 0.66, symmetrical because i runs from -3 to 3, inside the 1.7 wide
  // diffuser.
  for (int i = -3; i <= 3; ++i)
    p[4].addBox({0.22f * static_cast<float>(i), 0.26f, -2.33f}, {0.03f, 0.12f, 0.1f}, kDarkMetal);
  // Takes the place of the pair of lamps that addTaillights gives the other bodies.
  p[4].addBox({0, 0.8f, -2.3f}, {1.7f, 0.06f, 0.04f}, kTaillight);  // full-width light bar
  addExhausts(p[4], s, 0.3f, {-0.4f, -0.28f, 0.28f, 0.4f});
  addHeadlights(p[5], s, 0.5f, 0.66f, false, 0.05f);
  // Side intakes, gold stripe and a ducktail.
  for (float side : {-1.0f, 1.0f}) {
    p[6].addBox({side * 0.97f, 0.55f, -0.9f}, {0.04f, 0.2f, 0.6f}, kUnderbody);
    p[6].addBox({side * 0.985f, 0.4f, 0.2f}, {0.02f, 0.04f, 3.6f}, s.accentColor);
  }
  p[6].addBox({0, 0.97f, -2.15f}, {1.6f, 0.05f, 0.25f}, s.accentColor,
              glm::angleAxis(glm::radians(-14.0f), glm::vec3(1, 0, 0)));
}

void pickup(Parts& p, const CarShape& s) {
  const glm::vec4 paint = s.mainColor, trim = s.accentColor;
  addProfileSolid(
      p[0], V2{{-2.45f, 0.5f}, {2.38f, 0.5f}, {2.48f, 0.78f}, {2.38f, 1.2f}, {0.6f, 1.26f}, {-2.45f, 1.05f}},
      1.0f, 0.98f, paint);
  // The glass starts at 1.24 in front, just under the shell's top edge of 1.26, so the two overlap
  // without a slit.
  addProfileSolid(p[1], V2{{0.62f, 1.24f}, {0.1f, 1.95f}, {-0.45f, 1.95f}, {-0.52f, 1.2f}}, 0.9f, 0.82f,
                  kGlass);
  p[2].addBox({0, 1.99f, -0.18f}, {1.66f, 0.08f, 0.6f}, paint);
  for (float side : {-1.0f, 1.0f}) {
    addTube(p[2], {side * 0.88f, 1.24f, 0.6f}, {side * 0.82f, 1.97f, 0.08f}, 0.08f, paint);
    addTube(p[2], {side * 0.88f, 1.2f, -0.5f}, {side * 0.82f, 1.97f, -0.47f}, 0.12f, paint);
  }
  // Chrome bumper and a tall grille.
  p[3].addBox({0, 0.62f, 2.46f}, {2.0f, 0.22f, 0.18f}, kChrome);
  p[3].addBox({0, 0.98f, 2.44f}, {1.2f, 0.3f, 0.05f}, kDarkMetal);
  // Five bars from x -0.44 to 0.44 inside the 1.2 wide grille. Their front faces stand 0.02 ahead
  // of it, which keeps the surfaces from flickering.
  for (int i = -2; i <= 2; ++i)
    p[3].addBox({0.22f * static_cast<float>(i), 0.98f, 2.47f}, {0.04f, 0.28f, 0.03f}, kChrome);
  // Tailgate, bumper and lamps.
  p[4].addBox({0, 1.28f, -2.45f}, {1.9f, 0.46f, 0.08f}, paint);
  p[4].addBox({0, 0.6f, -2.5f}, {1.95f, 0.2f, 0.14f}, kChrome);
  addTaillights(p[4], s, 1.3f, 0.88f, {0.12f, 0.34f, 0.05f});
  addHeadlights(p[5], s, 1.0f, 0.78f, true, 0.13f);
  // The bed: two walls and the cab wall, a roll bar behind the cab.
  for (float side : {-1.0f, 1.0f}) p[6].addBox({side * 0.95f, 1.28f, -1.5f}, {0.1f, 0.46f, 1.9f}, paint);
  p[6].addBox({0, 1.06f, -1.5f}, {1.8f, 0.04f, 1.9f}, kDarkMetal);  // bed floor liner
  // The posts start at 1.5, just below the top of the bed walls at 1.51, and lean inwards to meet
  // the ends of the crossbar at x 0.8 and y 2.15.
  for (float side : {-1.0f, 1.0f})
    addTube(p[6], {side * 0.85f, 1.5f, -0.62f}, {side * 0.8f, 2.15f, -0.62f}, 0.09f, trim);
  addTube(p[6], {-0.8f, 2.15f, -0.62f}, {0.8f, 2.15f, -0.62f}, 0.09f, trim);
  addArches(p[7], s, s.bodyHalfWidth + 0.02f);
  addArches(p[7], s, -(s.bodyHalfWidth + 0.02f));
  for (float side : {-1.0f, 1.0f})  // step bars
    p[7].addBox({side * 1.02f, 0.45f, 0.05f}, {0.14f, 0.05f, 1.2f}, kDarkMetal);
  addUnderbody(p[7], s, 0.45f);
}

void minibus(Parts& p, const CarShape& s) {
  const glm::vec4 paint = s.mainColor, stripe = s.accentColor;
  addProfileSolid(p[0], V2{{-2.32f, 0.36f}, {2.26f, 0.36f}, {2.38f, 0.7f}, {2.32f, 1.1f}, {-2.32f, 1.1f}},
                  0.98f, 0.97f, paint);
  // The glass begins at 1.1, exactly where the shell stops.
  addProfileSolid(p[1], V2{{2.3f, 1.1f}, {1.8f, 1.75f}, {-2.3f, 1.75f}, {-2.3f, 1.1f}}, 0.95f, 0.93f, kGlass);
  // Begins at 1.74, 0.01 below the top of the glass, so no gap shows between window band and roof.
  addProfileSolid(p[2], V2{{1.8f, 1.74f}, {1.45f, 2.22f}, {-2.25f, 2.26f}, {-2.32f, 1.74f}}, 0.97f, 0.9f,
                  paint);
  // Pillars split the window band into panes.
  for (float z : {1.3f, 0.3f, -0.7f, -1.7f})
    for (float side : {-1.0f, 1.0f}) p[2].addBox({side * 0.955f, 1.42f, z}, {0.04f, 0.66f, 0.12f}, paint);
  // One middle post divides the back window in two; it reaches from z -2.29 to -2.33, through the
  // rear end of the glass at -2.3.
  p[2].addBox({0, 1.42f, -2.31f}, {0.12f, 0.66f, 0.04f}, paint);
  p[3].addBox({0, 0.48f, 2.36f}, {1.96f, 0.2f, 0.14f}, kDarkMetal);
  p[3].addBox({0, 0.82f, 2.37f}, {1.0f, 0.18f, 0.04f}, stripe);
  p[4].addBox({0, 0.48f, -2.36f}, {1.96f, 0.2f, 0.12f}, kDarkMetal);
  p[4].addCylinder({0, 0.95f, -2.33f}, {0, 0, -0.2f}, 0.34f, 12, kTireRubber);  // spare wheel
  // The wheel before it ends at z -2.53 and this cap at -2.54, so the cap stands 0.01 out of the
  // tyre and stays visible.
  p[4].addCylinder({0, 0.95f, -2.5f}, {0, 0, -0.04f}, 0.16f, 8, kChrome);
  addTaillights(p[4], s, 0.95f, 0.82f, {0.14f, 0.36f, 0.05f});
  addHeadlights(p[5], s, 0.9f, 0.72f, true, 0.12f);
  // The blue stripe round the sides and nose, and roof rails.
  for (float side : {-1.0f, 1.0f}) {
    p[6].addBox({side * 0.99f, 0.9f, 0.0f}, {0.03f, 0.16f, 4.55f}, stripe);
    // The rails run at 2.33, above the roof's highest point of 2.26.
    addTube(p[6], {side * 0.75f, 2.33f, 1.3f}, {side * 0.75f, 2.33f, -2.1f}, 0.06f, kDarkMetal);
  }
  addArches(p[7], s, s.bodyHalfWidth + 0.02f);
  addArches(p[7], s, -(s.bodyHalfWidth + 0.02f));
  addUnderbody(p[7], s, 0.32f);
}

}  // namespace

std::array<std::shared_ptr<Mesh>, kBodyPartCount> buildBodyParts(int modelIndex) {
  const CarShape& s = carShape(modelIndex);
  using BodyBuilder = void (*)(Parts&, const CarShape&);
  // A builder and its CarShape are chosen by the same model index, so a new entry here has to
  // match the order of the shapes.
  static constexpr auto kBodies = perCarModel<BodyBuilder>({buggy, lcoupe, pickup, minibus, hcoupe});
  // The builders only append, so each call starts from fresh, empty slots. They write to slots 0
  // to 7 by literal number, so kBodyPartCount must not drop below 8.
  Parts parts;
  // The clamp keeps an index outside the known models from reading past the table.
  kBodies[static_cast<size_t>(clampCarModel(modelIndex))](parts, s);
  std::array<std::shared_ptr<Mesh>, kBodyPartCount> out;
  // The five builders put something into each of slots 0 to 7, so the small filler box matters
  // only for a new body that leaves one out. It has to go in before build() makes the mesh.
  for (int i = 0; i < kBodyPartCount; ++i) {
    // Every part gets at least one face so the layout never holds an empty mesh.
    if (parts[i].triangleCount() == 0) parts[i].addBox({0, 0.2f, 0}, {0.1f, 0.05f, 0.1f}, kUnderbody);
    out[i] = parts[i].build();
  }
  return out;
}

}  // namespace bl
