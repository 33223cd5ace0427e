#pragma once
/// FrameCostMeter: what drawing a frame costs in the window, for the log and
/// the report. A frame's cost is the wall time of render + UI + swap (the part
/// the GPU, here llvmpipe, decides); the whole loop time is kept beside it.
/// Frames flagged as warm-up (the first ones of a scene: batching, uploads)
/// are counted but kept out of the figures.
#include <array>
#include <nlohmann/json_fwd.hpp>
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
  /// maxTriangles, passMs {pass: average milliseconds}.
  nlohmann::json summary() const;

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
};

}  // namespace bl
