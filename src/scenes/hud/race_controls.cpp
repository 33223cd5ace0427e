#include "scenes/hud/race_controls.h"

#include <memory>

#include "cars/brake_keys.h"
#include "cars/nitro_keys.h"
#include "frontend/click_events_script.h"
#include "frontend/controls_card_once.h"
#include "frontend/menu_navigation.h"
#include "frontend/pause_keys.h"
#include "scenes/palette.h"
#include "shared/steering_settings.h"
#include "icons/game_icons.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_builders.h"
#include "race/finish_banner.h"
#include "scenes/cars/car_hud.h"
#include "scenes/hud/pause_on_focus_loss.h"
#include "scenes/hud/race_hud.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_registry.h"

namespace bl {

namespace {

constexpr float kControlsCardWidth = 640.0f;

// What each control does and how to reach it, in the order a newcomer needs them.
const struct {
  const char* action;
  const char* how;
} kControls[] = {
    {"Steer", "Tilt  /  Left, Right or A, D  /  left stick"},
    {"Brake", "Brake button  /  Down or S  /  pad X"},
    {"Reverse", "Back button  /  R  /  pad LB"},
    {"Fire", "Fire button  /  Space  /  pad A"},
    {"Nitro", "Nitro button  /  N  /  pad RB"},
    {"Camera", "Camera button  /  C  /  pad Y"},
    {"Pause", "Pause button  /  Esc or P  /  pad Start"},
};

/// A small caption along the bottom of a HUD button, so its icon reads as what it does.
void caption(Button* button, const char* text) {
  if (!button) return;
  Text& t = makeLabel(button->gameObject(), button->gameObject().name() + "Caption",
                      UiLayout::corner({0.5f, 0.0f}, {0, 6}, {150, 28}), text, 22.0f, palette::kMuted);
  t.bold = true;
}

// With steering buttons the left thumb steers along the bottom edge; the brake
// and back buttons move up above them (the right side holds fire and nitro).
void addSteeringButtons(GameObject& controls, const CarHud& car) {
  steering::setButtonSteer(0.0f);
  if (!steering::useButtons()) return;
  for (Button* b : {car.brakeButton, car.backButton})
    if (b)
      if (auto* rect = b->gameObject().getComponent<UIRect>()) rect->anchoredPosition.y += 170.0f;
  // Both held cancel out; each remembers its own finger.
  auto held = std::make_shared<std::pair<bool, bool>>(false, false);
  auto apply = [held] { steering::setButtonSteer((held->second ? 1.0f : 0.0f) - (held->first ? 1.0f : 0.0f)); };
  Button& left = makeButton(controls, "SteerLeftButton", UiLayout::corner({0, 0}, {36, 36}, {170, 150}), "",
                            icons::ArrowLeft, palette::kHudButton);
  Button& right = makeButton(controls, "SteerRightButton", UiLayout::corner({0, 0}, {230, 36}, {170, 150}), "",
                             icons::ArrowRight, palette::kHudButton);
  left.onPointerDown += [held, apply] {
    held->first = true;
    apply();
  };
  left.onPointerUp += [held, apply] {
    held->first = false;
    apply();
  };
  right.onPointerDown += [held, apply] {
    held->second = true;
    apply();
  };
  right.onPointerUp += [held, apply] {
    held->second = false;
    apply();
  };
  caption(&left, "LEFT");
  caption(&right, "RIGHT");
}

GameObject& buildFinishBanner(GameObject& hud) {
  Image& band = makePanel(hud, "FinishBanner", UiLayout::centered({0, 150}, {640, 150}),
                          {0.05f, 0.05f, 0.08f, 0.8f}, 20.0f);
  band.raycastTarget = false;
  band.outlineColor = palette::kGold;
  band.outlineWidth = 4.0f;
  Text& t = makeLabel(band.gameObject(), "FinishBannerText", UiLayout::fill(), "FINISH", 120.0f,
                      palette::kGold);
  t.bold = true;
  band.gameObject().setActive(false);
  return band.gameObject();
}

/// The card over the start of a player's first race, with its own button.
GameObject& buildFirstRaceCard(GameObject& hud, ControlsCardOnce& once) {
  Image& dim = makePanel(hud, "FirstRaceCard", UiLayout::wholeWindow(), {0.0f, 0.0f, 0.0f, 0.6f}, 0.0f);
  GameObject& panel = dim.gameObject();
  // Below the HUD's top row, on a band of its own so it reads over the scene.
  Image& band = makePanel(panel, "FirstRaceTitleBand", UiLayout::corner({0.5f, 1}, {0, 106}, {900, 50}),
                          palette::kHudCard, 14.0f);
  band.raycastTarget = false;
  Text& hello = makeLabel(band.gameObject(), "FirstRaceTitle", UiLayout::fill(),
                          "Your first race: the car drives itself, you steer", 32.0f, palette::kGold);
  hello.bold = true;
  buildControlsCard(panel, 0, -30);
  Button& go = makeButton(panel, "LetsGoButton", UiLayout::corner({0.5f, 0}, {0, 16}, {340, 84}), "Let's go!",
                          icons::None, palette::kAccent);
  if (Text* t = go.targetLabel.get()) {
    t->fontSize = 38.0f;
    t->bold = true;
  }
  once.goButton = go;
  if (Image* look = go.gameObject().getComponent<Image>()) outlineWhenSelected(go, *look);
  Ref<ControlsCardOnce> ref(once);
  go.onClick += [ref] {
    if (auto* o = ref.get()) o->dismiss();
  };
  panel.setActive(false);
  return panel;
}

}  // namespace

GameObject& buildControlsCard(GameObject& parent, float atX, float atY) {
  // Wide enough for the longest line at the smallest text size (a half-scale window).
  Image& card = makePanel(parent, "ControlsCard", UiLayout::centered({atX, atY}, {kControlsCardWidth, 440}),
                          palette::kHudCard,
                          24.0f);
  card.outlineColor = palette::kHudOutline;
  card.outlineWidth = 3.0f;
  card.raycastTarget = false;
  GameObject& c = card.gameObject();
  Text& title = makeLabel(c, "ControlsTitle", UiLayout::corner({0.5f, 1}, {0, 22}, {kControlsCardWidth - 60, 48}), "CONTROLS",
                          38.0f, glm::vec4(1.0f));
  title.bold = true;
  float y = 80.0f;
  for (const auto& row : kControls) {
    Text& a = makeLabel(c, std::string("Control") + row.action, UiLayout::corner({0, 1}, {22, y}, {128, 44}),
                        row.action, 26.0f, palette::kGold, HAlign::Left);
    a.bold = true;
    // One line each: at small sizes a wrapped line would run into the next row.
    Text& how = makeLabel(c, std::string("Control") + row.action + "How",
                          UiLayout::corner({0, 1}, {152, y}, {kControlsCardWidth - 172, 44}), row.how, 22.0f,
                          glm::vec4(1.0f),
                          HAlign::Left);
    how.wrap = false;
    y += 44.0f;
  }
  makeLabel(c, "ControlsNote", UiLayout::corner({0.5f, 0}, {0, 16}, {kControlsCardWidth - 60, 30}),
            "Your car accelerates by itself.", 24.0f, palette::kMuted);
  return c;
}

void addRaceControls(const RaceHud& hud, const CarHud& car, ClickEventsScript& clicks) {
  GameObject* canvas = hud.canvas.get();
  GameObject* pausePanel = hud.pausePanel.get();
  if (!canvas || !pausePanel) return;

  GameObject& logic = clicks.gameObject();
  auto& once = logic.addComponent<ControlsCardOnce>();
  once.clicks = clicks;
  once.enabledForThisRun = sceneOptions().interactive;
  once.card = buildFirstRaceCard(*canvas, once);

  // Only a player's window pauses when it loses the focus: an automated run
  // (a script, a timed or autopilot run) would stop on another window opening.
  if (auto* focus = logic.getComponent<PauseOnFocusLoss>()) focus->followsWindowFocus = sceneOptions().interactive;

  // The button the keys are on shows a bright frame.
  for (Button* b : {hud.resumeButton.get(), hud.mainMenuButton.get(), hud.exitButton.get()})
    if (b)
      if (Image* look = b->gameObject().getComponent<Image>()) outlineWhenSelected(*b, *look);

  auto& keys = logic.addComponent<PauseKeys>();
  keys.clicks = clicks;
  keys.pausePanel = *pausePanel;
  keys.blocker = once.card;
  keys.resumeButton = hud.resumeButton;
  keys.quitQuestion = hud.quitQuestion;
  logic.addComponent<MenuNavigation>().scope = *pausePanel;
  logic.addComponent<MenuNavigation>().scope = once.card;

  if (car.brakeControls) car.brakeControls->addComponent<BrakeKeys>();
  if (car.nitro) logic.addComponent<NitroKeys>().nitro = *car.nitro;
  caption(car.brakeButton, "BRAKE");
  caption(car.backButton, "REVERSE");
  caption(car.cameraButton, "VIEW");
  if (hud.controls) addSteeringButtons(*hud.controls, car);

  auto& banner = logic.addComponent<FinishBanner>();
  banner.banner = buildFinishBanner(*canvas);
}

}  // namespace bl
