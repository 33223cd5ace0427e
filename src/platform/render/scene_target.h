#pragma once
/// SceneTarget: an offscreen colour and depth buffer for drawing the 3D scene
/// below the window's resolution, and the scaled copy onto the window. On a
/// software rasteriser a frame's cost grows with its pixels; the UI is drawn
/// after the copy, at full size, so text and buttons stay sharp.
///
/// The copy is the first read of the scene's pixels, so on a software
/// rasteriser the CPU waits there for the whole scene to be rasterised: the
/// time a frame spends in presentTo is mostly the scene's pixels, not the copy's.
#include <epoxy/gl.h>

namespace bl {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Binds a target of this size (made or resized as needed) for drawing;
  /// false when the driver cannot make one (then draw to the window).
  bool bind(int widthPx, int heightPx);
  /// Draws the target over the whole window framebuffer (bound after):
  /// filtered, or unfiltered when the window is exactly twice its size.
  void presentTo(int windowWidthPx, int windowHeightPx);
  void destroy();

 private:
  void releaseBuffers();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0, program_ = 0, vao_ = 0;
  GLint sceneUniform_ = -1;
  GLint filter_ = 0;  // the colour texture's filter as set
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace bl
