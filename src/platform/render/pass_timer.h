#pragma once
/// PassTimer: adds the wall time of its scope to one of RenderStats' per-pass
/// figures (milliseconds).
///
/// BL_RENDER_SYNC=1 waits for the GPU at the end of each pass, so each pass's
/// figure holds its pixels too (for finding where a frame goes; it costs the
/// overlap of the CPU and the rasteriser threads, so frames get slower).
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

namespace bl {

inline bool syncRenderPasses() {
  static const bool sync = [] {
    const char* v = std::getenv("BL_RENDER_SYNC");
    return v && *v == '1';
  }();
  return sync;
}

class PassTimer {
 public:
  explicit PassTimer(double& ms) : ms_(ms), start_(std::chrono::steady_clock::now()) {}
  ~PassTimer() { stop(); }
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    if (syncRenderPasses()) glFinish();
    ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;

 private:
  double& ms_;
  std::chrono::steady_clock::time_point start_;
  bool stopped_ = false;
};

}  // namespace bl
