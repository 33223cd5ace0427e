/*
 * Keeps a log of each race's cars, awards, shots and hits in one process-wide store and turns it
 * into JSON for the run report. The record calls first ask currentCombatRace() for the race
 * number, which opens a new race after a scene change, and then find or add the car by name.
 * recordHit() returns a HitId made of indices, through which the stun times are written into the
 * same hit later. Old races are dropped from the front, so race numbers are translated through the
 * dropped count.
 */
#include "combat/combat_record.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_load_watch.h"
#include "shared/difficulty.h"

namespace bl {

namespace {

struct CombatCarEntry {
  std::string name;
  bool mine = false;
  nlohmann::json awards = nlohmann::json::array();
  int shots[3] = {0, 0, 0};  // gun, rocket, side rocket
  std::vector<nlohmann::json> hits;
};

// myScore is summed while hits are recorded, so it needs no second pass over them.
struct CombatRace {
  std::vector<CombatCarEntry> cars;
  int myScore = 0;
};

struct CombatStore {
  std::vector<CombatRace> races;
  int dropped = 0;  // races dropped from the front (race numbers stay)
  SceneLoadWatch sceneLoads;
  bool registered = false;
};

// Built on first use, so it is ready whichever caller comes first.
CombatStore& combatStore() {
  static CombatStore s;
  return s;
}

// Returns the number of the race being recorded, counted from 0, and opens one when needed. The
// report section is registered here once, on the first record.
int currentCombatRace() {
  CombatStore& s = combatStore();
  if (!s.registered) {
    RunReport::addSection("combat", [] { return CombatRecord::toJson(); });
    s.registered = true;
  }
  // changed() stands first so that it is evaluated on every call, even while the list is empty.
  if (s.sceneLoads.changed() || s.races.empty()) {
    s.races.emplace_back();
    // Dropping the oldest race shifts the others down one place; raising `dropped` by one keeps
    // their numbers valid. With 32 kept, the 33rd race leaves dropped = 1 and size = 32, so its
    // number is 1 + 32 - 1 = 32.
    if (s.races.size() > RunReport::kRacesKept) {
      s.races.erase(s.races.begin());
      ++s.dropped;
    }
  }
  return s.dropped + static_cast<int>(s.races.size()) - 1;
}

// The race with number `n` (as currentCombatRace() gives), or nullptr once dropped.
CombatRace* raceNumbered(int n) {
  CombatStore& s = combatStore();
  // With 3 races dropped, number 5 sits at index 2, while number 1 gives -2 and so nullptr.
  const int i = n - s.dropped;
  return i >= 0 && i < static_cast<int>(s.races.size()) ? &s.races[static_cast<size_t>(i)] : nullptr;
}

// Finds the car's entry by name or appends one; `mine` counts only when the entry is made.
// Appending can move the entries, so take references into `cars` after this call, not before.
int carIndex(CombatRace& race, const std::string& name, bool mine) {
  for (size_t i = 0; i < race.cars.size(); ++i)
    if (race.cars[i].name == name) return static_cast<int>(i);
  race.cars.push_back(CombatCarEntry{name, mine});
  return static_cast<int>(race.cars.size()) - 1;
}

bool isMine(const GameObject& car) { return car.compareTag("MyCarTag"); }

// Resolves a HitId, or gives nullptr for a default one (all -1) or a dropped race. The pointer
// holds only until another hit is added, so callers use it at once.
nlohmann::json* hitOf(CombatRecord::HitId id) {
  CombatRace* found = raceNumbered(id.race);
  if (!found) return nullptr;
  CombatRace& race = *found;
  if (id.car < 0 || id.car >= static_cast<int>(race.cars.size())) return nullptr;
  auto& hits = race.cars[static_cast<size_t>(id.car)].hits;
  if (id.hit < 0 || id.hit >= static_cast<int>(hits.size())) return nullptr;
  return &hits[static_cast<size_t>(id.hit)];
}

}  // namespace

const char* weaponName(Weapon w) {
  switch (w) {
    case Weapon::Gun: return "gun";
    case Weapon::Rocket: return "rocket";
    case Weapon::SideRocket: return "sideRocket";
    case Weapon::Sphere: return "sphere";
  }
  return "?";
}

void CombatRecord::recordCar(const GameObject& car) {
  // The dereference is sound because the current race is the last in the list and was not dropped.
  CombatRace& race = *raceNumbered(currentCombatRace());
  carIndex(race, car.name(), isMine(car));
}

void CombatRecord::recordAward(const GameObject& car, int index, double time) {
  CombatRace& race = *raceNumbered(currentCombatRace());
  race.cars[static_cast<size_t>(carIndex(race, car.name(), isMine(car)))].awards.push_back(
      {{"index", index}, {"time", time}});
}

void CombatRecord::recordShot(const GameObject& car, Weapon weapon) {
  // Spheres are not fired, and `shots` has three slots: Sphere has the value 3 and would index
  // past its end.
  if (weapon == Weapon::Sphere) return;
  CombatRace& race = *raceNumbered(currentCombatRace());
  ++race.cars[static_cast<size_t>(carIndex(race, car.name(), isMine(car)))].shots[static_cast<int>(weapon)];
}

CombatRecord::HitId CombatRecord::recordHit(const std::string& shooter, bool shooterIsMyCar, Weapon weapon,
                                            const GameObject& victim, float push, int scoreAdded) {
  HitId id;
  id.race = currentCombatRace();
  CombatRace& race = *raceNumbered(id.race);
  id.car = carIndex(race, shooter, shooterIsMyCar);
  auto& hits = race.cars[static_cast<size_t>(id.car)].hits;
  // The stun fields start as null and stay so for a hit that stuns nobody. Without a running
  // engine the time is 0.
  hits.push_back({{"time", Engine::exists() ? Engine::current().time() : 0.0},
                  {"weapon", weaponName(weapon)},
                  {"car", victim.name()},
                  {"push", push},
                  {"stunStart", nullptr},
                  {"stunEnd", nullptr},
                  {"score", scoreAdded}});
  id.hit = static_cast<int>(hits.size()) - 1;
  // Only the record's own sum grows here; the caller adds the points to the game's score itself.
  if (shooterIsMyCar) race.myScore += scoreAdded;
  return id;
}

void CombatRecord::recordStunStart(HitId id, double start) {
  // An id that no longer resolves is ignored, so a stun may outlast its race's place in the store.
  if (nlohmann::json* h = hitOf(id)) (*h)["stunStart"] = start;
}

void CombatRecord::recordStunEnd(HitId id, double end) {
  if (nlohmann::json* h = hitOf(id)) (*h)["stunEnd"] = end;
}

int CombatRecord::myFightScore() {
  const CombatStore& s = combatStore();
  return s.races.empty() ? 0 : s.races.back().myScore;
}

namespace {

// Shots, hits and their ratio for one weapon.
nlohmann::json weaponHitRate(int shots, int hits) {
  // No shots gives a rate of 0 instead of a division by zero.
  return {{"shots", shots}, {"hits", hits}, {"rate", shots > 0 ? static_cast<double>(hits) / shots : 0.0}};
}

// How often each kind of shooter's weapons hit in `race`: gun shots count
// their bullets (two a shot, each hits on its own), rockets one a shot.
nlohmann::json combatHitRates(const CombatRace& race) {
  nlohmann::json out = nlohmann::json::object();
  for (bool mine : {true, false}) {
    int shots[3] = {0, 0, 0}, hits[4] = {0, 0, 0, 0};
    for (const CombatCarEntry& c : race.cars) {
      if (c.mine != mine) continue;
      for (int w = 0; w < 3; ++w) shots[w] += c.shots[w];
      // Hits store the weapon as text, so each is matched against the four weapon names to find
      // its slot.
      for (const auto& h : c.hits)
        for (int w = 0; w < 4; ++w)
          if (h["weapon"] == weaponName(static_cast<Weapon>(w))) ++hits[w];
    }
    // Ten gun shots with five hits give 5 / 20 = 0.25. The sphere has hits but no shots, hence no
    // rate.
    out[mine ? "myCar" : "enemies"] = {{"gun", weaponHitRate(2 * shots[0], hits[0])},
                                       {"rocket", weaponHitRate(shots[1], hits[1])},
                                       {"sideRocket", weaponHitRate(shots[2], hits[2])},
                                       {"sphere", {{"hits", hits[3]}}}};
  }
  return out;
}

}  // namespace

nlohmann::json CombatRecord::toJson() {
  nlohmann::json cars = nlohmann::json::array();
  const CombatStore& s = combatStore();
  for (size_t r = 0; r < s.races.size(); ++r)
    for (const CombatCarEntry& c : s.races[r].cars) {
      nlohmann::json hits = nlohmann::json::array();
      for (const auto& h : c.hits) hits.push_back(h);
      // Race numbers in the report count from 1, one above the internal number, and keep counting
      // past dropped races.
      cars.push_back({{"race", s.dropped + static_cast<int>(r) + 1},
                      {"name", c.name},
                      {"awards", c.awards},
                      {"shots", {{"gun", c.shots[0]}, {"rocket", c.shots[1]}, {"sideRocket", c.shots[2]}}},
                      {"hits", std::move(hits)}});
    }
  // The score and hit rates cover just the last race; with no race yet, an empty one supplies the
  // same keys with zeros.
  return {{"cars", std::move(cars)},
          {"myFightScore", myFightScore()},
          {"racesDropped", s.dropped},
          {"difficulty", difficulty::name(difficulty::current())},
          {"hitRates", s.races.empty() ? combatHitRates(CombatRace{}) : combatHitRates(s.races.back())}};
}

// `registered` is left set, so the next record does not add the report section a second time.
void CombatRecord::reset() {
  CombatStore& s = combatStore();
  s.races.clear();
  s.dropped = 0;
  s.sceneLoads = {};
}

}  // namespace bl
