#pragma once
/// SceneryPass: the static scenery, merged into chunks (StaticBatcher) when it
/// changes, drawn per camera after the dynamic opaque objects.
///
/// Chunks go near to far so the depth test saves shading; backdrop chunks
/// (snowfield, far mountains) lie behind everything, so they go last. Of a
/// cell's distance versions only the one for the camera's distance is drawn,
/// and a fogged chunk wholly beyond the fog's end is skipped (it would only
/// paint fog colour over the backdrop's identical fog colour).
#include <cstdint>
#include <vector>

#include "platform/render/lit_pass_context.h"
#include "platform/render/static_batcher.h"

namespace bl {

class Camera;
class Frustum;

class SceneryPass {
 public:
  /// Rebuilds the chunks when the registry's static scenery changed.
  void rebuildIfNeeded();
  /// Forgets the chunks (they are rebuilt at the next frame).
  void invalidate();
  /// Draws the chunks `camera` sees through `frustum`.
  void draw(LitPassContext& context, const Camera& camera, const Frustum& frustum);

 private:
  std::vector<StaticChunk> chunks_;
  uint64_t version_ = 0;
};

}  // namespace bl
