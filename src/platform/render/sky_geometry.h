#pragma once
/// Geometry of the sky: a unit dome for the gradient and a ring of low-poly
/// cloud puffs just inside it (clusters in build order, so cloud cover draws a
/// prefix of them).
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace bl {

struct SkyGeometry {
  /// Degrees below the horizon where the dome ends; lower, the sky is flat
  /// bottom colour and comes from the colour clear.
  static constexpr float kLowestElevation = -12.0f;
  std::shared_ptr<Mesh> dome;
  std::shared_ptr<Mesh> clouds;
  int trianglesPerCloud = 0;
  int cloudCount = 0;
  /// Each cloud's bounds in the dome's space (before the sky's turn), so
  /// those out of view can be left out.
  std::vector<Bounds> cloudBounds;
  static SkyGeometry make();
};

}  // namespace bl
