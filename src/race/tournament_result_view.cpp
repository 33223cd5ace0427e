/*
 * Fills the tournament result table once, at creation, from the stored races and the stored prize.
 * The standings are worked out again from the races, while the prize is only read, so the race's
 * scoring has to have saved both beforehand.
 */
#include "race/tournament_result_view.h"

#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "race/place_ranking.h"
#include "race/tournament_record.h"
#include "shared/store_keys.h"

namespace bl {

std::string driverName(int driver) { return driver == 0 ? "You" : "Rival " + std::to_string(driver); }

void TournamentResultView::start() {
  const TournamentRaces races = storedTournament();
  const std::vector<TournamentStanding> table = tournamentStandings(races);
  int myPlace = 0;
  // Stops at the shorter of the two lists, so spare rows keep the text they had.
  for (size_t i = 0; i < rows.size() && i < table.size(); ++i) {
    const TournamentStanding& s = table[i];
    if (s.driver == 0) myPlace = static_cast<int>(i);
    const glm::vec4 color = s.driver == 0 ? myRowColor : glm::vec4(1.0f);
    auto put = [&color](Ref<Text>& label, const std::string& text) {
      if (Text* t = label.get()) {
        t->setText(text);
        t->color = color;
      }
    };
    Row& row = rows[i];
    put(row.place, std::to_string(i + 1));
    put(row.driver, driverName(s.driver));
    for (int r = 0; r < kTournamentRaces; ++r) {
      const auto& race = races[static_cast<size_t>(r)];
      // The column is the ground and the index inside a race is the driver number, not the row:
      // rows are sorted by final place.
      put(row.races[static_cast<size_t>(r)], race ? placeName((*race)[static_cast<size_t>(s.driver)]) : "-");
    }
    put(row.points, std::to_string(s.points));
  }
  if (Text* h = headline.get())
    h->setText(myPlace == 0 ? std::string("You won the tournament!")
                            : "You finished " + placeName(myPlace) + " in the tournament");
  if (Text* p = prize.get()) {
    const int paid = Prefs::getInt(keys::TournamentPrize);
    p->setText(paid > 0 ? "+" + std::to_string(paid) : std::string("0"));
  }
}

}  // namespace bl
