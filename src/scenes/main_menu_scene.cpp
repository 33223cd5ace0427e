#include "scenes/main_menu_scene.h"

#include "frontend/click_events_script.h"
#include "frontend/main_menu_script.h"
#include "frontend/quit_question.h"
#include "frontend/store_notice.h"
#include "platform/core/engine.h"
#include "scenes/ads_wiring.h"
#include "scenes/menu_kit.h"
#include "scenes/palette.h"
#include "scenes/quit_question_panel.h"

namespace bl {

using namespace palette;

void buildMainMenuScene(Engine&) {
  MenuScreen screen = makeMenuScreen("MainMenuCanvas", "BRISKLANE");
  // Below a banner ad, which keeps a readable height even in a small window.
  if (auto* rect = screen.title->gameObject().getComponent<UIRect>())
    UiLayout::corner({0.5f, 1.0f}, {0, 100}, {900, 84}).applyTo(*rect);
  GameObject& canvas = *screen.canvas;
  ClickEventsScript& clicks = *screen.clicks;
  makeLabel(canvas, "Subtitle", UiLayout::corner({0.5f, 1.0f}, {0, 182}, {1000, 40}),
            "Arcade car-combat racing", 30.0f, kMuted);

  // The three ways into a race, large, in the middle.
  const glm::vec2 big{500.0f, 84.0f};
  Button& newTournament = makeMenuButton(canvas, "NewTournamentBtn", "New Tournament",
                                         UiLayout::centered({0, 60}, big), kAccent, 36.0f);
  Button& resume = makeMenuButton(canvas, "ResumeTournamentBtn", "Resume Tournament",
                                  UiLayout::centered({0, -40}, big), kAccent, 36.0f);
  Button& single = makeMenuButton(canvas, "SingleRaceBtn", "Single Race", UiLayout::centered({0, -140}, big),
                                  kAccent, 36.0f);
  bindClick(newTournament, clicks, &ClickEventsScript::OnClickNewTournamentGameButton);
  bindClick(resume, clicks, &ClickEventsScript::OnClickResumeTournamentGameButton);
  bindClick(single, clicks, &ClickEventsScript::OnClickShowGameSceneButton);

  // The rest in a row along the bottom.
  const glm::vec2 small{250.0f, 72.0f};
  struct Item {
    const char* name;
    const char* label;
    void (ClickEventsScript::*op)();
  } row[] = {{"SettingsBtn", "Settings", &ClickEventsScript::GoSetting},
             {"ContactBtn", "Contact", &ClickEventsScript::GoContactUs},
             {"PrivacyBtn", "Privacy", &ClickEventsScript::GoPrivacyPolicy},
             {"ExitBtn", "Exit", nullptr}};
  float x = -1.5f * 280.0f;
  Button* exit = nullptr;
  for (const Item& item : row) {
    Button& b = makeMenuButton(canvas, item.name, item.label, UiLayout::centered({x, -262}, small), kSecondary,
                               30.0f);
    if (item.op)
      bindClick(b, clicks, item.op);
    else
      exit = &b;
    x += 280.0f;
  }

  GameObject& menuLogic = createObject("MainMenu");
  auto& menu = menuLogic.addComponent<MainMenuScript>();
  menu.resumeButton = resume.gameObject();
  if (Text* label = resume.targetLabel.get()) menu.resumeButtonTxt = label->gameObject();
  // A save file that is not working is said on screen, not only in the log.
  const std::string notice = storeNoticeText(Prefs::status(), Prefs::movedAsidePath());
  if (!notice.empty())
    makeLabel(canvas, "StoreNotice", UiLayout::centered({0, -203}, {1200, 30}), notice, 22.0f, kWarning);
  // Last on the canvas, so it lies over everything above; Exit asks it too.
  QuitQuestion& question = buildQuitQuestion(canvas);
  question.clicks = clicks;
  menu.quitQuestion = question;
  if (exit) {
    Ref<QuitQuestion> ref(question);
    exit->onClick += [ref] {
      if (QuitQuestion* q = ref.get()) q->ask();
    };
  }
  addSceneBanner();
}

}  // namespace bl
