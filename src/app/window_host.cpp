#include "app/frame_host.h"

namespace bl {

// Replaced by the SDL window host once the renderer lands.
std::unique_ptr<FrameHost> makeWindowHost(const Options&, std::string& error) {
  error = "this build has no window support yet; run with --headless";
  return nullptr;
}

}  // namespace bl
