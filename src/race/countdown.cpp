/*
 * Reads the stored sound and music switches, then plays the race start as one sequence of timed
 * steps. The switches must be read first, because showCount() and the release test them. My car's
 * body builder is activated 4 s ahead of CarActiveManager, which leaves it time to build the body
 * that CarControlActive picks up.
 */
#include "race/countdown.h"

#include "shared/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "race/label_text.h"

namespace bl {

namespace {
// An empty handle is skipped, so one unset object does not stop the countdown.
void setActiveIfAlive(const Ref<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}
}  // namespace

void Countdown::start() {
  // Both switches are stored inverted: 0 means on.
  isSoundOn = Prefs::getInt(keys::IsSoundOn) == 0;
  isMusicOn = Prefs::getInt(keys::IsMusicOn) == 0;
  startSequence(CountStart());
}

void Countdown::showCount(const char* text) {
  setActiveIfAlive(CountDownObject, false);
  showText(CountDownObject, text);
  if (isSoundOn && GetReady) GetReady->play();
  setActiveIfAlive(CountDownObject, true);
}

Sequence Countdown::CountStart() {
  co_await waitSeconds(0.5f);
  setActiveIfAlive(CarBodiesChangeObject, true);
  showCount("3");
  co_await waitSeconds(1.0f);
  showCount("2");
  co_await waitSeconds(1.0f);
  showCount("1");
  co_await waitSeconds(1.0f);
  setActiveIfAlive(firstCamera, false);
  showCount("Go!");
  co_await waitSeconds(1.0f);
  setActiveIfAlive(CountDownObject, false);
  setActiveIfAlive(lastCube, true);
  if (isMusicOn && LevelMusic) LevelMusic->play();
  if (isSoundOn && GoAudio) GoAudio->play();
  setActiveIfAlive(CarActiveManager, true);
  logDiag("countdown: cars released");
}

}  // namespace bl
