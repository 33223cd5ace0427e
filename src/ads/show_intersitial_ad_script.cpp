/*
 * Turns both ways an interstitial can end, closed or failed to load, into the same scene change,
 * so the player moves on whether or not an ad was shown.
 */
#include "ads/show_intersitial_ad_script.h"

#include "frontend/scene_index.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

void ShowIntersitialAdScript::OnAdFailedToLoad() {
  logDiag("interstitial failed to load: car choice");
  gameObject().engine().loadScene(scene::Garage);
}

void ShowIntersitialAdScript::OnAdClosed() {
  logDiag("interstitial closed: car choice");
  gameObject().engine().loadScene(scene::Garage);
}

// Same pairing as above, with scene::AdReturn as the target.
void EndGameScript::OnAdFailedToLoad() {
  logDiag("interstitial failed to load: scene 6");
  gameObject().engine().loadScene(scene::AdReturn);
}

void EndGameScript::OnAdClosed() {
  logDiag("interstitial closed: scene 6");
  gameObject().engine().loadScene(scene::AdReturn);
}

}  // namespace bl
