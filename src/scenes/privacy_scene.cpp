/*
 * Builds a screen with one long text in a clipped label on a card. The label starts with a text
 * made here, and GetTextFromServerScript gets the same label as the place for the fetched page.
 * ScrollTextView works on that label too, driven also by two arrow buttons. Both behaviours sit on
 * the menu's logic object.
 */
#include "frontend/frontend_config.h"
#include "frontend/get_text_from_server_script.h"
#include "frontend/scroll_text_view.h"
#include "icons/game_icons.h"
#include "platform/core/engine.h"
#include "scenes/menu_kit.h"
#include "scenes/menu_scenes.h"
#include "scenes/palette.h"

namespace bl {

using namespace palette;

void buildPrivacyScene(Engine&) {
  MenuScreen screen = makeMenuScreen("PrivacyCanvas", "PRIVACY POLICY", {}, "MainMenuScene");
  GameObject& canvas = *screen.canvas;
  Image& cardImage = makeMenuCard(canvas, "PrivacyCard", UiLayout::centered({0, -28}, {1080, 440}));
  GameObject& card = cardImage.gameObject();
  // The scene's own text: kept when the page cannot be fetched.
  std::string ownText =
      "Brisklane keeps your progress, money and settings on this device only.\n\n"
      "The full privacy policy is published at\n" +
      frontend_config::privacyPageUrl() + "\nand appears here when the device is online.";
  // The inset of 130 keeps the text clear of the arrow buttons, which take 24 + 84 = 108 px from
  // the card's right edge, leaving a 22 px gap.
  Text& text = makeLabel(card, "PrivacyText", UiLayout::fill(36, 24, 130, 24), ownText, 28.0f, kSnow,
                         HAlign::Left);
  text.vertical = VAlign::Top;
  // Without clipping, a text longer than the card would be drawn beyond it.
  text.clipToRect = true;

  GameObject& logic = (*screen.logic);
  auto& page = logic.addComponent<GetTextFromServerScript>();
  page.textview = text.gameObject();
  auto& view = logic.addComponent<ScrollTextView>();
  view.label = text;

  // Up and down buttons beside the text, for touch screens without a wheel.
  Ref<ScrollTextView> v(view);
  Button& up = makeMenuButton(card, "ScrollUpBtn", "", UiLayout::corner({1, 1}, {24, 24}, {84, 84}), kSecondary,
                              30.0f, icons::ArrowUp);
  Button& down = makeMenuButton(card, "ScrollDownBtn", "", UiLayout::corner({1, 0}, {24, 24}, {84, 84}),
                                kSecondary, 30.0f, icons::ArrowDown);
  up.onClick += [v] {
    // One click moves three steps, negative towards the start of the text. The step is read at the
    // click, so a later change to it counts.
    if (auto* s = v.get()) s->scrollBy(-3.0f * s->step);
  };
  down.onClick += [v] {
    if (auto* s = v.get()) s->scrollBy(3.0f * s->step);
  };
  view.upButton = up.gameObject();
  view.downButton = down.gameObject();
}

}  // namespace bl
