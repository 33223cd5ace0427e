#pragma once
/// The app's life cycle in one handler, which every host routes through: the
/// window host from SDL (the background events from an event watch, so the
/// work is done before SDL's call returns, which on a phone is before the
/// system may freeze or kill the app), the headless host from a script's
/// `background`, `foreground` and `low-memory` steps.
///
/// - Leaving the screen (either background event): the race pauses and shows
///   its pause panel, every sound stops, and every write the store still holds
///   is committed before the handler returns.
/// - Coming back (DidEnterForeground): sound goes on; a race stays paused until
///   the player resumes it.
/// - Low memory: each module drops what it can build again (memory_trim.h);
///   the log says what and how much.
/// - Terminating: the store is committed and the run ends.
/// - A desktop window losing focus pauses the race and commits the store
///   likewise (the menus' music plays on).
#include <mutex>

#include "platform/core/application.h"

namespace bl::app_lifecycle {

/// Held by the game loop while it runs a frame. The handler takes it too, so
/// an event SDL delivers on another thread (a phone's activity thread) waits
/// for the frame in progress to end; on the game thread it is taken again.
std::recursive_mutex& frameGate();

/// Does what `event` asks of the game (above) and passes it to the engine's
/// listeners; on any thread.
void handle(AppEvent event);
/// A desktop window's focus changed.
void handleFocus(bool focused);

}  // namespace bl::app_lifecycle
