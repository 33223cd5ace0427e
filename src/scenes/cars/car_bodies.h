#pragma once
/// The visible body of each car model, in eight parts (the first eight children
/// of the visual body): 0 main shell, 1 cabin or cockpit, 2 roof and pillars,
/// 3 front, 4 rear, 5 lamps (glowing), 6 the model's own feature (roll cage, bed,
/// stripes, intakes), 7 arches and underbody.
#include <array>
#include <memory>

#include "platform/render/mesh.h"

namespace bl {

/// Number of body parts of every model.
inline constexpr int kBodyPartCount = 8;
/// Index of the part drawn with the glowing lamp material.
inline constexpr int kLampPart = 5;

/// The eight part meshes of model `modelIndex` (0..4), built fresh.
std::array<std::shared_ptr<Mesh>, kBodyPartCount> buildBodyParts(int modelIndex);

}  // namespace bl
