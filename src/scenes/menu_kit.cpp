/*
 * Assembles the common frames of the menu and result screens, plus the styled buttons and cards
 * that go on them. A scene builder calls makeMenuScreen or makeResultScreen first, adds its own
 * widgets to the returned canvas, and joins buttons to the returned ClickEventsScript with
 * bindClick. Creation order matters on a canvas, because later elements lie over earlier ones. The
 * click and selection handlers hold Ref handles and test them on each call, so a handler whose
 * target is gone does nothing.
 */
#include "scenes/menu_kit.h"

#include "frontend/button_text_color_change_script.h"
#include "icons/game_icons.h"
#include "frontend/click_events_script.h"
#include "frontend/menu_navigation.h"
#include "frontend/my_music_singleton_script.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "scenes/loading_indicator.h"
#include "scenes/palette.h"

namespace bl {

using namespace palette;

namespace {
constexpr int kLoadingSortOrder = 50;
}  // namespace

Image& makeMenuCard(GameObject& parent, const std::string& name, const UiLayout& layout) {
  Image& card = makePanel(parent, name, layout, kCard, 24.0f);
  card.outlineColor = kRowLine;
  card.outlineWidth = 2.0f;
  // The card is only a background, so it must not take pointer hits meant for what lies around or
  // under it.
  card.raycastTarget = false;
  return card;
}

// The resting outline is copied once, when the handlers are attached. Set the image's outline
// colour and width before calling this: a value set later is overwritten by the copied one at the
// next deselect.
void outlineWhenSelected(Selectable& element, Image& outlined) {
  Ref<Image> image(outlined);
  glm::vec4 normalColor = outlined.outlineColor;
  float normalWidth = outlined.outlineWidth;
  element.onSelect += [image] {
    if (Image* i = image.get()) {
      i->outlineColor = kSelectedOutline;
      i->outlineWidth = 4.0f;
    }
  };
  element.onDeselect += [image, normalColor, normalWidth] {
    if (Image* i = image.get()) {
      i->outlineColor = normalColor;
      i->outlineWidth = normalWidth;
    }
  };
}

Button& makeMenuButton(GameObject& parent, const std::string& name, const std::string& label,
                       const UiLayout& layout, glm::vec4 color, float fontSize, std::string_view icon) {
  Button& b = makeButton(parent, name, layout, label, icon, color);
  if (Text* t = b.targetLabel.get()) {
    t->fontSize = fontSize;
    t->bold = true;
  }
  b.gameObject().addComponent<ButtonTextColorChangeScript>();
  if (Image* fill = b.gameObject().getComponent<Image>()) {
    Ref<Image> image(*fill);
    fill->cornerRadius = 18.0f;
    // Read from the finished button, as the colour to go back to. A button recoloured after this
    // call returns to this colour when it is deselected.
    glm::vec4 normal = fill->color;
    b.onSelect += [image] {
      if (Image* i = image.get()) {
        i->color = kSelectedFill;
        i->iconColor = {0.0f, 0.0f, 0.0f, 1.0f};
      }
    };
    b.onDeselect += [image, normal] {
      if (Image* i = image.get()) {
        i->color = normal;
        // Deselecting sets the icon to plain white, not to whatever tint it had before it was
        // selected.
        i->iconColor = {1.0f, 1.0f, 1.0f, 1.0f};
      }
    };
  }
  return b;
}

MenuScreen makeMenuScreen(const std::string& canvasName, const std::string& title, const std::string& subtitle,
                          const char* backSceneName) {
  MenuScreen out;
  GameObject& canvas = makeCanvas(canvasName);
  out.canvas = &canvas;
  makePanel(canvas, "Backdrop", UiLayout::wholeWindow(), kBackdrop, 0.0f).raycastTarget = false;
  // A band of snowy hills and a road along the bottom, so a menu is not a flat card.
  makePanel(canvas, "Hills", UiLayout::wholeWindow(-80, -160, -80, 620), kSnow, 200.0f).raycastTarget = false;
  // Made after the hills so that it covers their lower part. On a 720 px high canvas the last
  // inset leaves a strip of 720 - 688 = 32 px, against 720 - 620 = 100 px for the hills.
  makePanel(canvas, "Road", UiLayout::wholeWindow(0, 0, 0, 688), kRowLine, 0.0f).raycastTarget = false;

  // The top 70 px stay free for a banner ad.
  bool big = subtitle.empty() && !backSceneName;
  // The large size needs both an empty subtitle and no back scene. The main menu passes neither
  // and gets 80; the privacy screen has a back scene and gets 64.
  Text& t = makeLabel(canvas, "Title", UiLayout::corner({0.5f, 1.0f}, {0, 76}, {900, 90}), title,
                      big ? 80.0f : 64.0f, kGold);
  t.bold = true;
  out.title = &t;
  if (!subtitle.empty())
    makeLabel(canvas, "Subtitle", UiLayout::corner({0.5f, 1.0f}, {0, 164}, {1000, 44}), subtitle, 30.0f,
              kMuted);

  GameObject& events = createObject("ClickEvents");
  out.logic = &events;
  out.clicks = &events.addComponent<ClickEventsScript>();
  // The keys walk this screen's own buttons, never an ad's.
  events.addComponent<MenuNavigation>().scope = canvas;

  if (backSceneName) {
    Button& back = makeMenuButton(canvas, "BackButton", "Back",
                                  UiLayout::corner({0.0f, 1.0f}, {28, 84}, {190, 76}), kSecondary, 30.0f,
                                  icons::None);
    // Copied into a string because the click comes long after this call, when the caller's pointer
    // may no longer be valid.
    std::string target = backSceneName;
    Ref<GameObject> eventsRef(events);
    back.onClick += [eventsRef, target] {
      // The engine is reached through the events object, so the click does nothing once that
      // object is gone.
      if (GameObject* e = eventsRef.get()) e->engine().loadScene(target);
    };
    out.backButton = back;
  }
  // On a canvas of its own above the screen, so buttons added later stay under it.
  out.clicks->loadingObject = makeLoadingIndicator(makeCanvas("LoadingCanvas", kLoadingSortOrder));
  makeMenuMusic();
  return out;
}

// Unlike makeMenuScreen, this leaves the script's loadingObject unset and adds no Back button, so
// a screen that wants either must add it itself.
ResultScreen makeResultScreen(const std::string& canvasName, const std::string& title) {
  ResultScreen out;
  GameObject& canvas = makeCanvas(canvasName);
  out.canvas = &canvas;
  makePanel(canvas, "Backdrop", UiLayout::wholeWindow(), kBackdrop, 0.0f).raycastTarget = false;
  // The top stays free for a banner ad (about 100 reference px in a small window).
  Text& t = makeLabel(canvas, "Title", UiLayout::corner({0.5f, 1.0f}, {0, 98}, {1000, 60}), title, 52.0f, kGold);
  t.bold = true;
  out.title = &t;
  GameObject& events = createObject("ClickEvents");
  // Arrows or the d-pad pick a button; Return presses it.
  events.addComponent<MenuNavigation>().scope = canvas;
  makeMenuMusic();
  out.clicks = &events.addComponent<ClickEventsScript>();
  return out;
}

Button& makeBottomButton(GameObject& parent, const std::string& name, const std::string& label,
                         glm::vec4 color, float x, float width) {
  // The centre is 272 px below the middle and half the height is 48 px, so on the 720 px layout
  // the lower edge keeps 360 - 272 - 48 = 40 px free.
  return makeMenuButton(parent, name, label, UiLayout::centered({x, -272.0f}, {width, 96.0f}), color, 34.0f);
}

void bindClick(Button& b, ClickEventsScript& clicks, void (ClickEventsScript::*op)()) {
  Ref<ClickEventsScript> c(clicks);
  b.onClick += [c, op] {
    if (ClickEventsScript* s = c.get()) (s->*op)();
  };
}

// Both screen builders call this, so each new menu creates another object and relies on
// MyMusicSingletonScript to keep just one. Callers should not assume that the returned object is
// the one that goes on playing.
GameObject& makeMenuMusic() {
  GameObject& o = createObject("MenuMusic");
  auto& source = o.addComponent<AudioSource>(clip(ClipId::MenuMusic), true);
  source.setVolume(0.5f);
  o.addComponent<MyMusicSingletonScript>();
  return o;
}

}  // namespace bl
