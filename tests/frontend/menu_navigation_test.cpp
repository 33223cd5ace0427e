// Keyboard and gamepad through the real main menu: arrows move the selection,
// the selected button shows it, Return presses it; greyed and covered buttons
// are passed over.
#include "frontend/menu_navigation.h"
#include "platform/core/application.h"
#include "shared/store_keys.h"
#include "frontend_fixture.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/main_menu_scene.h"

namespace bl::test {
namespace {

// Builds the real main menu as scene 0, feeds it SDL key and pad events, and reads the result from
// the selection, the active scene and the stored keys.
class MenuKeys : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    Input::setViewportSize(1280, 720);
    Ui::reset();
    // This only replaces the builder of scene 0; a test still has to call loadSceneNow(0), and can
    // write keys to the store before it does.
    sceneTable().setBuilder(0, [](Engine& e) { buildMainMenuScene(e); });
  }
  // Returns the first object of that name, or null. Inactive objects count too, which is how the
  // tests reach QuitQuestion while it is hidden.
  GameObject* named(const std::string& name) const {
    for (GameObject* o : engine->allObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
  // Gives an empty name when nothing is selected, so a failed comparison reports that instead of
  // dereferencing null.
  std::string selectedName() const {
    Selectable* s = Ui::selected();
    return s ? s->gameObject().name() : "";
  }
  // Press and release go into separate frames, so each is handled on its own. Only the type
  // changes between them, which keeps the release on the same pad and button.
  void pad(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<Uint8>(b);
    sdl_input::handleEvent(e);
    step();
    e.type = SDL_CONTROLLERBUTTONUP;
    sdl_input::handleEvent(e);
    step();
  }
};

TEST_F(MenuKeys, ArrowsWalkTheMainMenuAndReturnPressesTheSelectedButton) {
  engine->loadSceneNow(0);
  step(2);
  tap(SDLK_DOWN);
  EXPECT_EQ(selectedName(), "NewTournamentBtn") << "the first press selects the top button";
  // Kept past the next key press, to check that the label goes back to white once the selection
  // has moved on.
  Button* b = Ui::selected() ? dynamic_cast<Button*>(Ui::selected()) : nullptr;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->targetLabel->color, glm::vec4(0, 0, 0, 1)) << "a selected button's label turns black";
  tap(SDLK_DOWN);
  EXPECT_EQ(selectedName(), "SingleRaceBtn") << "the greyed resume button is passed over";
  EXPECT_EQ(b->targetLabel->color, glm::vec4(1, 1, 1, 1)) << "and the one left turns white again";
  tap(SDLK_DOWN);
  EXPECT_EQ(selectedName(), "ContactBtn") << "down lands on the nearest button below";
  tap(SDLK_RIGHT);
  EXPECT_EQ(selectedName(), "PrivacyBtn");
  // Two presses lead from Privacy through Contact to Settings; the two right arrows further down
  // go back the same way, so Return lands on Privacy.
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(selectedName(), "SettingsBtn") << "the d-pad moves the same way";
  tap(SDLK_RIGHT);
  tap(SDLK_RIGHT);
  tap(SDLK_RETURN);
  EXPECT_EQ(settle(), 1) << "Return pressed Privacy";
}

TEST_F(MenuKeys, PadAStartsANewTournamentAndCoveredButtonsAreOutOfReach) {
  // Has to be stored before the menu is built: with -1 the resume button is usable and counts
  // among the seven candidates.
  Prefs::setInt(keys::TournamentDone, -1);
  engine->loadSceneNow(0);
  step(2);
  auto* nav = named("ClickEvents")->getComponent<MenuNavigation>();
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->candidates().size(), 7u) << "every button of the menu, resume usable";
  named("LoadingIndicator")->setActive(true);
  EXPECT_TRUE(nav->candidates().empty()) << "nothing under the loading shade can be reached";
  named("LoadingIndicator")->setActive(false);
  // Nothing is selected yet, so this press selects the top button, as the first arrow key does,
  // and A then presses it.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(settle(), 5);
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 1);
}

// The main menu never quits on a stray press: the back key and Exit ask
// first, with No selected; Yes quits, No or the back key again closes it.
TEST_F(MenuKeys, BackKeyAndExitAskBeforeQuitting) {
  engine->loadSceneNow(0);
  step(2);
  GameObject* question = named("QuitQuestion");
  ASSERT_NE(question, nullptr);
  EXPECT_FALSE(question->activeInHierarchy());
  auto* nav = named("ClickEvents")->getComponent<MenuNavigation>();

  tap(SDLK_ESCAPE);
  EXPECT_TRUE(question->activeInHierarchy());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(selectedName(), "QuitNoBtn");
  EXPECT_EQ(nav->candidates().size(), 2u) << "only Yes and No can be reached";
  EXPECT_EQ(named("QuitText")->getComponent<Text>()->text(), "Quit Brisklane?");
  tap(SDLK_RETURN);  // No, as selected
  EXPECT_FALSE(question->activeInHierarchy());
  EXPECT_FALSE(Application::quitRequested());

  tap(SDLK_ESCAPE);
  tap(SDLK_ESCAPE);  // the back key again answers No
  EXPECT_FALSE(question->activeInHierarchy());
  EXPECT_FALSE(Application::quitRequested());

  // Clicked directly instead of being reached with the arrows. The question opens with No selected
  // again, so one Left leads to Yes.
  named("ExitBtn")->getComponent<Button>()->click();
  step();
  EXPECT_TRUE(question->activeInHierarchy());
  EXPECT_FALSE(Application::quitRequested());
  tap(SDLK_LEFT);
  EXPECT_EQ(selectedName(), "QuitYesBtn");
  tap(SDLK_RETURN);
  EXPECT_TRUE(Application::quitRequested());
  // Quitting is only a request at this point: the menu scene is still the active one.
  EXPECT_EQ(engine->activeSceneIndex(), 0);
  // The request is static state and would still be set for whichever test runs next.
  Application::resetQuit();
}

}  // namespace
}  // namespace bl::test
