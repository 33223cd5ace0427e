#pragma once
/// FrameCostMeter: what drawing a frame costs in the window, for the log and
/// the report. A frame's cost is the wall time of render + UI + swap (the part
/// the GPU, here llvmpipe, decides); the whole loop time is kept beside it.
/// Frames flagged as warm-up (the first ones of a scene: batching, uploads)
/// are counted but kept out of the figures.
#include <array>
#include <fstream>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace bl {

/// The parts of a drawn frame, timed on the CPU. On a software rasteriser the
/// vertex work and binning run inside the draw calls and the pixel work is
/// waited for in `present`, so a pass's figure is what it asks of the main thread.
enum class FramePass { shadow, objects, scenery, sky, transparent, particles, upscale, ui, present, count };
inline constexpr std::array<const char*, static_cast<size_t>(FramePass::count)> kFramePassNames = {
    "shadow", "objects", "scenery", "sky", "transparent", "particles", "upscale", "ui", "present"};

/// One drawn frame.
struct FrameSample {
  double costMs = 0;    ///< render + UI + swap, milliseconds
  double loopMs = 0;    ///< the whole frame, engine step included, milliseconds
  int drawCalls = 0;    ///< renderer draw calls this frame (shadow pass included)
  int triangles = 0;    ///< renderer triangles submitted this frame
  bool warmup = false;  ///< kept out of the averages and the worst frame
  double atSeconds = 0;  ///< wall seconds since the run's first frame
  int scene = -1;        ///< build index of the active scene
  int uploads = 0;       ///< meshes uploaded to the GPU this frame
  int particles = 0;     ///< particles drawn
  bool shadowDrawn = false;  ///< the shadow map was redrawn this frame
  float renderScale = 1;     ///< the 3D scene's share of the window, each way
  std::array<double, static_cast<size_t>(FramePass::count)> passMs{};  ///< milliseconds
  double& pass(FramePass p) { return passMs[static_cast<size_t>(p)]; }
};

class FrameCostMeter {
 public:
  /// Logs a diagnostic line every `logIntervalSeconds` of loop time (0: never).
  explicit FrameCostMeter(double logIntervalSeconds = 10.0) : interval_(logIntervalSeconds) {}
  void add(const FrameSample& s);
  /// The run so far: frames, warmupFrames, medianFps and p5Fps (from each
  /// frame's cost: the median frame and the frame slower than 95 % of them),
  /// medianLoopFps, averageFps, averageFrameMs, worstFrameMs, slowFrames (cost
  /// over 1/60 s), loopFps, drawCallsPerFrame, trianglesPerFrame, maxDrawCalls,
  /// maxTriangles, passMs {pass: average milliseconds}, and `slowest`: the
  /// costliest frames with when they came and what they held.
  nlohmann::json summary() const;
  /// Writes every frame (warm-up ones flagged) as a CSV row to `path` from now
  /// on, to see where the slow frames fall; false with a log line when the
  /// file cannot be made.
  bool traceTo(const std::string& path);
  /// Frames kept in the summary's `slowest`.
  static constexpr size_t kSlowestKept = 8;

 private:
  struct Totals {
    long frames = 0;
    double costMs = 0, loopMs = 0, worstMs = 0;
    long slow = 0;
    double drawCalls = 0, triangles = 0;
    int maxDrawCalls = 0, maxTriangles = 0;
    std::array<double, static_cast<size_t>(FramePass::count)> passMs{};
    void add(const FrameSample& s);
  };
  double interval_;
  Totals run_, period_;
  long warmup_ = 0;
  std::vector<float> costs_, loops_;  // every measured frame, for the percentiles
  std::vector<FrameSample> slowest_;  // costliest first, at most kSlowestKept
  std::ofstream trace_;
  long traced_ = 0;
  void keepIfSlow(const FrameSample& s);
  void writeTrace(const FrameSample& s);
};

}  // namespace bl
