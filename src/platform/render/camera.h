#pragma once
/// Camera: renders the scene from its object's pose; it looks along the
/// object's forward (+Z), +Y up, +X right on screen (left-handed).
///
/// Order: every live camera renders each frame, lower `depth` first, equal
/// depth in creation order; later cameras draw over earlier ones inside their
/// viewport. A frame with no live camera clears to RenderSettings::clearColor.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"

namespace bl {

/// What a camera does to its viewport before drawing.
enum class ClearFlags {
  Sky,         ///< clear depth, draw the sky dome (or backgroundColor when there is no sky)
  SolidColor,  ///< clear to backgroundColor and depth
  DepthOnly,   ///< keep the colour, clear depth (overlays, picture-in-picture)
  Nothing,     ///< keep colour and depth
};

/// Normalised viewport, 0..1 from the bottom-left of the window.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.3f;      ///< metres
  float farClip = 1000.0f;    ///< metres
  float depth = 0.0f;         ///< render order: lower first
  ClearFlags clearFlags = ClearFlags::Sky;
  glm::vec4 backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};
  ViewportRect rect;
  uint32_t cullingMask = 0xffffffffu;  ///< bit n: draw objects on layer n

  /// World to view (glm::lookAtLH along forward).
  glm::mat4 viewMatrix() const;
  /// View to clip for this aspect (width / height of the viewport).
  glm::mat4 projectionMatrix(float aspect) const;
  /// Number of this camera in creation order (ties of depth).
  uint64_t creationIndex() const { return creation_; }

  /// Live cameras in render order (depth, then creation).
  static std::vector<Camera*> activeCameras();
  /// The first camera of activeCameras() tagged "MainCamera", else the first; may be null.
  static Camera* main();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  uint64_t creation_;
};

}  // namespace bl
