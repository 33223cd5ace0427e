/*
 * Zeroes the class-wide fight score at start, finds its label by tag once, then offers the score
 * to showText() every frame.
 */
#include "race/my_car_score_script.h"

#include <string>

#include "platform/core/engine.h"
#include "race/label_text.h"

namespace bl {

void MyCarScoreScript::resetForNewRace() { levelScore = 0; }

void MyCarScoreScript::start() {
  resetForNewRace();
  levelScoreTextView = gameObject().engine().findWithTag("ScoreLevel");
}

void MyCarScoreScript::update() { showText(levelScoreTextView, std::to_string(levelScore)); }

}  // namespace bl
