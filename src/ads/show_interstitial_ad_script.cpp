/*
 * Sends the player on to a scene fixed at construction once an interstitial closes or fails to
 * load, both events ending in leave().
 */
#include "ads/show_interstitial_ad_script.h"

#include "frontend/scene_index.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

void LeaveWhenAdEndsScript::listenTo(const std::shared_ptr<InterstitialAd>& ad) {
  // Clearing first lets a new call replace the earlier binding, and a null ad leaves the script
  // bound to nothing.
  listeners_.clear();
  if (!ad) return;
  Ref<LeaveWhenAdEndsScript> ref(*this);
  listeners_.add(ad, ad->failedToLoad, [ref] {
    if (auto* b = ref.get()) b->OnAdFailedToLoad();
  });
  listeners_.add(ad, ad->closed, [ref] {
    if (auto* b = ref.get()) b->OnAdClosed();
  });
}

void LeaveWhenAdEndsScript::OnAdFailedToLoad() { leave("failed to load"); }

void LeaveWhenAdEndsScript::OnAdClosed() { leave("closed"); }

void LeaveWhenAdEndsScript::leave(const char* why) {
  logDiag("interstitial ", why, ": ", where_);
  gameObject().engine().loadScene(nextScene_);
}

// The base keeps the name as a bare pointer, which a string literal outlives.
ShowInterstitialAdScript::ShowInterstitialAdScript() : LeaveWhenAdEndsScript(scene::Garage, "car choice") {}

EndGameScript::EndGameScript() : LeaveWhenAdEndsScript(scene::AdReturn, "scene 6") {}

}  // namespace bl
