// The game-mode and ground-choice screens: both reached from the garage and
// both leading back to it.
#include "frontend/back_to_scene_script.h"
#include "frontend/click_events_script.h"
#include "frontend/scene_index.h"
#include "platform/core/engine.h"
#include "scenes/menu_kit.h"
#include "scenes/menu_scenes.h"
#include "scenes/palette.h"

namespace bl {

namespace {

using namespace palette;

// A large tile: a coloured card with a title and one line saying what it does.
Button& tile(GameObject& parent, const std::string& name, const std::string& title, const std::string& line,
             glm::vec2 at, glm::vec2 size, glm::vec4 color) {
  Button& b = makeMenuButton(parent, name, title, UiLayout::centered(at, size), color, 38.0f);
  if (Text* t = b.targetLabel.get()) {
    // The title sits in the upper part; the line below it.
    if (auto* rect = t->gameObject().getComponent<UIRect>())
      UiLayout::fill(12, size.y * 0.42f, 12, 10).applyTo(*rect);
  }
  // White on the tile like its title, and black with it on the light fill of
  // a selected tile (the title's own colour change reaches only the title).
  Text& sub = makeLabel(b.gameObject(), name + "Line", UiLayout::fill(16, 14, 16, size.y * 0.58f), line, 26.0f);
  sub.wrap = true;
  Ref<Text> lineRef(sub);
  b.onSelect += [lineRef] {
    if (Text* t = lineRef.get()) t->color = {0.0f, 0.0f, 0.0f, 1.0f};
  };
  b.onDeselect += [lineRef] {
    if (Text* t = lineRef.get()) t->color = {1.0f, 1.0f, 1.0f, 1.0f};
  };
  return b;
}

}  // namespace

void buildGameModeScene(Engine&) {
  MenuScreen screen = makeMenuScreen("GameModeCanvas", "GAME MODE", "How do you want to race?",
                                     "ChooseCarScene");
  GameObject& canvas = *screen.canvas;
  ClickEventsScript& clicks = *screen.clicks;
  const glm::vec2 size{360.0f, 250.0f};
  Button& tournament = tile(canvas, "TournamentBtn", "New Tournament",
                            "From Winter: Autumn, Spring, Summer follow", {-390, -40}, size, kAccent);
  Button& single = tile(canvas, "SingleRaceBtn", "Single Race", "One race on a ground drawn at random",
                        {0, -40}, size, kSecondary);
  Button& pick = tile(canvas, "ChooseGroundBtn", "Pick a Ground", "Choose where to race", {390, -40}, size,
                      kSecondary);
  bindClick(tournament, clicks, &ClickEventsScript::GoToStartTournament);
  bindClick(single, clicks, &ClickEventsScript::GoToChooseGameGround);
  Ref<ClickEventsScript> c(clicks);
  pick.onClick += [c] {
    if (ClickEventsScript* s = c.get()) s->gameObject().engine().loadScene(scene::GroundChoice);
  };
  clicks.gameObject().addComponent<ChooseGameModeScript>();
}

void buildGroundChoiceScene(Engine&) {
  MenuScreen screen = makeMenuScreen("GroundChoiceCanvas", "CHOOSE A GROUND",
                                     "Four grounds, each its own grip and weather", "ChooseCarScene");
  GameObject& canvas = *screen.canvas;
  ClickEventsScript& clicks = *screen.clicks;
  struct Ground {
    const char* name;
    const char* title;
    const char* line;
    glm::vec4 color;
    void (ClickEventsScript::*op)();
  } grounds[] = {
      {"WinterBtn",
       "Winter",
       "Snow and ice",
       kWinterTile,
       &ClickEventsScript::GoToWinterGround},
      {"AutumnBtn",
       "Autumn",
       "Fallen leaves",
       kAutumnTile,
       &ClickEventsScript::GoToAutumnGround},
      {"SpringBtn", "Spring", "Green hills", kSpringTile, &ClickEventsScript::GoToSpringGround},
      {"SummerBtn", "Summer", "Sand and sun", kSummerTile, &ClickEventsScript::GoToSummerGround},
  };
  const glm::vec2 size{270.0f, 250.0f};
  float x = -1.5f * 292.0f;
  for (const Ground& g : grounds) {
    Button& b = tile(canvas, g.name, g.title, g.line, {x, -40}, size, g.color);
    bindClick(b, clicks, g.op);
    x += 292.0f;
  }
  clicks.gameObject().addComponent<ChooseGroundScript>();
}

}  // namespace bl
