#include "frontend/frontend_config.h"
#include "frontend/privacy_page_script.h"
#include "platform/core/engine.h"
#include "scenes/menu_kit.h"
#include "scenes/menu_scenes.h"
#include "scenes/menu_style.h"

namespace bl {

using namespace menu_style;

void buildPrivacyScene(Engine&) {
  MenuScreen screen = makeMenuScreen("PrivacyCanvas", "PRIVACY POLICY", {}, "MainMenuScene");
  GameObject& canvas = *screen.canvas;
  Image& cardImage = makeMenuCard(canvas, "PrivacyCard", UiLayout::centered({0, -56}, {1040, 500}));
  GameObject& card = cardImage.gameObject();
  // The scene's own text: kept when the page cannot be fetched.
  std::string ownText =
      "Brisklane keeps your progress, money and settings on this device only.\n"
      "The full privacy policy is published at\n" +
      frontend_config::privacyPageUrl() +
      "\nand is shown here when the device is online.";
  Text& text = makeLabel(card, "PrivacyText", UiLayout::fill(36, 24, 36, 24), ownText, 28.0f, kSnow,
                         HAlign::Left);
  text.vertical = VAlign::Top;
  auto& page = screen.clicks->gameObject().addComponent<PrivacyPageScript>();
  page.textview = text.gameObject();
}

}  // namespace bl
