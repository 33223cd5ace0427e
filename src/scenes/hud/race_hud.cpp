/*
 * Builds the race screen: lap, score, clock, position, pause button, countdown text and a hidden
 * pause panel. Each part starts with a placeholder value, and its object goes into the returned
 * RaceHud, through which the rest of the scene updates and wires it. No press handlers are bound
 * here. Later objects lie over earlier ones, so the order of creation matters: the car controls
 * come first and the pause panel last.
 */
#include "scenes/hud/race_hud.h"

#include "icons/game_icons.h"
#include "platform/ui/ui_builders.h"
#include "scenes/hud/race_controls.h"
#include "scenes/palette.h"
#include "scenes/quit_question_panel.h"

namespace bl {

namespace {

// The clock's tenths label keeps the name reports and lookups know it by.
constexpr const char* kTenthsLabelObjectName = "miliBox";


/// A rounded box with a small caption over a big value; returns the value label.
Text& captionedValue(GameObject& parent, const std::string& name, const UiLayout& layout,
                     const std::string& caption, const std::string& value) {
  // The box takes the suffix and the value label keeps the plain name, so a lookup by that name
  // reaches the text that changes.
  Image& box = makePanel(parent, name + "Panel", layout, palette::kHudPanel, 14.0f);
  // Lets presses pass through the readout to whatever lies under it.
  box.raycastTarget = false;
  makeLabel(box.gameObject(), name + "Caption", UiLayout::corner({0.5f, 1.0f}, {0, 6}, {layout.size.x, 24}),
            caption, 18.0f, palette::kHudCaption);
  Text& v = makeLabel(box.gameObject(), name, UiLayout::corner({0.5f, 0.0f}, {0, 4}, {layout.size.x, 52}),
                      value, 44.0f, palette::kHudValue);
  v.bold = true;
  return v;
}

void buildClock(GameObject& hud, RaceHud& out) {
  Image& box = makePanel(hud, "ClockPanel", UiLayout::corner({0.5f, 1.0f}, {0, 16}, {250, 84}),
                         palette::kHudPanel, 14.0f);
  box.raycastTarget = false;
  GameObject& b = box.gameObject();
  makeLabel(b, "ClockCaption", UiLayout::corner({0.5f, 1.0f}, {0, 6}, {250, 24}), "TIME", 18.0f,
            palette::kHudCaption);
  // Three labels, as the clock writes minutes, seconds and tenths separately.
  Text& m = makeLabel(b, "minBox", UiLayout::corner({0.0f, 0.0f}, {22, 4}, {84, 52}), "00:", 44.0f,
                      palette::kHudValue, HAlign::Right);
  // Digits are equally wide, so left-aligned labels keep "00:00.0" closed up.
  Text& s = makeLabel(b, "secondBox", UiLayout::corner({0.0f, 0.0f}, {106, 4}, {74, 52}), "00.", 44.0f,
                      palette::kHudValue, HAlign::Left);
  // The minutes span 22 to 106 px (22 + 84) and are right-aligned, so their colon meets the
  // seconds, which start at 106. The tenths start at 176, close behind the full stop.
  Text& t = makeLabel(b, kTenthsLabelObjectName, UiLayout::corner({0.0f, 0.0f}, {176, 4}, {56, 52}), "0", 44.0f,
                      palette::kHudValue, HAlign::Left);
  m.bold = s.bold = t.bold = true;
  // The colon and the full stop are part of the minute and second texts, so code that writes these
  // labels has to write them as well.
  out.minBox = &m.gameObject();
  out.secondBox = &s.gameObject();
  out.tenthsBox = &t.gameObject();
}

void buildPausePanel(GameObject& hud, RaceHud& out) {
  // A full-screen dim layer: its image swallows presses meant for the HUD below.
  Image& dim = makePanel(hud, "PausePanel", UiLayout::wholeWindow(), {0.0f, 0.0f, 0.0f, 0.55f}, 0.0f);
  GameObject& panel = dim.gameObject();
  // Left of centre: the controls card stands beside it (race_controls.cpp).
  Image& card = makePanel(panel, "PauseCard", UiLayout::centered({-330, 0}, {400, 440}),
                          {0.08f, 0.12f, 0.22f, 0.96f}, 24.0f);
  card.outlineColor = {0.55f, 0.75f, 1.0f, 0.9f};
  card.outlineWidth = 3.0f;
  GameObject& c = card.gameObject();
  Text& title = makeLabel(c, "PauseTitle", UiLayout::corner({0.5f, 1.0f}, {0, 28}, {360, 64}), "PAUSED", 52.0f,
                          palette::kHudValue);
  title.bold = true;
  // Centres 100 px apart leave 16 px between buttons 84 px tall. The lowest ends at -202, inside
  // the card's lower edge at -220.
  const glm::vec2 size{340, 84};
  out.resumeButton = &makeButton(c, "ResumeButton", UiLayout::centered({0, 40}, size), "Resume", icons::None,
                                 palette::kAccent);
  out.mainMenuButton = &makeButton(c, "MainMenuButton", UiLayout::centered({0, -60}, size), "Main Menu",
                                   icons::None, {0.18f, 0.32f, 0.62f, 0.95f});
  out.exitButton = &makeButton(c, "ExitButton", UiLayout::centered({0, -160}, size), "Exit", icons::None,
                               {0.62f, 0.18f, 0.18f, 0.95f});
  // A button may have no label, hence the test.
  for (Button* b : {out.resumeButton.get(), out.mainMenuButton.get(), out.exitButton.get()})
    if (Text* t = b->targetLabel.get()) {
      t->fontSize = 36.0f;
      t->bold = true;
    }
  out.pausePanel = &panel;
  // The pause card covers -530 to -130 across and this 640 px card -110 to 530, so the pair is
  // centred with a 20 px gap.
  buildControlsCard(panel, 210, 0);
  // Last, so it lies over the card and the buttons.
  out.quitQuestion = buildQuitQuestion(panel);
  // Hidden once its children are in place; the pause handler is given the panel through
  // out.pausePanel.
  panel.setActive(false);
}

}  // namespace

// The lap count is only printed here, as "/3" for three laps; it sets no rule of the race.
RaceHud buildRaceHud(int laps) {
  RaceHud out;
  GameObject& hud = makeCanvas("RaceHud", 10, CanvasScale::Min);
  out.canvas = &hud;
  // An empty layer over the whole canvas, which the car HUD and combat builders fill later. Made
  // before the pause panel, so its buttons end up under the dim layer.
  out.controls = &makeUiObject(hud, "CarControls", UiLayout::fill());

  Text& lap = captionedValue(hud, "LapNumberBox", UiLayout::corner({0.0f, 1.0f}, {16, 16}, {150, 84}), "LAP",
                             "0");
  out.LapNumberBox = &lap.gameObject();
  // The total belongs in the box beside the lap number, so it hangs on the label's parent; the
  // canvas is the fallback if there is none.
  makeLabel(lap.gameObject().parent() ? *lap.gameObject().parent() : hud, "LapTotal",
            UiLayout::corner({1.0f, 0.0f}, {10, 8}, {60, 30}), "/" + std::to_string(laps), 24.0f,
            palette::kHudCaption, HAlign::Right);

  // Starts at 182 px: the lap box ends at 166 (16 + 150), plus a 16 px gap.
  Text& score = captionedValue(hud, "FightScore", UiLayout::corner({0.0f, 1.0f}, {182, 16}, {170, 84}), "SCORE",
                               "0");
  score.color = palette::kGold;
  // The tag goes on the label itself, not its box, so a search by tag finds the text.
  score.gameObject().setTag("ScoreLevel");
  out.scoreLabel = &score.gameObject();

  buildClock(hud, out);

  // Offset 128 px from the right edge to clear the pause button, which takes up 16 to 112, with 16
  // px between them. It stays blank until a rank is written.
  Text& place = captionedValue(hud, "ShowRankBox", UiLayout::corner({1.0f, 1.0f}, {128, 16}, {150, 84}), "POS",
                               "");
  place.color = palette::kGold;
  out.ShowRankBox = &place.gameObject();

  out.pauseButton = &makeButton(hud, "PauseButton", UiLayout::corner({1.0f, 1.0f}, {16, 16}, {96, 84}), "",
                                icons::Pause);

  Text& count = makeLabel(hud, "CountDownObject", UiLayout::centered({0, 90}, {600, 220}), "", 180.0f,
                          palette::kGold);
  count.bold = true;
  out.CountDownObject = &count.gameObject();
  count.gameObject().setActive(false);

  buildPausePanel(hud, out);
  return out;
}

}  // namespace bl
