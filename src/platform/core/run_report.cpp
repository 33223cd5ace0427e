/*
 * Collects what happens during a run in one shared state and turns it into a JSON report on
 * request. Scenes and label changes go into bounded histories, while sections are stored as
 * callbacks that run only when a report is assembled. build() works on a copy and leaves the state
 * as it was; take() moves the root values out and then clears what was recorded. Both go through
 * assemble(), so they give the same layout.
 */
#include "run_report.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "log.h"

namespace bl {

namespace {

// Keeps the first `head` entries and the last `tail`, in order, and counts the
// ones between: a run of any length reports in bounded memory and size.
class BoundedHistory {
 public:
  BoundedHistory(size_t head, size_t tail) : headMax_(head), tailMax_(tail) {}
  void push(nlohmann::json entry) {
    if (head_.size() < headMax_) {
      head_.push_back(std::move(entry));
      return;
    }
    // Once full, the tail is a ring: with a head of 2 and a tail of 3, pushing 1 to 7 leaves 1, 2
    // in the head and 6, 7, 5 in the tail, next_ at 2 and 2 dropped. The tail limit must be at
    // least 1.
    if (tail_.size() < tailMax_) {
      tail_.push_back(std::move(entry));
      return;
    }
    tail_[next_] = std::move(entry);
    next_ = (next_ + 1) % tailMax_;
    ++dropped_;
  }
  nlohmann::json toJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : head_) out.push_back(e);
    // next_ stays 0 until the tail is full, so a part-filled tail is also read from its oldest
    // entry.
    for (size_t i = 0; i < tail_.size(); ++i) out.push_back(tail_[(next_ + i) % tail_.size()]);
    return out;
  }
  size_t dropped() const { return dropped_; }
  void clear() { *this = BoundedHistory(headMax_, tailMax_); }

 private:
  size_t headMax_, tailMax_;
  std::vector<nlohmann::json> head_, tail_;
  size_t next_ = 0;  ///< oldest entry of a full tail
  size_t dropped_ = 0;
};

struct ReportState {
  bool recording = false;
  BoundedHistory scenes{RunReport::kHistoryHead, RunReport::kHistoryTail};
  BoundedHistory labels{RunReport::kHistoryHead, RunReport::kHistoryTail};
  nlohmann::json finalLabels = nlohmann::json::object();
  nlohmann::json root = nlohmann::json::object();
  std::map<std::string, std::function<nlohmann::json()>> sections;
};
ReportState& reportState() {
  static ReportState s;
  return s;
}
}  // namespace

void RunReport::setRecording(bool on) { reportState().recording = on; }
bool RunReport::recording() { return reportState().recording; }

void RunReport::recordScene(int buildIndex, const std::string& name, double time) {
  // Scenes are few; keep them even when not recording (tests read them).
  reportState().scenes.push({{"buildIndex", buildIndex}, {"name", name}, {"time", time}});
}

// finalLabels has one entry per object and is not trimmed, so it still holds a last text whose
// change the history dropped.
void RunReport::recordLabel(double time, const std::string& object, const std::string& text) {
  if (!reportState().recording) return;
  reportState().labels.push({{"time", time}, {"object", object}, {"text", text}});
  reportState().finalLabels[object] = text;
}

// The callback stays through take() and goes only with removeSection() or reset(), so what it
// captures must live that long.
void RunReport::addSection(const std::string& name, std::function<nlohmann::json()> make) {
  reportState().sections[name] = std::move(make);
}
void RunReport::removeSection(const std::string& name) { reportState().sections.erase(name); }

nlohmann::json& RunReport::root() { return reportState().root; }

namespace {
// Later writes win: the fixed members replace root values of the same name, and a section replaces
// either. A callback must not remove its own section during this loop, and what it writes to
// root() comes too late for this report.
nlohmann::json assemble(nlohmann::json root, const ReportState& s) {
  root["scenes"] = s.scenes.toJson();
  root["scenesDropped"] = s.scenes.dropped();
  root["labels"] = s.labels.toJson();
  root["labelsDropped"] = s.labels.dropped();
  root["finalLabels"] = s.finalLabels;
  auto c = Log::counts();
  root["log"] = {{"error", c[0]}, {"warning", c[1]}, {"info", c[2]}, {"diagnostic", c[3]}};
  for (auto& [name, make] : s.sections) root[name] = make();
  return root;
}

// Sections and the recording flag are kept. Root is made an object again because take() has moved
// its contents away.
void clearRecorded(ReportState& s) {
  s.scenes.clear();
  s.labels.clear();
  s.finalLabels = nlohmann::json::object();
  s.root = nlohmann::json::object();
}
}  // namespace

nlohmann::json RunReport::build() {
  ReportState& s = reportState();
  return assemble(s.root, s);
}

nlohmann::json RunReport::take() {
  ReportState& s = reportState();
  nlohmann::json out = assemble(std::move(s.root), s);
  clearRecorded(s);
  return out;
}

void RunReport::reset() {
  ReportState& s = reportState();
  clearRecorded(s);
  s.sections.clear();
}

std::string RunReport::text(const nlohmann::json& report) {
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace bl
