/*
 * Builds the banner strip and the interstitial card from a HouseCreative, each under its own
 * canvas that survives scene loads. Both builders return that canvas root, and the caller has to
 * destroy it to take the ad down. Presses go to a few tap areas carrying the callbacks; the art,
 * mark and banner action drawn over them ignore raycasts so that they don't swallow a press. The
 * banner's height depends on the window, so layoutBanner has to run again when the window changes.
 */
#include "platform/adsdk/house_ad_views.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_builders.h"

namespace bl::house_views {

namespace {

constexpr glm::vec4 kTagColor{1.0f, 0.85f, 0.2f, 1.0f};

// A label whose text is set at construction: ad texts are not recorded as
// game labels.
Text& adLabel(GameObject& parent, const std::string& name, const UiLayout& layout, const std::string& text,
              float size, glm::vec4 color, HAlign align) {
  auto& label = makeUiObject(parent, name, layout).addComponent<Text>(text);
  label.fontSize = size;
  label.color = color;
  label.horizontal = align;
  return label;
}

Button& tapArea(GameObject& parent, const std::string& name, const UiLayout& layout, glm::vec4 color,
                float radius, std::function<void()> onTap) {
  Button& b = makeButton(parent, name, layout, "", {}, color);
  if (auto* img = b.gameObject().getComponent<Image>()) img->cornerRadius = radius;
  // An empty callback is allowed: calling an empty std::function would throw, so the press is
  // simply dropped.
  b.onClick += [onTap = std::move(onTap)] {
    if (onTap) onTap();
  };
  return b;
}

// The little "Ad" mark every ad carries.
void adTag(GameObject& parent, glm::vec2 anchor, glm::vec2 inset, float size) {
  Image& tag = makePanel(parent, "HouseAdTag", UiLayout::corner(anchor, inset, {size * 1.6f, size}), kTagColor,
                         size * 0.2f);
  tag.raycastTarget = false;
  adLabel(tag.gameObject(), "HouseAdTagText", UiLayout::fill(), "Ad", size * 0.62f,
          glm::vec4(0.1f, 0.1f, 0.1f, 1.0f), HAlign::Center)
      .bold = true;
}

glm::vec4 darker(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

float bannerHeightPx(float windowHeightPx) {
  // A 720 px window gives 64, 480 px gives about 42.7 and is raised to 50, and 1080 px gives 96
  // and is cut to 90.
  return std::clamp(windowHeightPx * (64.0f / 720.0f), 50.0f, 90.0f);
}

GameObject& buildBanner(const HouseCreative& c, AdPosition position, std::function<void()> onTap) {
  GameObject& root = makeCanvas(kBannerName, kBannerSortOrder);
  Engine::current().dontDestroyOnLoad(root);
  float edge = position == AdPosition::Top ? 1.0f : 0.0f;
  UiLayout strip;
  strip.anchorMin = {0.0f, edge};
  strip.anchorMax = {1.0f, edge};
  // The pivot lies on the same edge as the anchors, so a change of height grows the strip into the
  // window and not past its border.
  strip.pivot = {0.5f, edge};
  strip.size = {0.0f, 64.0f};  // height fixed per frame by layoutBanner
  Button& area = tapArea(root, kBannerStripName, strip, c.background, 0.0f, std::move(onTap));
  GameObject& s = area.gameObject();
  // Left to right: the "Ad" mark, the art, the texts, the action button; each
  // spans the strip's height.
  auto column = [](float x, float width, float pivotX, float inset) {
    UiLayout l;
    l.anchorMin = {pivotX, 0.0f};
    l.anchorMax = {pivotX, 1.0f};
    l.pivot = {pivotX, 0.5f};
    l.position = {x, 0.0f};
    // The anchors already span the strip's height, so the size is an offset from it: an inset of 4
    // gives -8, or 56 units in a 64-unit strip.
    l.size = {width, -2.0f * inset};
    return l;
  };
  // 28 px high: its letters stay at 14 px on the smallest window.
  adTag(s, {0.0f, 1.0f}, {6.0f, 6.0f}, 28.0f);
  // The mark ends at 6 + 44.8 = 50.8, so content starts at 58. Art 84 wide then ends at 142 and
  // moves the texts to 154.
  float left = 58.0f;
  if (!c.icon.empty()) {
    Image& art = makePanel(s, "HouseAdArt", column(left, 84.0f, 0.0f, 4.0f), glm::vec4(0.0f), 0.0f);
    art.icon = c.icon;
    art.iconColor = c.accent;
    art.iconScale = 1.0f;
    art.raycastTarget = false;
    left += 96.0f;
  }
  // The action panel takes 260 units plus its 24 margin, so 300 keeps the texts 16 clear of it.
  float right = c.action.empty() ? 24.0f : 300.0f;
  Text& headline = adLabel(s, "HouseAdHeadline", UiLayout::fill(left, 0, right, 0), c.headline, 27.0f, c.text,
                           HAlign::Left);
  headline.bold = true;
  headline.wrap = false;
  if (!c.bannerText.empty()) {
    headline.gameObject().getComponent<UIRect>()->anchorMin.y = 0.42f;
    Text& line = adLabel(s, "HouseAdBody", UiLayout::fill(left, 0, right, 0), c.bannerText, 19.0f,
                         darker(c.text, 0.85f), HAlign::Left);
    line.gameObject().getComponent<UIRect>()->anchorMax.y = 0.5f;
    line.wrap = false;
  }
  if (!c.action.empty()) {
    // Only a picture of a button: presses pass through to the strip, which holds the one callback.
    Image& action = makePanel(s, "HouseAdBannerAction", column(-24.0f, 260.0f, 1.0f, 10.0f), c.accent, 12.0f);
    action.raycastTarget = false;
    Text& t = adLabel(action.gameObject(), "HouseAdActionText", UiLayout::fill(6, 0, 6, 0), c.action, 24.0f,
                      darker(c.background, 0.6f), HAlign::Center);
    t.bold = true;
    t.wrap = false;
  }
  return root;
}

void layoutBanner(GameObject& root, glm::ivec2 windowPx) {
  auto* canvas = root.getComponent<Canvas>();
  // Relies on buildBanner adding the strip as the root's first child.
  GameObject* strip = root.childCount() > 0 ? root.child(0) : nullptr;
  if (!canvas || !strip || windowPx.y <= 0) return;
  // UI sizes are in canvas units, so pixels are divided by the scale: 90 px at a scale of 1.5
  // becomes 60 units.
  float scale = canvas->scaleFactor(glm::vec2(windowPx));
  if (auto* rect = strip->getComponent<UIRect>())
    rect->size.y = bannerHeightPx(static_cast<float>(windowPx.y)) / scale;
}

GameObject& buildInterstitial(const HouseCreative& c, std::function<void()> onTap,
                              std::function<void()> onClose) {
  GameObject& root = makeCanvas(kInterstitialName, kInterstitialSortOrder);
  Engine::current().dontDestroyOnLoad(root);
  // The whole window is the ad's: presses never reach the game below.
  makePanel(root, "HouseAdShade", UiLayout::wholeWindow(), darker(c.background, 0.35f), 0.0f);
  GameObject& card = makePanel(root, "HouseAdCard", UiLayout::centered({0, -10}, {1060, 560}), c.background,
                               28.0f)
                         .gameObject();
  if (!c.icon.empty()) {
    Image& art = makePanel(card, "HouseAdArt", UiLayout::corner({0.0f, 0.5f}, {40, 0}, {420, 420}),
                           darker(c.background, 0.75f), 24.0f);
    art.icon = c.icon;
    art.iconColor = c.accent;
    art.iconScale = 0.8f;
    art.raycastTarget = false;
  }
  // Art reaches from 40 to 460, so the texts begin at 500; without art they move out to 60.
  float left = c.icon.empty() ? 60.0f : 500.0f;
  // From the card's bottom, the action fills 50 to 140, the body 150 to 290 and the headline 300
  // to 500 of its 560 units.
  Text& headline = adLabel(card, "HouseAdHeadline", UiLayout::fill(left, 300, 50, 60), c.headline, 54.0f,
                           c.text, HAlign::Left);
  headline.bold = true;
  adLabel(card, "HouseAdBody", UiLayout::fill(left, 150, 50, 270), c.body, 30.0f, darker(c.text, 0.88f),
          HAlign::Left)
      .vertical = VAlign::Top;
  // onTap is used only here: a creative with no action text gives a card that can just be closed.
  if (!c.action.empty()) {
    Button& action = tapArea(card, kActionButtonName, UiLayout::corner({0.0f, 0.0f}, {left, 50}, {360, 90}),
                             c.accent, 20.0f, std::move(onTap));
    adLabel(action.gameObject(), "HouseAdActionText", UiLayout::fill(8, 0, 8, 0), c.action, 34.0f,
            darker(c.background, 0.6f), HAlign::Center)
        .bold = true;
  }
  adTag(card, {0.0f, 1.0f}, {18.0f, 18.0f}, 30.0f);
  Button& close = tapArea(root, kCloseButtonName, UiLayout::corner({1.0f, 1.0f}, {24, 24}, {72, 72}),
                          glm::vec4(0.0f, 0.0f, 0.0f, 0.55f), 36.0f, std::move(onClose));
  if (auto* img = close.gameObject().getComponent<Image>()) {
    img->outlineColor = glm::vec4(1.0f);
    img->outlineWidth = 3.0f;
  }
  adLabel(close.gameObject(), "HouseAdCloseText", UiLayout::fill(), "\xC3\x97", 52.0f, glm::vec4(1.0f),
          HAlign::Center);
  return root;
}

}  // namespace bl::house_views
