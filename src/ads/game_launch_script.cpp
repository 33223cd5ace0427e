/*
 * Hands the SDK's initialisation a callback that only logs its completion.
 */
#include "ads/game_launch_script.h"

#include "platform/adsdk/ads_sdk.h"
#include "platform/core/log.h"

namespace bl {

void GameLaunchScript::start() {
  AdsSdk::current().initialize([] { logDiag("ads SDK initialised"); });
}

}  // namespace bl
