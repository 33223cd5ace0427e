#pragma once
/// RenderSettings: scene-wide look (fog, hemisphere ambient, sky). Static, so a
/// scene builder sets them; reset() gives the defaults (scene builders call it).
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/material.h"

namespace bl {

struct RenderSettings {
  static inline bool fog = true;
  static inline glm::vec3 fogColor{0.72f, 0.80f, 0.90f};
  static inline float fogStart = 120.0f;  ///< metres from the camera, fog begins
  static inline float fogEnd = 420.0f;    ///< metres, fully fogged
  /// Hemisphere ambient: normals pointing up get the sky colour, down the ground.
  static inline glm::vec3 ambientSky{0.42f, 0.46f, 0.55f};
  static inline glm::vec3 ambientGround{0.24f, 0.22f, 0.20f};
  /// The sky dome material (see SkyDome::makeMaterial); null draws no sky.
  static inline std::shared_ptr<Material> skybox;
  /// What a frame with no live camera clears to.
  static inline glm::vec4 clearColor{0.36f, 0.55f, 0.80f, 1.0f};
  /// Shadows of MeshRenderer::castShadow objects on everything lit.
  static inline bool shadows = true;
  /// Side of the square area around the camera that receives shadows, metres.
  static inline float shadowDistance = 60.0f;

  static void reset();
};

}  // namespace bl
