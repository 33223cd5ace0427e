#include "app/app_lifecycle.h"
#include "app/frame_host.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace bl {

namespace {
class HeadlessHost : public FrameHost {
 public:
  bool beginFrame(float& dt) override {
    dt = 1.0f / 60.0f;
    // Nothing but overrides and scripted events reach a headless run; close them
    // into the frame as the window host does.
    Input::beginFrame(dt);
    return true;
  }
  void endFrame(Engine&) override {}
  // No system talks to a headless run: the event goes straight to the handler.
  void sendAppEvent(AppEvent event) override { app_lifecycle::handle(event); }
};
}  // namespace

std::unique_ptr<FrameHost> makeHeadlessHost(const Options& options) {
  if (options.screenshotAt) logWarning("--screenshot-at needs a window; ignored with --headless");
  return std::make_unique<HeadlessHost>();
}

}  // namespace bl
