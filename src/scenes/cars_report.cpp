/*
 * Collects car samples in one store shared by the whole process and hands them to the run report
 * as JSON. When a recorder starts it opens a new race and drops the oldest ones; its fixed updates
 * then look up the tagged cars and append to their records. The report reads the store through
 * `section`, so records outlive the scene that made them.
 */
#include "scenes/cars_report.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "cars/car_watch.h"
#include "platform/core/engine.h"
#include "platform/core/run_report.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "scenes/car_description.h"

namespace bl {

namespace {

struct CarRecord {
  int race = 0;
  nlohmann::json info;
  nlohmann::json samples = nlohmann::json::array();
  size_t seen = 0;    ///< samples offered so far
  size_t stride = 1;  ///< every stride-th one is kept

  // A race that runs for hours keeps covering all of it at a coarser step
  // instead of growing without end.
  void add(nlohmann::json sample) {
    // `seen` counts skipped samples too, which keeps the kept ones evenly spaced.
    if (seen++ % stride != 0) return;
    samples.push_back(std::move(sample));
    if (samples.size() < CarsReportRecorder::kMaxSamples) return;
    nlohmann::json thinned = nlohmann::json::array();
    // Keeping the even entries matches the doubled stride: at stride 1, samples 0, 2, ... 2046
    // survive and number 2048 is the next one kept.
    for (size_t i = 0; i < samples.size(); i += 2) thinned.push_back(std::move(samples[i]));
    samples = std::move(thinned);
    stride *= 2;
  }
};

struct Store {
  std::vector<CarRecord> cars;
  // Numbers never shift when old cars go; subtract `dropped` to get the index in `cars`. With 6
  // dropped, car 8 is at index 2.
  std::map<uint64_t, size_t> byObjectId;  // object id -> number of the car, counting dropped ones
  size_t dropped = 0;                     // cars of early races left out
  int races = 0;
};

Store& store() {
  static Store s;
  return s;
}

// A run that races for hours keeps the cars of its last races only.
void dropEarlyRaces(Store& s) {
  const int firstKept = s.races - static_cast<int>(RunReport::kRacesKept) + 1;
  // Counting from the front works because cars are appended in race order.
  size_t n = 0;
  while (n < s.cars.size() && s.cars[n].race < firstKept) ++n;
  if (n == 0) return;
  s.cars.erase(s.cars.begin(), s.cars.begin() + static_cast<long>(n));
  s.dropped += n;
  // Must follow the update of `dropped`, which marks the numbers no longer held.
  std::erase_if(s.byObjectId, [&](const auto& entry) { return entry.second < s.dropped; });
}

nlohmann::json spellJson(const CarWatch::Spell& spell) {
  const glm::vec3& w = spell.where;
  return {{"seconds", spell.seconds}, {"from", spell.from}, {"where", {w.x, w.y, w.z}}};
}

}  // namespace

void CarsReportRecorder::registerSection() {
  RunReport::addSection("cars", &section);
  RunReport::addSection("carsDropped", [] { return nlohmann::json(store().dropped); });
}

nlohmann::json CarsReportRecorder::section() {
  nlohmann::json out = nlohmann::json::array();
  for (const CarRecord& c : store().cars) {
    nlohmann::json car = c.info;
    car["race"] = c.race;
    car["samples"] = c.samples;
    out.push_back(std::move(car));
  }
  return out;
}

void CarsReportRecorder::clear() { store() = Store{}; }

void CarsReportRecorder::start() {
  race_ = ++store().races;
  dropEarlyRaces(store());
  nextSample_ = Time::time();
}

void CarsReportRecorder::fixedUpdate() {
  if (!RunReport::recording()) return;
  // The small tolerance keeps rounding in the clock from delaying a due sample by a whole step.
  if (Time::time() + 1e-6 < nextSample_) return;
  // Advancing from the due time, not from now, stops the step length from adding drift.
  nextSample_ += period;
  sampleAll();
}

void CarsReportRecorder::sampleAll() {
  Store& s = store();
  std::vector<GameObject*> cars = findAllWithTag("MyCarTag");
  for (GameObject* e : findAllWithTag("Player")) cars.push_back(e);
  double t = Time::time();
  for (GameObject* car : cars) {
    // This is the number the car gets from the push_back below; for a known car the stored number
    // stays.
    auto [it, fresh] = s.byObjectId.try_emplace(car->id(), s.dropped + s.cars.size());
    if (fresh) {
      CarRecord rec;
      rec.race = race_;
      rec.info = describeCar(*car);
      s.cars.push_back(std::move(rec));
    }
    glm::vec3 p = car->transform().position();
    float speed = 0.0f;
    if (auto* body = car->getComponent<Rigidbody>()) speed = glm::length(body->velocity());
    CarRecord& record = s.cars[it->second - s.dropped];
    record.add({{"t", t}, {"pos", {p.x, p.y, p.z}}, {"speed", speed}});
    if (const auto* watch = car->getComponent<CarWatch>()) {
      // Overwritten at each sample, so the report shows the latest values.
      record.info["longestStanding"] = spellJson(watch->longestSlow());
      record.info["longestOffRoad"] = spellJson(watch->longestOffRoad());
    }
  }
}

}  // namespace bl
