#include "app/frame_host.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace bl {

namespace {
class HeadlessHost : public FrameHost {
 public:
  bool beginFrame(float& dt) override {
    dt = 1.0f / 60.0f;
    // No devices, but overrides (the autopilot's fire button) take effect here.
    Input::beginFrame(dt);
    return true;
  }
  void endFrame(Engine&) override {}
};
}  // namespace

std::unique_ptr<FrameHost> makeHeadlessHost(const Options& options) {
  if (options.screenshotAt) logWarning("--screenshot-at needs a window; ignored with --headless");
  return std::make_unique<HeadlessHost>();
}

}  // namespace bl
