#pragma once
/// The graphics quality setting: low, medium, high or automatic (the default),
/// kept under keys::GraphicsQuality and applied to the renderer's RenderQuality.
///
/// Automatic starts each race at the level it last chose (high at first),
/// picks a level from the frame times of the race's first seconds, and then
/// steps down one level whenever the race stays below 60 frames a second for
/// a few seconds. It never steps up within a race: a level that flips back and
/// forth would show as the picture sharpening and blurring.
#include <optional>
#include <string>
#include <vector>

namespace bl {

enum class GraphicsQuality { automatic = 0, low = 1, medium = 2, high = 3 };

namespace graphics_quality {

/// "automatic", "low", "medium", "high" and back; nullopt for anything else.
std::optional<GraphicsQuality> parse(const std::string& name);
const char* name(GraphicsQuality q);

/// The stored choice (absent or out of range: automatic).
GraphicsQuality stored();
/// The choice this run draws with: the stored one, unless a flag set another.
GraphicsQuality current();
void setCurrent(GraphicsQuality q);
/// The settings screen's choice: stored and drawn with from the next frame.
void choose(GraphicsQuality q);

/// The concrete levels automatic moves between, best first: high, then
/// finer steps of render scale and effects down to below low.
int levelCount();
/// The level a fixed choice stands for (automatic: the best).
int levelOf(GraphicsQuality q);
/// Sets RenderQuality to level `level` (0 best .. levelCount()-1).
void applyLevel(int level);

/// The automatic choice, fed the loop time of every frame that drew the 3D scene.
class AutoQuality {
 public:
  /// Frames of a scene not looked at (loading, uploads, the first shadow map).
  static constexpr int kSettleFrames = 20;
  /// Frames of the first pick (short: the frames before it are drawn at the
  /// old level) and of each later look.
  static constexpr int kFirstWindowFrames = 60;
  static constexpr int kWindowFrames = 120;

  /// Starts measuring a new race at the level chosen so far.
  void beginScene();
  /// One frame's loop time, milliseconds. True when the level changed (it is applied).
  bool addFrame(double loopMs);
  int level() const { return level_; }

 private:
  int level_ = 0;
  bool picked_ = false;  // the first-seconds pick of this scene is done
  int seen_ = 0;
  std::vector<float> window_;
};

}  // namespace graphics_quality
}  // namespace bl
