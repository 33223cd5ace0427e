#pragma once
/// Renderer: draws the scene of an engine for all live cameras into the current
/// GL ES 3 context.
///
/// A frame, pass by pass (each its own file):
///   scenery_pass   merge the static scenery into chunks if it changed
///   shadow_pass    the shadow map from the sun around the main camera
///   scene_target   bind a smaller target when the quality scales the 3D down
///   then per camera in Camera::activeCameras() order (camera_view: its
///   viewport, its clear, the dynamic objects it sees):
///     object_pass    opaque objects near to far, instanced per mesh
///     scenery_pass   the static chunks near to far, backdrops last
///     sky_pass       dome and clouds where nothing was drawn
///     object_pass    transparent objects far to near
///     particle_pass  particles, systems far to near
///   scene_target   scale the 3D scene up onto the window
/// GL state on return: blend on (premultiplied off, SRC_ALPHA /
/// ONE_MINUS_SRC_ALPHA), depth test off, culling off, full viewport, so the UI
/// can draw straight after.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bl {

class Engine;
class Camera;

/// What the last render() did (for tests, the benchmark and the report).
struct RenderStats {
  int drawCalls = 0;  ///< glDraw* calls, every pass included
  int triangles = 0;  ///< triangles submitted, every pass included
  int camerasRendered = 0;
  int objectsDrawn = 0;   ///< dynamic renderers drawn (all cameras)
  int objectsCulled = 0;  ///< dynamic renderers dropped by frustum or layer
  int chunksDrawn = 0;    ///< static batch chunks drawn
  int chunksCulled = 0;
  int particlesDrawn = 0;
  int meshUploads = 0;       ///< meshes sent to the GPU (new or changed)
  bool shadowDrawn = false;  ///< the shadow map was redrawn (not reused)
  /// Triangles of the shadow pass, of the dynamic opaque renderers and of the
  /// static chunks (all cameras): where a frame's triangles come from.
  int shadowTriangles = 0, objectTriangles = 0, sceneryTriangles = 0;
  /// Draw calls of the shadow pass and of the dynamic opaque renderers (all
  /// cameras; chunksDrawn is the static chunks' count).
  int shadowDraws = 0, objectDraws = 0;
  /// CPU milliseconds of each pass, all cameras together (on a software
  /// rasteriser: vertex work and binning; the pixels are waited for at the swap).
  double shadowMs = 0, objectsMs = 0, sceneryMs = 0, skyMs = 0, transparentMs = 0, particlesMs = 0,
         upscaleMs = 0;
  /// Ids of the cameras in the order they rendered (creationIndex()).
  std::vector<uint64_t> cameraOrder;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Makes buffers; needs a current GL ES 3 context. The 3D shaders are built
  /// when a camera first draws (a scene change, whose first frames build
  /// batches anyway), so a start into a menu, which draws none, does not wait
  /// for them. False with `error` set on failure.
  bool init(std::string& error);
  /// Draws every live camera of the current scene into a window of this size (pixels).
  void render(int widthPx, int heightPx);
  const RenderStats& stats() const { return stats_; }
  /// Forgets static batches and GPU copies (scene change, lost context).
  void invalidate();
  /// Opaque objects and shadow casters sharing a mesh (and material) go out
  /// as one instanced draw; on by default, off draws each on its own (to
  /// compare the two).
  void setInstancing(bool on);

  /// Reads the back buffer (call before the swap) as tightly packed RGBA rows,
  /// top row first.
  static std::vector<uint8_t> readPixels(int widthPx, int heightPx);
  /// Writes RGBA pixels (top row first) as PNG; false with a log line on failure.
  static bool writePng(const std::string& path, int widthPx, int heightPx, const std::vector<uint8_t>& rgba);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace bl
