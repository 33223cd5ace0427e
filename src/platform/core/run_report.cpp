#include "run_report.h"

#include <map>
#include <nlohmann/json.hpp>

#include "log.h"

namespace bl {

namespace {
struct ReportState {
  bool recording = false;
  nlohmann::json scenes = nlohmann::json::array();
  nlohmann::json labels = nlohmann::json::array();
  nlohmann::json root = nlohmann::json::object();
  std::map<std::string, std::function<nlohmann::json()>> sections;
};
ReportState& state() {
  static ReportState s;
  return s;
}
}  // namespace

void RunReport::setRecording(bool on) { state().recording = on; }
bool RunReport::recording() { return state().recording; }

void RunReport::recordScene(int buildIndex, const std::string& name, double time) {
  // Scenes are few; keep them even when not recording (tests read them).
  state().scenes.push_back({{"buildIndex", buildIndex}, {"name", name}, {"time", time}});
}

void RunReport::recordLabel(double time, const std::string& object, const std::string& text) {
  if (!state().recording) return;
  state().labels.push_back({{"time", time}, {"object", object}, {"text", text}});
}

void RunReport::addSection(const std::string& name, std::function<nlohmann::json()> make) {
  state().sections[name] = std::move(make);
}
void RunReport::removeSection(const std::string& name) { state().sections.erase(name); }

nlohmann::json& RunReport::root() { return state().root; }

namespace {
nlohmann::json assemble(nlohmann::json root, nlohmann::json scenes, nlohmann::json labels) {
  root["scenes"] = std::move(scenes);
  root["labels"] = std::move(labels);
  auto c = Log::counts();
  root["log"] = {{"error", c[0]}, {"warning", c[1]}, {"info", c[2]}, {"diagnostic", c[3]}};
  for (auto& [name, make] : state().sections) root[name] = make();
  return root;
}
}  // namespace

nlohmann::json RunReport::build() {
  ReportState& s = state();
  return assemble(s.root, s.scenes, s.labels);
}

nlohmann::json RunReport::take() {
  ReportState& s = state();
  nlohmann::json out = assemble(std::move(s.root), std::move(s.scenes), std::move(s.labels));
  s.root = nlohmann::json::object();
  s.scenes = nlohmann::json::array();
  s.labels = nlohmann::json::array();
  return out;
}

void RunReport::reset() {
  ReportState& s = state();
  s.scenes = nlohmann::json::array();
  s.labels = nlohmann::json::array();
  s.root = nlohmann::json::object();
  s.sections.clear();
}

}  // namespace bl
