/*
 * Turns a house ad's link into a screen change. inGamePlace() only parses the text;
 * openInGamePlace() then checks the engine's state and calls a loader on the active
 * ClickEventsScript. Every refusal returns false before the preferences or the screen are touched.
 */
#include "ads/house_ad_places.h"

#include <string>

#include "frontend/click_events_script.h"
#include "frontend/scene_index.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "shared/store_keys.h"

namespace bl {

namespace {

constexpr std::string_view kGroundPrefix = "ground/";

// The screen's own navigation: the behaviour its menu buttons call.
ClickEventsScript* screenNavigation(Engine& engine) {
  // The first active one in the engine's object order wins; null when none is active.
  for (GameObject* o : engine.allObjects())
    if (auto* c = o->getComponent<ClickEventsScript>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

// Returns a pointer to member, called later on the instance found; ground 4 falls to default.
void (ClickEventsScript::*groundLoader(int ground))() {
  switch (ground) {
    case 1: return &ClickEventsScript::GoToWinterGround;
    case 2: return &ClickEventsScript::GoToAutumnGround;
    case 3: return &ClickEventsScript::GoToSpringGround;
    default: return &ClickEventsScript::GoToSummerGround;
  }
}

}  // namespace

std::optional<InGamePlace> inGamePlace(std::string_view link) {
  const std::string prefix = std::string(kInGameLinkScheme) + "://";
  // substr() clamps to the link's length, so a link shorter than the prefix compares unequal
  // instead of throwing.
  if (link.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view place = link.substr(prefix.size());
  if (place == "garage") return InGamePlace{InGamePlace::Kind::Garage};
  if (place == "game-mode") return InGamePlace{InGamePlace::Kind::GameMode};
  // Exactly one character may follow the prefix: ground/3 gives '3' - '0' = 3, while ground/ and
  // ground/12 fail on size. A non-digit falls outside the range below.
  if (place.substr(0, kGroundPrefix.size()) == kGroundPrefix && place.size() == kGroundPrefix.size() + 1) {
    const int n = place.back() - '0';
    if (n >= scene::FirstGround && n <= scene::LastGround) return InGamePlace{InGamePlace::Kind::Ground, n};
  }
  return std::nullopt;
}

bool openInGamePlace(std::string_view link) {
  std::optional<InGamePlace> place = inGamePlace(link);
  if (!place) {
    logWarning("house ads: ", link, " is no place in the game; ignored");
    return false;
  }
  if (!Engine::exists()) return false;
  Engine& engine = Engine::current();
  const int on = engine.activeSceneIndex();
  // Relies on the race scenes having consecutive indices from Winter to Summer.
  if (on >= scene::Winter && on <= scene::Summer) {
    logInfo("house ads: ", link, " not opened during a race");
    return false;
  }
  if (engine.sceneLoadPending()) {
    logInfo("house ads: ", link, " not opened while a screen loads");
    return false;
  }
  ClickEventsScript* clicks = screenNavigation(engine);
  if (!clicks) {
    logWarning("house ads: no screen navigation here to open ", link);
    return false;
  }
  switch (place->kind) {
    case InGamePlace::Kind::Garage: clicks->GoToChooseCar(); break;
    case InGamePlace::Kind::GameMode: clicks->GoToChooseModeGameToPlay(); break;
    case InGamePlace::Kind::Ground:
      // A single race, so a tournament under way keeps its place.
      Prefs::setInt(keys::GameMode, 1);
      (clicks->*groundLoader(place->ground))();
      break;
  }
  logInfo("house ads: opened ", link);
  return true;
}

}  // namespace bl
