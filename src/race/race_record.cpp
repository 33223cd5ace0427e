/*
 * Collects what happens in each race into one process-wide store and turns it into JSON for the
 * run report. Laps, the start and my place go through currentRace(), which opens a new record when
 * the scene has changed or none exists. The finish screen's time goes to the last record instead.
 * The report section holds no data of its own: its callback runs toJson(), which reads the store
 * as it is at that moment.
 */
#include "race/race_record.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_load_watch.h"

namespace bl {

namespace {
struct Store {
  std::vector<RaceRecord> races;
  size_t dropped = 0;         // races before the kept ones
  SceneLoadWatch sceneLoads;  // a race a scene load
};
Store& store() {
  static Store s;
  return s;
}

void ensureSection() {
  RunReport::addSection("race", [] { return RaceRecord::toJson(); });
}

// The record of the race running now; a new one after every scene change.
RaceRecord& currentRace() {
  Store& s = store();
  if (s.sceneLoads.changed() || s.races.empty()) {
    s.races.emplace_back();
    if (s.races.size() > RunReport::kRacesKept) {
      // The oldest record goes first, so back() stays the running race; dropped keeps the count
      // for the report.
      s.races.erase(s.races.begin());
      ++s.dropped;
    }
    ensureSection();
  }
  return s.races.back();
}

nlohmann::json optionalJson(const auto& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json raceJson(const RaceRecord& r) {
  nlohmann::json cars = nlohmann::json::array();
  for (const auto& c : r.cars) cars.push_back({{"name", c.name}, {"tag", c.tag}, {"lapTimes", c.lapTimes}});
  return {{"cars", cars},
          {"finishOrder", r.finishOrder},
          {"myCarPlace", optionalJson(r.myCarPlace)},
          {"finishScreenTime", optionalJson(r.finishScreenTime)},
          {"startTime", optionalJson(r.startTime)}};
}
}  // namespace

void RaceRecord::recordLap(const GameObject& car, double time, bool lastLap) {
  RaceRecord& r = currentRace();
  // Name and tag must both match, so the same name under another tag gets its own entry.
  auto it = std::find_if(r.cars.begin(), r.cars.end(),
                         [&](const CarLaps& c) { return c.name == car.name() && c.tag == car.tag(); });
  if (it == r.cars.end()) it = r.cars.insert(r.cars.end(), CarLaps{car.name(), car.tag(), {}});
  it->lapTimes.push_back(time);
  if (lastLap) r.finishOrder.push_back(car.name());
}

void RaceRecord::recordStart(double time) { currentRace().startTime = time; }

void RaceRecord::recordMyPlace(int placeIndex) { currentRace().myCarPlace = placeIndex; }

void RaceRecord::recordFinishScreen(double time) {
  // Bypasses currentRace(): the finish screen is itself a scene load, and the time would open a
  // new, empty race.
  Store& s = store();
  if (s.races.empty()) return;  // a finish screen without a race: nothing to tell
  s.races.back().finishScreenTime = time;
}

const std::vector<RaceRecord>& RaceRecord::races() { return store().races; }

nlohmann::json RaceRecord::toJson() {
  nlohmann::json out = nlohmann::json::object();
  nlohmann::json all = nlohmann::json::array();
  for (const auto& r : store().races) all.push_back(raceJson(r));
  // Must come before the two keys below, because the assignment replaces the whole object.
  if (!store().races.empty()) out = raceJson(store().races.back());
  out["races"] = all;
  out["racesDropped"] = store().dropped;
  return out;
}

void RaceRecord::reset() { store() = Store{}; }

}  // namespace bl
