#pragma once
/// SkyDome: the sky drawn behind everything by cameras with ClearFlags::Sky.
///
/// A colour gradient (bottom below the horizon, horizon, top at the zenith) and
/// a ring of soft clouds. The clouds turn about the vertical axis by the sky
/// material's float "_Rotation" in degrees (positive turns +Z towards +X, like
/// a heading), so a behaviour that sets it makes the sky drift.
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/material.h"

namespace bl {

struct SkyDome {
  /// Property names on the sky material.
  static constexpr const char* kRotation = "_Rotation";  ///< degrees about +Y
  static constexpr const char* kTopColor = "_TopColor";
  static constexpr const char* kHorizonColor = "_HorizonColor";
  static constexpr const char* kBottomColor = "_BottomColor";
  static constexpr const char* kCloudColor = "_CloudColor";
  static constexpr const char* kCloudCover = "_CloudCover";  ///< 0 none .. 1 overcast

  /// A sky material (ShaderKind::Sky) with these colours, clouds at 0.5 cover.
  static std::shared_ptr<Material> makeMaterial(glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom,
                                                glm::vec4 clouds = glm::vec4(1.0f));
};

}  // namespace bl
