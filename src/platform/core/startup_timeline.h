#pragma once
/// Where start-up spends its time: each step of opening the game notes when it
/// finished, on the steady clock (CLOCK_MONOTONIC on Linux, so a launcher that
/// reads the same clock before exec can place the marks from exec onwards).
/// Marks cost a clock read; they are kept for the run report's `startup` section
/// and for bench/menu_start.sh.
#include <string>
#include <vector>

namespace bl::startup_timeline {

struct Mark {
  std::string phase;  ///< the step that just finished, e.g. "window created"
  double seconds;     ///< steady-clock seconds at its end
};

/// Notes that start-up finished `phase` now. Marks after the first frame are
/// not start-up; callers stop marking once `done()` was called.
void mark(const char* phase);
/// Start-up is over (the first interactive frame is on screen); later marks are dropped.
void done();
bool finished();
const std::vector<Mark>& marks();
/// The frames right after start-up must be on time too: the app notes the end
/// of each frame, and the first kFramesAfter after done() are kept.
constexpr int kFramesAfter = 30;
void frameEnded();
/// Milliseconds from the end of each frame to the end of the next, from the
/// first interactive frame on (at most kFramesAfter).
std::vector<double> framesAfterMs();
/// Forgets every mark (tests, a second run in one process).
void reset();

}  // namespace bl::startup_timeline
