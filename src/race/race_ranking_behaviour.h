#pragma once
/// RaceRankingBehaviour: what the two ranking behaviours (by distance and by
/// finish order) share: the cars of the race, the rank texts, and the end of the
/// race.
///
/// The end of the race, once my car has completed its last lap: the award boxes
/// go, my car's vehicle controller and stuck detection go off and its drag rises,
/// the finish camera comes on, the level music gives way to the finish sound (the
/// first AudioSource on this object), and 3 s later the end-of-race interstitial
/// is offered and the finish object and finish screen (build index 11) follow.
/// A race that carries both rankings runs its end once: the first to get there
/// runs it, the other only marks itself finished.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_listeners.h"
#include "platform/core/behaviour.h"
#include "race/lap_rules.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class AddNumCarGoScript;

class InterstitialAd;

/// The placement under which the end-of-race interstitial is registered.
inline constexpr const char* kEndOfRaceAdPlacement = "WinterInterstitialAdEndGame";

class RaceRankingBehaviour : public Behaviour {
 public:
  Ref<GameObject> mycar;             ///< my car's body, found by "MyCarTag" at creation
  Ref<GameObject> car1, car2, car3;  ///< the enemy bodies, found by "Player" at creation
  Ref<GameObject> ShowRankBox;       ///< place label
  Ref<GameObject> LapNumberBox;      ///< lap label
  Ref<GameObject> finishCamera;      ///< switched on at the finish
  Ref<GameObject> finishObject;      ///< activated just before the finish screen loads
  Ref<GameObject> MusicLevel;        ///< carries the level music's AudioSource
  bool isPlaying = true;             ///< the race is running
  bool finishGame = false;           ///< my car's finish has been handled

  /// Shows "1st", "2nd", "3rd", "4th" for place indices 0..3; other indices keep the last text.
  void showRankOfMyCar(int myCarIndex);
  /// The end of the race (once per race, whichever ranking gets there first).
  void RaceFinishRun();
  /// Activates the finish object and loads the finish screen (once).
  void showMenuToGoNextLevel();
  void OnAdLoaded();
  void OnAdFailedToLoad();
  void OnAdClosed();

  /// True when the end of the race has been run by a ranking of the scene now loaded.
  static bool raceEndRun() { return raceEndOwner_.alive(); }

 protected:
  /// Creation steps shared by both rankings: find the cars, get the interstitial.
  void findCarsAndAd();
  /// Lap count of a car body's lap counter (0 when it has none).
  int lapsOf(const Ref<GameObject>& car);

  std::string placeTxt;          ///< rank text last chosen
  int numberOfLaps = kRaceLaps;  ///< laps of a race

 private:
  Sequence showInterstitialAdAtEndLevel();
  std::weak_ptr<InterstitialAd> interstitialAd;
  AdListeners adListeners_;
  bool finishScreenRequested_ = false;
  // Lap counters found per car body: the rankings read them every step.
  struct LapCounter {
    Ref<GameObject> body;
    Ref<AddNumCarGoScript> counter;
  };
  std::vector<LapCounter> lapCounters_;
  static inline Ref<Behaviour> raceEndOwner_;  // dies with the scene that ran the end
};

}  // namespace bl
