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
///
/// It looks at short windows of frames: the median and the 95th percentile
/// (the slow frames a player feels as stutter). A window over either goal
/// steps down one level at once, further over it as far as the pixel share
/// says. Several calm windows in a row step up one level when the
/// bigger share of pixels would still keep well inside the goals, unless that
/// level was already tried in this scene and had to be left again, so a
/// heavy start (the grid, all cars in view) does not keep a race low for
/// good and a level cannot flip back and forth.
class AutoQuality {
 public:
  /// Frames of a scene not looked at (loading, uploads, the first shadow map).
  static constexpr int kSettleFrames = 10;
  /// Frames of the first look (short: the frames before it are drawn at the
  /// old level) and of each later one.
  static constexpr int kFirstWindowFrames = 30;
  static constexpr int kWindowFrames = 45;
  /// Frames not looked at after a change of level.
  static constexpr int kSettleAfterChange = 5;
  /// A window this far over a goal steps down by the pixel share, not one level.
  static constexpr double kJumpOver = 1.15;
  /// Calm windows in a row before a step up.
  static constexpr int kCalmWindowsToStepUp = 3;
  /// Goals, milliseconds: the median a little under 1/60 s and the 95th
  /// percentile under 1/50 s, so a race keeps 60 and its slow frames 45 with
  /// room to spare. A display that paces frames (vsync) holds the loop at
  /// 1/60 s however cheap a frame is: then holding 60 is the median goal.
  static constexpr double kMedianGoalMs = 1000.0 / 66.0;
  static constexpr double kPacedMedianGoalMs = 1000.0 / 60.0 * 1.05;
  static constexpr double kTailGoalMs = 1000.0 / 50.0;

  /// Whether the display paces frames (vsync on); see kPacedMedianGoalMs.
  void setPacedByDisplay(bool paced) { paced_ = paced; }
  /// Starts measuring a new race at the level chosen so far.
  void beginScene();
  /// One frame's loop time, milliseconds. True when the level changed (it is applied).
  bool addFrame(double loopMs);
  int level() const { return level_; }

 private:
  int level_ = 0;
  bool paced_ = false;
  bool picked_ = false;   // the first look of this scene is done
  bool climbed_ = false;  // the current level was reached by a step up
  int seen_ = 0;
  int calm_ = 0;                 // calm windows in a row
  unsigned leftAfterClimb_ = 0;  // bit n: level n was stepped up to in this scene and then left
  std::vector<float> window_;
};

}  // namespace graphics_quality
}  // namespace bl
