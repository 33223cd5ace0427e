#pragma once
/// RenderQuality: how much the renderer spends on a frame, set by the game's
/// quality setting. Unlike RenderSettings (a scene's look, reset by every
/// scene builder) these hold across scene loads.
namespace bl {

struct RenderQuality {
  /// The 3D scene is drawn at this fraction of the window's size in each
  /// direction and scaled up (0.5..1); the UI always draws at full size.
  static inline float renderScale = 1.0f;
  /// Side of the shadow map, texels (0: no shadows).
  static inline int shadowMapSize = 1024;
  /// The shadow map is redrawn every this many frames (1: every frame).
  static inline int shadowInterval = 1;
  /// Soft shadow edges (four filtered lookups a pixel) or hard ones (one).
  static inline bool smoothShadows = true;
  /// Fraction of each particle system's particles drawn (0..1).
  static inline float particleShare = 1.0f;

  /// Clamps the values to what the renderer can do.
  static void sanitise();
};

}  // namespace bl
