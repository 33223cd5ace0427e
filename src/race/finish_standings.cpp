/*
 * Turns the latest race record into a sorted table and writes it into the finish screen's labels.
 * standingsOf() does the ordering and the time arithmetic without touching the screen; start()
 * calls it once and fills the rows from top to bottom. With no race recorded the table stays
 * empty, which hides the rows and shows the note instead.
 */
#include "race/finish_standings.h"

#include <algorithm>

#include "platform/ui/text.h"

namespace bl {

namespace {

// Only a prefix at the very start is cut: "EnemyCar_Pickup" gives "Pickup", and a name with
// neither prefix comes back whole.
std::string modelNameOf(const std::string& objectName) {
  for (const char* prefix : {"MyCar_", "EnemyCar_"}) {
    std::string p(prefix);
    if (objectName.rfind(p, 0) == 0) return objectName.substr(p.size());
  }
  return objectName;
}

glm::vec4 rowColor(bool mine) { return mine ? glm::vec4(1.0f, 0.82f, 0.25f, 1.0f) : glm::vec4(1.0f); }

}  // namespace

std::vector<Standing> standingsOf(const RaceRecord& race, int laps) {
  std::vector<Standing> out;
  double start = race.startTime.value_or(0.0);
  auto finishedAt = [&](const std::string& name) {
    auto it = std::find(race.finishOrder.begin(), race.finishOrder.end(), name);
    // A car that has not finished gets the list's size, one past the last finisher's index, so it
    // sorts behind them.
    return it == race.finishOrder.end() ? race.finishOrder.size()
                                        : static_cast<size_t>(it - race.finishOrder.begin());
  };
  std::vector<const RaceRecord::CarLaps*> cars;
  for (const auto& c : race.cars) cars.push_back(&c);
  // Finish order decides first, then more laps done, then the earlier last lap. Cars equal in all
  // three, such as two without a lap, keep their order from the record.
  std::stable_sort(cars.begin(), cars.end(), [&](const RaceRecord::CarLaps* a, const RaceRecord::CarLaps* b) {
    size_t fa = finishedAt(a->name), fb = finishedAt(b->name);
    if (fa != fb) return fa < fb;
    if (a->lapTimes.size() != b->lapTimes.size()) return a->lapTimes.size() > b->lapTimes.size();
    return !a->lapTimes.empty() && !b->lapTimes.empty() && a->lapTimes.back() < b->lapTimes.back();
  });
  for (const RaceRecord::CarLaps* c : cars) {
    Standing s;
    s.name = c->name;
    s.car = modelNameOf(c->name);
    s.mine = c->tag == kMyCarTag;
    s.lapsDone = static_cast<int>(c->lapTimes.size());
    double previous = start;
    // Lap times are game times at each lap's end, so a lap is the gap to the previous one: start
    // 10, then 55 and 98, gives laps of 45 and 43, best 43.
    for (double t : c->lapTimes) {
      double lap = t - previous;
      if (lap > 0.0 && (!s.bestLap || lap < *s.bestLap)) s.bestLap = lap;
      previous = t;
    }
    // `laps` must be at least 1, as it is turned into an index here.
    if (s.lapsDone >= laps) s.raceTime = c->lapTimes[static_cast<size_t>(laps - 1)] - start;
    out.push_back(s);
  }
  return out;
}

void FinishStandings::start() {
  const auto& races = RaceRecord::races();
  std::vector<Standing> table;
  std::optional<int> myPlace;
  if (!races.empty()) {
    table = standingsOf(races.back(), laps);
    myPlace = races.back().myCarPlace;
  }
  if (GameObject* note = emptyNote.get()) note->setActive(table.empty());
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    bool used = i < table.size();
    if (GameObject* o = r.row.get()) o->setActive(used);
    if (!used) continue;
    const Standing& s = table[i];
    glm::vec4 color = rowColor(s.mine);
    auto put = [&color](Ref<Text>& label, const std::string& text) {
      if (Text* t = label.get()) {
        t->setText(text);
        t->color = color;
      }
    };
    put(r.place, std::to_string(i + 1));
    put(r.car, s.mine ? s.car + " (you)" : s.car);
    put(r.time, s.raceTime ? formatRaceTime(s.raceTime)
                           : std::to_string(s.lapsDone) + "/" + std::to_string(laps) + " laps");
    put(r.best, formatRaceTime(s.bestLap));
  }
  if (Text* h = headline.get()) {
    if (myPlace && *myPlace >= 0 && *myPlace < 4)
      h->setText("You finished " + placeName(*myPlace) + "!");
    else
      h->setText("Race complete");
  }
}

}  // namespace bl
