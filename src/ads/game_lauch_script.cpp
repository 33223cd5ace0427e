/*
 * Starts the ads SDK and logs when its initialisation callback runs.
 */
#include "ads/game_lauch_script.h"

#include "platform/adsdk/ads_sdk.h"
#include "platform/core/log.h"

namespace bl {

void GameLauchScript::start() {
  AdsSdk::current().initialize([] { logDiag("ads SDK initialised"); });
}

}  // namespace bl
