#pragma once
/// SIGINT and SIGTERM end a run the way closing the window does: the loop
/// stops after the current frame, the report is written and the store closed.
/// A second signal while that runs ends the process at once.
namespace bl::stop_signals {

void install();
/// True once a stop signal arrived.
bool requested();
/// The signal that arrived (0 when none).
int which();

}  // namespace bl::stop_signals
