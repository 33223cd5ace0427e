#pragma once
/// A frame host feeds the engine loop: it polls input and gives the frame
/// length before a frame, and presents (renders, takes screenshots) after it.
/// The headless host uses a fixed 1/60 s frame; the window host real time.
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/application.h"

namespace bl {

class Engine;

class FrameHost {
 public:
  virtual ~FrameHost() = default;
  /// Polls input; returns false when the user closed the game. Sets the
  /// unscaled length of the coming frame.
  virtual bool beginFrame(float& dt) = 0;
  /// After the engine frame: draw, swap, screenshots.
  virtual void endFrame(Engine& engine) = 0;
  /// Writes a PNG of this frame at its end; false when there is nothing to
  /// shoot (headless).
  virtual bool requestScreenshot(const std::string& path) {
    (void)path;
    return false;
  }
  /// Delivers a life-cycle event the way this host hears the system's (a
  /// script's background step): both end in app_lifecycle::handle.
  virtual void sendAppEvent(AppEvent event) = 0;
  /// True when something the run was asked to write (a screenshot) failed.
  virtual bool failed() const { return false; }
};

std::unique_ptr<FrameHost> makeHeadlessHost(const Options& options);
/// Opens the window; null with `error` set when there is no display.
std::unique_ptr<FrameHost> makeWindowHost(const Options& options, std::string& error);

}  // namespace bl
