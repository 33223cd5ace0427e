/*
 * Finds the race's cars and the end-of-race ad, answers lap counts while the cars drive, and
 * carries out the end of the race. RaceFinishRun() claims the class-wide owner handle, takes my
 * car out of play and starts a sequence that swaps the music for the finish sound, waits, offers
 * the ad and goes on to the finish screen. The ad's closed event leads to that same last step, so
 * a flag on the object lets it through once. findCarsAndAd() has to run first, because the car
 * handles and the ad listeners come from it.
 */
#include "race/race_ranking_behaviour.h"

#include <vector>

#include "frontend/scene_index.h"
#include "cars/car_layout.h"
#include "ads/get_admin_flag_server_script.h"
#include "platform/adsdk/ads_sdk.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "race/add_num_car_go_script.h"
#include "race/car_parts.h"
#include "race/countdown.h"
#include "race/label_text.h"
#include "race/lap_rules.h"
#include "race/place_ranking.h"

namespace bl {

void RaceRankingBehaviour::findCarsAndAd() {
  Engine& engine = gameObject().engine();
  mycar = engine.findWithTag(kMyCarTag);
  std::vector<GameObject*> enemies = engine.findAllWithTag(kEnemyCarTag);
  Ref<GameObject>* slots[] = {&car1, &car2, &car3};
  // With two enemies in the scene, car3 becomes null instead of keeping an old body; enemies past
  // the third get no slot.
  for (size_t i = 0; i < 3; ++i) *slots[i] = i < enemies.size() ? enemies[i] : nullptr;

  interstitialAd.reset();
  if (!GetAdminFlagServerScript::FlagToShowAd) return;
  std::shared_ptr<InterstitialAd> ad = AdsSdk::current().interstitial(kEndOfRaceAdPlacement);
  if (!ad) return;
  interstitialAd = ad;
  // The ad may outlive this scene: its listeners hold a handle, not this pointer,
  // and leave the ad with this behaviour.
  Ref<RaceRankingBehaviour> self(this);
  // Listeners from an earlier call go first, so that one ad event is not handled twice.
  adListeners_.clear();
  adListeners_.add(ad, ad->loaded, [self] {
    if (auto* s = self.get()) s->OnAdLoaded();
  });
  adListeners_.add(ad, ad->failedToLoad, [self] {
    if (auto* s = self.get()) s->OnAdFailedToLoad();
  });
  adListeners_.add(ad, ad->closed, [self] {
    if (auto* s = self.get()) s->OnAdClosed();
  });
}

int RaceRankingBehaviour::lapsOf(const Ref<GameObject>& car) {
  GameObject* body = car.get();
  if (!body) return 0;
  // A remembered counter is still the body's first one while it lives: components
  // are only ever appended.
  for (const LapCounter& known : lapCounters_)
    if (known.body.get() == body)
      if (AddNumCarGoScript* counter = known.counter.get()) return counter->numLap;
  auto* counter = body->getComponent<AddNumCarGoScript>();
  if (!counter) return 0;
  // Drops entries of dead bodies and a stale entry of this body, so the list keeps one entry per
  // body. A body without a counter is not remembered and is searched again on the next call.
  std::erase_if(lapCounters_, [&](const LapCounter& k) { return !k.body.alive() || k.body.get() == body; });
  lapCounters_.push_back({Ref<GameObject>(body), Ref<AddNumCarGoScript>(counter)});
  return counter->numLap;
}

void RaceRankingBehaviour::showRankOfMyCar(int myCarIndex) {
  if (auto text = rankText(myCarIndex)) placeTxt = *text;
  showText(ShowRankBox, placeTxt);
}

void RaceRankingBehaviour::RaceFinishRun() {
  // The handle is shared by all rankings and goes dead with its owner: a second ranking in the
  // same race stops here, while the next race gets through without a reset.
  if (raceEndOwner_.alive()) {
    logDiag("race end already running; ", gameObject().name(), " leaves it be");
    return;
  }
  raceEndOwner_ = Ref<Behaviour>(this);
  logInfo("race finished by my car");

  if (GameObject* awards = gameObject().engine().findWithTag("AwardsParent")) awards->setActive(false);
  GameObject* car = mycar.get();
  if (car) {
    disableVehicleController(*car);
    disableStuckDetection(*car);
  }
  if (GameObject* cam = finishCamera.get()) cam->setActive(true);
  if (car) {
    // The part to hide is the first child of the first child of kFinishHidden; if a level is
    // missing, the pointer stays null and nothing is hidden.
    GameObject* hidden = car->child(carlayout::kFinishHidden);
    hidden = hidden ? hidden->child(0) : nullptr;
    hidden = hidden ? hidden->child(0) : nullptr;
    if (hidden) hidden->setActive(false);
    setCarDrag(*car, kFinishedCarDrag);
  }
  startSequence(showInterstitialAdAtEndLevel());
}

Sequence RaceRankingBehaviour::showInterstitialAdAtEndLevel() {
  GameObject* music = MusicLevel.get();
  auto* musicSource = music ? music->getComponent<AudioSource>() : nullptr;
  if (musicSource && musicSource->isPlaying()) musicSource->stop();
  if (Countdown::isSoundOn)
    if (auto* finishSound = gameObject().getComponent<AudioSource>()) finishSound->play();

  // The sound pointers above are not used after this wait, and the ad is locked only after it,
  // since either could be gone three seconds later.
  co_await waitSeconds(3.0f);

  logDiag("race end: offering the interstitial");
  if (std::shared_ptr<InterstitialAd> ad = interstitialAd.lock()) {
    logDiag("race end: interstitial ", ad->isLoaded() ? "shown" : "not loaded yet");
    ad->show();
  } else {
    logDiag("race end: no interstitial");
  }
  // Reached whether the ad was shown, not loaded or absent, so the finish screen does not depend
  // on an ad event.
  showMenuToGoNextLevel();
}

void RaceRankingBehaviour::showMenuToGoNextLevel() {
  logDiag("race end: finish screen");
  if (finishScreenRequested_) return;
  finishScreenRequested_ = true;
  if (GameObject* finish = finishObject.get()) finish->setActive(true);
  // In the background, so the finish object's creation steps (the scoring) run
  // in this scene before it is replaced.
  gameObject().engine().loadSceneAsync(scene::Finish);
}

void RaceRankingBehaviour::OnAdLoaded() { logDiag("end-of-race interstitial loaded"); }
void RaceRankingBehaviour::OnAdFailedToLoad() { logDiag("end-of-race interstitial failed to load"); }

void RaceRankingBehaviour::OnAdClosed() {
  logDiag("end-of-race interstitial closed");
  showMenuToGoNextLevel();
}

}  // namespace bl
