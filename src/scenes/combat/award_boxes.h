#pragma once
/// The award boxes of a ground, from its data: under "AwardsParent" one group
/// object a group ("AwardGroupN", a trigger across the road carrying
/// ReActivateAwardObjectsScript) with its boxes ("AwardBoxN": tagged "Award",
/// a trigger, AwardCaught, the pick-up chime, and a spinning crate child with
/// CoinRotate). Boxes and group triggers sit on the award layer, which meets
/// only the cars' layer.
///
/// A box reads at a glance as a pick-up: a glowing amber crate with a white
/// cross on every face, turning slowly, 1.3 m across.
#include <vector>

#include "platform/core/object.h"
#include "scenes/ground/ground_layout.h"

namespace bl {

/// Builds the ground's groups (from its data file) under `awardsParent`.
/// Returns the number of boxes made.
int buildAwardBoxes(GameObject& awardsParent, const std::vector<PlacedAwardBoxGroup>& groups);

/// Full size (m; x across the road, y up, z along it) of the trigger that
/// catches each box of `group`: a thin gate as wide as leaves the widest car,
/// crossing up to 9 degrees aslant, room between two neighbours' gates, so a
/// car takes one box's award; never narrower than the crate.
glm::vec3 awardCatchSize(const PlacedAwardBoxGroup& group);

/// Width (m) of the widest car's colliders, the footprint that catches boxes.
float widestCarWidth();

}  // namespace bl
