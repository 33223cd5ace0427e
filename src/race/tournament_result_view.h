#pragma once
/// TournamentResultView: the tournament result screen's table, filled from the
/// store at its creation: the drivers in their final order, each one's place in
/// the four races and points (10, 6, 3, 1 a race), my row marked, a headline
/// with my final place and the prize the tournament paid.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "race/tournament_rules.h"

namespace bl {

class Text;

/// "You", "Rival 1", "Rival 2", "Rival 3" by driver number.
std::string driverName(int driver);

class TournamentResultView : public Behaviour {
 public:
  struct Row {
    Ref<Text> place, driver, points;
    std::array<Ref<Text>, kTournamentRaces> races;
  };
  std::vector<Row> rows;       ///< one for each driver, best first
  Ref<Text> headline;          ///< "You won the tournament!"
  Ref<Text> prize;             ///< "+5000"
  glm::vec4 myRowColor{1.0f};  ///< my row's text (the others are white)

 protected:
  void start() override;
};

}  // namespace bl
