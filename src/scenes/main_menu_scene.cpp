#include "scenes/main_menu_scene.h"

#include "frontend/store_keys.h"
#include "frontend/click_events_script.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "icons/game_icons.h"
#include "platform/ui/ui_builders.h"
#include "scenes/ads_wiring.h"
#include "scenes/loading_indicator.h"
#include "scenes/menu_style.h"

namespace bl {

namespace {

using namespace menu_style;

Button& menuButton(GameObject& parent, const std::string& name, const std::string& label,
                   glm::vec4 color, float y) {
  Button& b = makeButton(parent, name, UiLayout::centered({0.0f, y}, {460.0f, 92.0f}), label,
                         icons::None, color);
  if (Text* t = b.targetLabel.get()) t->fontSize = 36.0f;
  return b;
}

}  // namespace

void buildMainMenuScene(Engine&) {
  GameObject& canvas = makeCanvas("MainMenuCanvas");
  makePanel(canvas, "Backdrop", UiLayout::fill(), kBackdrop, 0.0f).raycastTarget = false;
  // A band of snowy hills along the bottom, so the menu is not a flat card.
  makePanel(canvas, "Hills", UiLayout::fill(-80, -160, -80, 610), kSnow, 200.0f).raycastTarget =
      false;

  Text& title = makeLabel(canvas, "Title", UiLayout::corner({0.5f, 1.0f}, {0, 70}, {1000, 120}),
                          "BRISKLANE", 96.0f, kGold);
  title.bold = true;
  makeLabel(canvas, "Subtitle", UiLayout::corner({0.5f, 1.0f}, {0, 190}, {1000, 50}),
            "Arcade car-combat racing", 32.0f, glm::vec4(0.8f, 0.86f, 1.0f, 1.0f));

  GameObject& events = createObject("ClickEvents");
  auto& clicks = events.addComponent<ClickEventsScript>();
  Ref<ClickEventsScript> clicksRef(clicks);

  Button& start = menuButton(canvas, "StartTournamentBtn", "Start Tournament", kAccent, 40.0f);
  Button& resume = menuButton(canvas, "ResumeTournamentBtn", "Resume Tournament", kSecondary,
                              -70.0f);
  Button& quit = menuButton(canvas, "ExitBtn", "Exit", kSecondary, -180.0f);
  start.onClick += [clicksRef] { if (auto* c = clicksRef.get()) c->GoToStartTournomrnt(); };
  resume.onClick += [clicksRef] {
    if (auto* c = clicksRef.get()) c->OnClickResumeTurrnomentGameButton();
  };
  quit.onClick += [clicksRef] { if (auto* c = clicksRef.get()) c->doExitGame(); };
  // A tournament can be resumed only while one is under way.
  resume.setInteractable(Prefs::getInt(keys::TurnomentDone) == -1);

  clicks.loadingObject = makeLoadingIndicator(canvas);
  addSceneBanner();
}

}  // namespace bl
