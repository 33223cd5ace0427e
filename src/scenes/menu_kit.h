#pragma once
/// The pieces every menu screen is built from: a backdrop with a title, a back
/// button, menu buttons that show when they are selected, keyboard and gamepad
/// navigation, and the menu music object.
///
/// Layout is in the 1280x720 reference space (the canvas scales it to the
/// window, 0.5 at 640x360): buttons are at least 64 px tall and labels at least
/// 26 px, so a 640x360 window keeps 32 px touch targets and 13 px letters.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/ui_builders.h"

namespace bl {

class ClickEventsScript;

struct MenuScreen {
  GameObject* canvas = nullptr;
  GameObject* logic = nullptr;          ///< carries clicks and the screen's behaviours
  ClickEventsScript* clicks = nullptr;  ///< the screen's navigation operations
  Ref<Button> backButton;               ///< empty when the screen has none
  Text* title = nullptr;
};

/// A full-screen menu canvas: backdrop, hills, title (and subtitle when given),
/// a ClickEventsScript with the loading indicator, MenuNavigation. With
/// `backSceneName` the top-left corner holds a "Back" button that loads it.
MenuScreen makeMenuScreen(const std::string& canvasName, const std::string& title,
                          const std::string& subtitle = {}, const char* backSceneName = nullptr);

/// A results screen's frame (the finish screen, the tournament result): the
/// backdrop, a gold title below the banner ad's band, and a "ClickEvents"
/// object with MenuNavigation over the canvas, the menu music and the screen's
/// ClickEventsScript.
struct ResultScreen {
  GameObject* canvas = nullptr;
  Text* title = nullptr;
  ClickEventsScript* clicks = nullptr;
};
ResultScreen makeResultScreen(const std::string& canvasName, const std::string& title);
/// A results screen's button along the bottom edge, 40 px above it; `x` is
/// its centre's offset from the middle.
Button& makeBottomButton(GameObject& parent, const std::string& name, const std::string& label,
                         glm::vec4 color, float x, float width);

/// A menu button: rounded, labelled, lit up while selected (its label turns
/// black through ButtonTextColorChangeScript over a light fill).
Button& makeMenuButton(GameObject& parent, const std::string& name, const std::string& label,
                       const UiLayout& layout, glm::vec4 color, float fontSize = 34.0f,
                       std::string_view icon = {});
/// Runs one ClickEventsScript operation when `b` is clicked (nothing once the
/// script is gone).
void bindClick(Button& b, ClickEventsScript& clicks, void (ClickEventsScript::*op)());
/// Gives any selectable element a bright outline while it is selected.
void outlineWhenSelected(Selectable& element, Image& outlined);
/// A card: the rounded panel menus group their rows on.
Image& makeMenuCard(GameObject& parent, const std::string& name, const UiLayout& layout);

/// The menu music object ("MenuMusic"): its own synthesised tune, looping, kept
/// across scene changes by MyMusicSingletonScript (one for the whole run).
GameObject& makeMenuMusic();

}  // namespace bl
