/*
 * Collects named clock readings until done() closes the list, then the end times of the frames
 * that follow. frameEnded() does nothing before done(), and reset() empties both lists and reopens
 * the first.
 */
#include "platform/core/startup_timeline.h"

#include <chrono>

namespace bl::startup_timeline {

namespace {
std::vector<Mark> g_marks;
std::vector<double> g_frameEnds;
bool g_done = false;

double steadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void mark(const char* phase) {
  if (g_done) return;
  g_marks.push_back({phase, steadyNow()});
}

void done() {
  mark("first interactive frame");
  g_done = true;
  // The last mark is the baseline of the first interval, so 31 stored times yield 30 frame
  // lengths.
  g_frameEnds.push_back(g_marks.back().seconds);
}

void frameEnded() {
  if (g_done && g_frameEnds.size() <= static_cast<size_t>(kFramesAfter)) g_frameEnds.push_back(steadyNow());
}

std::vector<double> framesAfterMs() {
  std::vector<double> out;
  for (size_t i = 1; i < g_frameEnds.size(); ++i) out.push_back((g_frameEnds[i] - g_frameEnds[i - 1]) * 1000.0);
  return out;
}

bool finished() { return g_done; }
const std::vector<Mark>& marks() { return g_marks; }

void reset() {
  g_marks.clear();
  g_frameEnds.clear();
  g_done = false;
}

}  // namespace bl::startup_timeline
