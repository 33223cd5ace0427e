/*
 * Lays out the settings card as five rows of controls and connects them to four components on the
 * screen's logic object: one for the sound switches and one each for steering, graphics quality
 * and difficulty. The controls hold no settings logic: a handler looks its component up through a
 * Ref and calls one method on it. In the other direction, the components receive references to the
 * toggles, bars and labels they need to show the current choice.
 */
#include "frontend/difficulty_panel.h"
#include "frontend/graphics_quality_panel.h"
#include "frontend/setting_script.h"
#include "frontend/steering_settings_panel.h"
#include "platform/core/engine.h"
#include "scenes/menu_kit.h"
#include "scenes/menu_scenes.h"
#include "scenes/palette.h"

namespace bl {

namespace {

using namespace palette;

// Rows are 60 narrower than the card, which leaves 30 free on either side.
constexpr float kSettingsCardWidth = 880.0f;
constexpr float kSettingsRowHeight = 76.0f;
constexpr float kCaptionWidth = 360.0f;
// Rows stand 90 px apart, so at half scale (640x360) each control still keeps
// a fingertip's 44 px of its own.
constexpr float kRowPitch = 90.0f;
// Measured upwards from the card's centre. The five rows stand at 214, 124, 34, -56 and -146.
constexpr float kFirstRowY = 214.0f;

// One row of the card (or, with `x` and `width`, a part of one): a caption on
// the left; the control goes into the returned object, which spans the rest.
GameObject& settingRow(GameObject& card, const std::string& name, const std::string& caption, float y,
                       float x = 0.0f, float width = kSettingsCardWidth - 60.0f, float captionWidth = kCaptionWidth) {
  // Caption and control split the row at captionWidth. A full row is 820 wide, so the control gets
  // 820 - 360 = 460, and the x positions of the options must fit in that.
  GameObject& row = makeUiObject(card, name + "Row", UiLayout::centered({x, y}, {width, kSettingsRowHeight}));
  makeLabel(row, name + "Caption", UiLayout::fill(0, 0, width - captionWidth, 0), caption, 32.0f, kSnow,
            HAlign::Left);
  return makeUiObject(row, name + "Control", UiLayout::fill(captionWidth, 0, 0, 0));
}

Toggle& switchToggle(GameObject& control, const std::string& name) {
  // A check box: ticked is on.
  Toggle& t = makeToggle(control, name, UiLayout::corner({0, 0.5f}, {0, 0}, {150, 60}), "On", true);
  t.setStateTexts("On", "Off");
  // The outline needs an Image to draw on; a toggle without one goes without the outline.
  if (Image* hit = t.gameObject().getComponent<Image>()) outlineWhenSelected(t, *hit);
  return t;
}

// An option button with a bar under it that shows while the option is chosen.
Button& option(GameObject& control, const std::string& name, const std::string& label, float x,
               Ref<GameObject>& chosenMark, float width = 190.0f) {
  // Narrow buttons get smaller text: the 94 and 140 wide ones use 26, the default 190 uses 30.
  Button& b = makeMenuButton(control, name, label, UiLayout::corner({0, 0.5f}, {x, 4}, {width, 64}), kSecondary,
                             width < 150.0f ? 26.0f : 30.0f);
  Image& mark = makePanel(b.gameObject(), name + "Chosen",
                          UiLayout::corner({0.5f, 0.0f}, {0, -10}, {width - 40.0f, 6}), kGold, 3.0f);
  // The bar is decoration and must not take pointer hits.
  mark.raycastTarget = false;
  // Fills the caller's slot, which belongs to the panel component that shows and hides the marks.
  chosenMark = mark.gameObject();
  return b;
}

}  // namespace

void buildSettingsScene(Engine&) {
  MenuScreen screen = makeMenuScreen("SettingsCanvas", "SETTINGS", {}, "MainMenuScene");
  GameObject& canvas = *screen.canvas;
  Image& cardImage = makeMenuCard(canvas, "SettingsCard",
                                  UiLayout::centered({0, -58}, {kSettingsCardWidth, 532}));
  GameObject& card = cardImage.gameObject();

  auto& settings = (*screen.logic).addComponent<SettingScript>();
  // The two switches share the first row, half of it each.
  constexpr float kHalf = (kSettingsCardWidth - 60.0f) / 2.0f;
  // Each half is 820 / 2 = 410 wide and centred on -205 or 205, so the two meet at the card's
  // middle. The caption takes 410 - 160 = 250, leaving 160 for the 150 wide toggle.
  Toggle& sound = switchToggle(settingRow(card, "Sound", "Sound effects", kFirstRowY, -kHalf / 2, kHalf, kHalf - 160.0f),
                               "SoundToggle");
  Toggle& music = switchToggle(settingRow(card, "Music", "Race music", kFirstRowY, kHalf / 2, kHalf, kHalf - 160.0f),
                               "MusicToggle");
  settings.soundToggle = sound;
  settings.musicToggle = music;
  // The handlers capture a Ref instead of a pointer and test it on every call, so a change that
  // comes after the component has gone does nothing.
  Ref<SettingScript> s(settings);
  // The new value is dropped here; the script has the toggles themselves, assigned above.
  sound.onValueChanged += [s](bool) {
    if (SettingScript* p = s.get()) p->soundToggleClicked();
  };
  music.onValueChanged += [s](bool) {
    if (SettingScript* p = s.get()) p->musicToggleClicked();
  };

  auto& steering = (*screen.logic).addComponent<SteeringSettingsPanel>();
  Ref<SteeringSettingsPanel> st(steering);
  GameObject& how = settingRow(card, "Steering", "Steering", kFirstRowY - kRowPitch);
  // The first option covers 0 to 190 and the second 210 to 400 of the 460 available.
  option(how, "TiltSteeringBtn", "Tilt", 0, steering.tiltChosenMark).onClick += [st] {
    if (auto* p = st.get()) p->chooseTilt();
  };
  option(how, "ButtonSteeringBtn", "Buttons", 210, steering.buttonsChosenMark).onClick += [st] {
    if (auto* p = st.get()) p->chooseButtons();
  };

  GameObject& tilt = settingRow(card, "Sensitivity", "Tilt sensitivity", kFirstRowY - 2 * kRowPitch);
  // From the left: minus button 0 to 64, bar 78 to 224, plus button 238 to 302. The value label is
  // held to the right edge, from 370 to 460.
  makeMenuButton(tilt, "SensitivityDownBtn", "-", UiLayout::corner({0, 0.5f}, {0, 0}, {64, 64}), kSecondary,
                 40.0f)
      .onClick += [st] {
    if (auto* p = st.get()) p->sensitivityDown();
  };
  Image& bar = makePanel(tilt, "SensitivityBar", UiLayout::corner({0, 0.5f}, {78, 0}, {146, 18}), kRowLine,
                         9.0f);
  bar.raycastTarget = false;
  // A child of the bar, anchored to its left end, so a change of width moves the right end. It
  // starts at 73, half the bar.
  Image& fill = makePanel(bar.gameObject(), "SensitivityFill", UiLayout::corner({0, 0.5f}, {0, 0}, {73, 18}),
                          kGold, 9.0f);
  fill.raycastTarget = false;
  steering.sensitivityFill = fill.gameObject().getComponent<UIRect>();
  // Must equal the width given to SensitivityBar above, as the panel has no other measure of it
  // from here.
  steering.barWidth = 146.0f;
  makeMenuButton(tilt, "SensitivityUpBtn", "+", UiLayout::corner({0, 0.5f}, {238, 0}, {64, 64}), kSecondary,
                 40.0f)
      .onClick += [st] {
    if (auto* p = st.get()) p->sensitivityUp();
  };
  steering.sensitivityLabel = makeLabel(tilt, "SensitivityValue", UiLayout::corner({1, 0.5f}, {0, 0}, {90, 60}),
                                        "100 %", 30.0f, kSnow, HAlign::Right);

  auto& graphics = (*screen.logic).addComponent<GraphicsQualityPanel>();
  Ref<GraphicsQualityPanel> gq(graphics);
  GameObject& quality = settingRow(card, "Quality", "Graphics quality", kFirstRowY - 3 * kRowPitch);
  // The order here is the order on screen. Four buttons of 94 at a pitch of 102 end at 306 + 94 =
  // 400.
  const struct {
    const char* name;
    const char* label;
    GraphicsQuality q;
  } choices[] = {{"QualityAutoBtn", "Auto", GraphicsQuality::automatic},
                 {"QualityLowBtn", "Low", GraphicsQuality::low},
                 {"QualityMediumBtn", "Med", GraphicsQuality::medium},
                 {"QualityHighBtn", "High", GraphicsQuality::high}};
  float x = 0;
  for (const auto& c : choices) {
    // Copied so that the handler owns its value: `choices` is local and gone once the scene is
    // built.
    GraphicsQuality q = c.q;
    // The mark's slot is the enum value, not the button's position, so reordering the table leaves
    // the marks right. chosenMarks needs a slot for every value listed.
    option(quality, c.name, c.label, x, graphics.chosenMarks[static_cast<size_t>(q)], 94.0f).onClick += [gq,
                                                                                                         q] {
      if (auto* p = gq.get()) p->choose(q);
    };
    x += 102.0f;
  }

  auto& rivals = (*screen.logic).addComponent<DifficultyPanel>();
  Ref<DifficultyPanel> dp(rivals);
  GameObject& hardness = settingRow(card, "Difficulty", "Difficulty", kFirstRowY - 4 * kRowPitch);
  float dx = 0;
  size_t mark = 0;
  for (const DifficultyRow& row : difficulty::rows()) {
    const Difficulty d = row.level;
    // Here the slot is the row's position in difficulty::rows(), so chosenMarks must follow that
    // order and be at least as long. At a pitch of 150, three options end at 440 of 460; a fourth
    // would not fit.
    option(hardness, std::string("Difficulty") + row.label + "Btn", row.label, dx, rivals.chosenMarks[mark++], 140.0f)
        .onClick += [dp, d] {
      if (auto* p = dp.get()) p->choose(d);
    };
    dx += 150.0f;
  }

  // The note reaches 80 above the card's bottom edge and the last row ends at 82, so a taller note
  // or a sixth row needs a taller card.
  makeLabel(card, "SettingsNote", UiLayout::corner({0.5f, 0.0f}, {0, 8}, {kSettingsCardWidth - 40, 72}),
            "Changes apply from the next race. The menu music always plays.", 24.0f, kMuted);
}

}  // namespace bl
