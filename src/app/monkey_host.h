#pragma once
/// The monkey: a headless frame host that plays like a restless child, for
/// soak runs (`--monkey SECONDS --seed N`). Every frame it may tap or drag
/// somewhere on a 1280x720 screen, press keys (the back key, Return, arrows,
/// pause, camera, brake...), type, tilt, and hold or release the game's named
/// buttons; now and then it jumps to any scene of the scene table that has a
/// builder, so every scene is visited whatever scenes exist. A request to quit
/// (the exit button) starts the game again at the main menu. Same seed, same run.
///
/// The run lasts SECONDS of host frames (1/60 s each), so a paused game still
/// ends. The report gets a "monkey" section with what it did.
#include <memory>

#include "app/frame_host.h"

namespace bl {

std::unique_ptr<FrameHost> makeMonkeyHost(const Options& options);

}  // namespace bl
