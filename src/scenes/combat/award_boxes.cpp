/*
 * Builds the pick-up boxes that cars collect, from each group's stored positions and rotation.
 * buildAwardBoxes makes one wide trigger object per group, sizes the group's catching gates with
 * awardCatchSize, then has makeBox add each box with its collider, sound and tilted crate. The
 * gate size depends on widestCarWidth, so a change to the car colliders also changes how boxes are
 * caught. The crate mesh, its material and the car width are worked out once, on first use, and
 * kept in function statics.
 */
#include "scenes/combat/award_boxes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cars/car_catalogue.h"
#include "combat/award_caught.h"
#include "combat/combat_common.h"
#include "combat/re_activate_award_objects_script.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/cars/car_shape.h"

namespace bl {

namespace {

constexpr float kCrate = 1.3f;  // m, edge of the crate
constexpr float kCatch = 3.2f;  // m, height of the catching trigger, its width at most
// m along the road: a thin gate, so a car crossing it aslant drifts little
// sideways while inside (a step at 60 m/s is 1.2 m: no car slips through).
constexpr float kCatchDepth = kCrate;
constexpr float kGateDepth = 3.0f;
// m a car's reach across the road grows by when it crosses a group 9 degrees
// aslant: the longest car (4.9 m) turned, and its drift through the gate.
constexpr float kSlantSlack = 1.0f;

// Every crate draws this one mesh; the static pointer keeps it alive even when no crate is left.
std::shared_ptr<Mesh> crateMesh() {
  static std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder b;
    const float h = kCrate * 0.5f;
    const glm::vec4 amber{1.0f, 0.62f, 0.1f, 1}, mark{1, 1, 1, 1};
    b.addBox({0, 0, 0}, glm::vec3(kCrate), amber);
    // A white cross standing a little off each face.
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {-1.0f, 1.0f}) {
        glm::vec3 n(0.0f);
        n[axis] = side;
        // u and v are the two axes lying in the face: for axis 0 the normal is x, u is y and v is
        // z.
        glm::vec3 u(0.0f), v(0.0f);
        u[(axis + 1) % 3] = 1.0f;
        v[(axis + 2) % 3] = 1.0f;
        // The bars are 0.02 m thick and centred 0.01 m outside the face, so they span 0.65 to 0.67
        // m from the middle. Their outer side stays clear of the amber box and does not flicker
        // against it.
        const glm::vec3 c = n * (h + 0.01f);
        b.addBox(c, glm::abs(u) * (kCrate * 0.62f) + glm::abs(v) * 0.16f + glm::abs(n) * 0.02f, mark);
        b.addBox(c, glm::abs(v) * (kCrate * 0.62f) + glm::abs(u) * 0.16f + glm::abs(n) * 0.02f, mark);
      }
    return b.build();
  }();
  return mesh;
}

std::shared_ptr<Material> crateMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto l = makeMaterial(glm::vec4(1.0f), "AwardCrate");
    l->emissive = {0.45f, 0.25f, 0.02f};  // glows on a dull winter day
    return l;
  }();
  return m;
}

GameObject& makeBox(Engine& e, GameObject& group, const std::string& name, glm::vec3 position, glm::quat facing,
                    glm::vec3 catchSize) {
  GameObject& box = e.createObject(name, &group);
  box.setTag("Award");
  box.setLayer(kAwardLayer);
  box.transform().setPositionAndRotation(position, facing);
  box.addComponent<BoxCollider>(glm::vec3(0.0f), catchSize).setTrigger(true);
  box.addComponent<AwardCaught>();
  auto& chime = box.addComponent<AudioSource>(clip(ClipId::BoxPickup));
  chime.setSpatialBlend(0.6f);
  chime.setMinDistance(8.0f);
  GameObject& crate = e.createObject("Crate", &box);
  crate.setLayer(kAwardLayer);
  // The tilt is on the child alone, so the catching trigger on the parent stays square to the
  // road.
  crate.transform().setLocalRotation(quatFromEuler({20.0f, 0.0f, 20.0f}));
  crate.addComponent<MeshRenderer>(crateMesh(), crateMaterial()).castShadow = false;
  crate.addComponent<CoinRotate>();
  return box;
}

}  // namespace

float widestCarWidth() {
  static const float width = [] {
    float w = 0.0f;
    // Takes the farthest collider edge from the car's centre line and doubles it, so an off-centre
    // box counts on both sides: centre 0.2 and size 1.8 give 2.2 m.
    for (int model = 0; model < kCarModelCount; ++model)
      for (const CarColliderBox& box : carShape(model).colliders)
        w = std::max(w, 2.0f * (std::fabs(box.center.x) + 0.5f * box.size.x));
    return w;
  }();
  return width;
}

glm::vec3 awardCatchSize(const PlacedAwardBoxGroup& group) {
  // A group with a single box has no neighbour, so the spacing stays infinite and the clamp below
  // yields the full kCatch width.
  float spacing = INFINITY;
  for (size_t i = 0; i + 1 < group.boxes.size(); ++i)
    spacing = std::min(spacing, glm::length(group.boxes[i + 1] - group.boxes[i]));
  // With boxes 5 m apart and a widest car of 2 m this gives 5 - 2 - 1 = 2 m, which leaves 3 m
  // between two gates. Wide spacing stops at 3.2 m and tight spacing at 1.3 m.
  const float across = std::clamp(spacing - widestCarWidth() - kSlantSlack, kCrate, kCatch);
  return {across, kCatch, kCatchDepth};
}

int buildAwardBoxes(GameObject& awardsParent, const std::vector<PlacedAwardBoxGroup>& groups) {
  Engine& e = awardsParent.engine();
  int made = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    const PlacedAwardBoxGroup& placed = groups[g];
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : placed.boxes) centre += p;
    centre /= static_cast<float>(placed.boxes.size());
    // Twice the distance of the farthest box from the centre. Three boxes in a row 5 m apart give
    // 10 m, and the extra 16 m below carries the trigger 8 m past the outer boxes on either side.
    float span = 0.0f;
    for (const glm::vec3& p : placed.boxes) span = std::max(span, 2.0f * glm::length(p - centre));

    GameObject& group = e.createObject("AwardGroup" + std::to_string(g), &awardsParent);
    group.setLayer(kAwardLayer);
    group.transform().setPositionAndRotation(centre, placed.rotation);
    group.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(span + 16.0f, 6.0f, kGateDepth))
        .setTrigger(true);
    auto& reactivation = group.addComponent<ReActivateAwardObjectsScript>();
    Ref<GameObject>* slots[4] = {&reactivation.award1, &reactivation.award2, &reactivation.award3,
                                 &reactivation.award4};
    const glm::vec3 catchSize = awardCatchSize(placed);
    for (size_t i = 0; i < placed.boxes.size(); ++i) {
      GameObject& box = makeBox(e, group, "AwardBox" + std::to_string(i), placed.boxes[i], placed.rotation,
                                catchSize);
      // The script has four slots; a box beyond the fourth is still made and counted but is not
      // handed to it.
      if (i < 4) *slots[i] = box;
      ++made;
    }
  }
  return made;
}

}  // namespace bl
