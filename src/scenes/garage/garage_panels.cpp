/*
 * Builds the garage's 2D pieces: icon buttons, the lock overlay, the stat bars, the purchase panel
 * and the attachment row. Each function creates its objects under the parent it is given and
 * returns pointers to the parts a caller has to fill or bind. No click actions are attached here;
 * the buttons get an empty handler or none. Several parts start hidden and wait for the garage's
 * behaviours to show them.
 */
#include "scenes/garage/garage_panels.h"

#include "icons/game_icons.h"
#include "icons/garage_icons.h"
#include "scenes/garage/attachment_looks.h"
#include "scenes/palette.h"

namespace bl {

namespace {

using namespace palette;

// An icon-only, click-through image inside a parent.
Image& iconImage(GameObject& parent, const std::string& name, const UiLayout& layout, const char* icon,
                 glm::vec4 color, float scale = 0.9f) {
  // The panel itself is transparent, so just the icon is drawn, and a press on it reaches the
  // button underneath.
  Image& img = makePanel(parent, name, layout, glm::vec4(0.0f), 0.0f);
  img.icon = icon;
  img.iconColor = color;
  img.iconScale = scale;
  img.raycastTarget = false;
  return img;
}

// Makes one attachment image and returns it with its type and value, so the caller can bind the
// tap without working them out again.
AttachmentTile makeTile(GameObject& parent, const std::string& name, const UiLayout& layout, int type,
                        int value) {
  const garage_looks::Look look = garage_looks::look(type, value);
  Button& b = makeButton(parent, name, layout, "", {}, kTile);
  Image* img = b.gameObject().getComponent<Image>();
  img->cornerRadius = 14.0f;
  // Value 0 means "none" or "off" for lights, bullbars and the extra part, so those show the Off
  // icon. For tires (type 1) value 0 is a real set and keeps the tire icon. On a 104 high tile the
  // icon fills heights 36 to 98 and the name below it 2 to 36.
  iconImage(b.gameObject(), name + "Icon", UiLayout::fill(20, 36, 20, 6),
            value == 0 && (type == 0 || type == 2 || type == 3) ? icons::Off : garage_looks::icon(type),
            look.color);
  Text& t = makeLabel(b.gameObject(), name + "Text", UiLayout::fill(0, 2, 0, 68), look.name, 21.0f,
                      glm::vec4(0.92f, 0.94f, 1.0f, 1.0f));
  t.wrap = false;
  b.targetLabel = Ref<Text>(t);
  return {&b, img, type, value};
}

}  // namespace

// All insets scale with the height in layout.size.y, so the layout must carry a real height; at 0
// the icon would vanish. With a height of 100 the icon spans 20 to 80 from the left and the label
// begins at 85.
Button& makeIconButton(GameObject& parent, const std::string& name, const UiLayout& layout,
                       const std::string& label, const char* icon, glm::vec4 color, float fontSize) {
  Button& b = makeButton(parent, name, layout, "", {}, color);
  const float h = layout.size.y;
  iconImage(b.gameObject(), name + "Icon", UiLayout::corner({0.0f, 0.5f}, {h * 0.2f, 0}, {h * 0.6f, h * 0.6f}),
            icon, glm::vec4(1.0f), 1.0f);
  Text& t = makeLabel(b.gameObject(), name + "Text", UiLayout::fill(h * 0.85f, 0, h * 0.2f, 0), label,
                      fontSize);
  b.targetLabel = Ref<Text>(t);
  return b;
}

// The overlay's lower edge is at -56 - 52 = -108, which is also the upper edge of a row of
// attachments centred at -160. Moving or resizing one of them needs a look at the other.
LockOverlay makeLockOverlay(GameObject& canvas) {
  // Low over the car, so the car being sold stays in sight; the row of
  // attachments, when open, starts just below it.
  Button& b = makeButton(canvas, "LockOverlay", UiLayout::centered({0.0f, -56.0f}, {380.0f, 104.0f}), "", {},
                         glm::vec4(0.05f, 0.06f, 0.1f, 0.78f));
  Image* img = b.gameObject().getComponent<Image>();
  img->cornerRadius = 22.0f;
  img->outlineColor = kGold;
  img->outlineWidth = 3.0f;
  GameObject& o = b.gameObject();
  iconImage(o, "LockIcon", UiLayout::corner({0.0f, 0.5f}, {18, 4}, {72, 72}), icons::Lock, kGold);
  iconImage(o, "PriceCoin", UiLayout::corner({0.0f, 1.0f}, {104, 14}, {36, 36}), icons::Coin, kGold);
  // The price takes the upper part of the overlay, heights 50 to 98, and "Tap to buy" the lower, 8
  // to 46. The coin ends at x 140, just before the price starts at 148.
  Text& price = makeLabel(o, "ValueTextOnCar", UiLayout::fill(148, 50, 14, 6), "0", 40.0f, kGold, HAlign::Left);
  price.bold = true;
  price.wrap = false;
  makeLabel(o, "TapToBuy", UiLayout::fill(104, 8, 14, 58), "Tap to buy", 24.0f, kSnow, HAlign::Left);
  return {&b, &price.gameObject()};
}

StatBars makeStatBars(GameObject& canvas, const std::array<const char*, 4>& labels) {
  constexpr float kWidth = 352.0f, kRow = 32.0f, kLabel = 110.0f;
  GameObject& card = makePanel(canvas, "CarStats", UiLayout::corner({0, 1}, {24, 108}, {kWidth, 4 * kRow + 20}),
                               glm::vec4(kCard.r, kCard.g, kCard.b, 0.8f), 16.0f)
                         .gameObject();
  StatBars bars;
  // A full bar is 352 - 110 - 36 = 206 wide. It starts at x 126 and ends at 332, 20 short of the
  // card's edge. The value is returned so that widths can be set in proportion to it.
  bars.track = kWidth - kLabel - 36.0f;
  for (size_t i = 0; i < labels.size(); ++i) {
    const float top = 10.0f + kRow * static_cast<float>(i);
    makeLabel(card, std::string(labels[i]) + "Caption", UiLayout::corner({0, 1}, {16, top}, {kLabel, kRow}),
              labels[i], 24.0f, kMuted, HAlign::Left);
    // The track is 14 high and starts 9 below the top of its row, which centres it in the 32 of
    // the row.
    Image& track = makePanel(card, std::string(labels[i]) + "Track",
                             UiLayout::corner({0, 1}, {kLabel + 16, top + 9}, {bars.track, 14}),
                             glm::vec4(0.05f, 0.07f, 0.12f, 1.0f), 7.0f);
    track.raycastTarget = false;
    // Fixed to the track's left edge, so a change of width moves the right end. Half a track, 103,
    // is just the starting width.
    Image& fill = makePanel(track.gameObject(), std::string(labels[i]) + "Bar",
                            UiLayout::corner({0, 0.5f}, {0, 0}, {bars.track * 0.5f, 14}), kGold, 7.0f);
    fill.raycastTarget = false;
    bars.fills[i] = fill.gameObject().getComponent<UIRect>();
  }
  card.getComponent<Image>()->raycastTarget = false;
  return bars;
}

PurchasePanel makePurchasePanel(GameObject& canvas) {
  // The card is a child of the shade, so one setActive on the shade shows or hides the whole
  // panel.
  Image& shade = makePanel(canvas, "BuySubmitPanel", UiLayout::wholeWindow(), kPanelShade, 0.0f);
  GameObject& card = makePanel(shade.gameObject(), "BuyCard",
                               UiLayout::centered({0.0f, 20.0f}, {700.0f, 330.0f}), kCard, 24.0f)
                         .gameObject();
  Text& title = makeLabel(card, "BuyTitle", UiLayout::corner({0.5f, 1.0f}, {0, 22}, {640, 56}), "Buy this car",
                          40.0f, kGold);
  title.bold = true;
  Text& text = makeLabel(card, "BuySubmitText", UiLayout::centered({0.0f, 30.0f}, {660.0f, 110.0f}), "", 30.0f);
  PurchasePanel p;
  p.panel = &shade.gameObject();
  p.text = &text.gameObject();
  // The two buttons are 250 wide and centred 140 to either side of the middle, which leaves 30
  // between them.
  p.confirm = &makeIconButton(card, "BuySubmitButton", UiLayout::centered({-140, -107}, {250, 88}), "Buy",
                              icons::Coin, kAccent, 36.0f);
  p.cancel = &makeButton(card, "BuyCancelButton", UiLayout::centered({140, -107}, {250, 88}), "Cancel", {},
                         kSecondary);
  shade.gameObject().setActive(false);
  return p;
}

AttachmentRow makeAttachmentRow(GameObject& canvas, float y, int slotCount, const std::array<int, 4>& count) {
  AttachmentRow row;
  // One step wider than the slots need, for the None images at the left. With 8 slots that is 9
  // steps, or 1260.
  row.container = &makeUiObject(canvas, "ContainerOfStuffSelectedImg",
                                UiLayout::centered({0.0f, y}, {kTileStep * (slotCount + 1), 104.0f}));
  // Wide enough for a two-word name at the smallest text size (a half-scale window).
  const glm::vec2 tileSize{kTileStep - 8.0f, 104.0f};
  // Slot i sits i + 1 steps from the left end; the None images take step 0.
  auto at = [&](int step) {
    // Steps 0 to slotCount are spread evenly round the container's centre. With 8 slots, step 0
    // lies at -560, step 4 at 0 and step 8 at 560.
    return UiLayout::centered({(static_cast<float>(step) - slotCount * 0.5f) * kTileStep, 0.0f}, tileSize);
  };
  for (int type = 0; type < 4; ++type) {
    // Tires always have a set fitted, and the extra part has its "off" image in slot 0, so neither
    // needs a None image.
    if (type != 0 && type != 2) continue;
    GameObject& none = makeUiObject(*row.container, "NoneSlot" + std::to_string(type), at(0));
    row.tiles.push_back(makeTile(none, "None" + std::to_string(type), UiLayout::fill(), type, 0));
    row.noneTiles[static_cast<size_t>(type)] = &none;
    none.setActive(false);
  }
  for (int i = 0; i < slotCount; ++i) {
    GameObject& slot = makeUiObject(*row.container, "StuffSlot" + std::to_string(i), at(i + 1));
    for (int type = 0; type < 4; ++type) {
      // Stopping here needs the counts in descending order by type. It also keeps child k of a
      // slot equal to type k: a slot may lack its last types but never has a gap before them.
      if (i >= count[static_cast<size_t>(type)]) break;  // later types need no more slots either
      // Slot 2 stores 3 for lights and bullbars, whose 0 belongs to the None image, but 2 for
      // tires.
      const int value = (type == 0 || type == 2) ? i + 1 : i;
      row.tiles.push_back(makeTile(slot, "Stuff" + std::to_string(type) + "_" + std::to_string(i),
                                   UiLayout::fill(), type, value));
      // One type's image shows at a time; showing a type brings its own up.
      row.tiles.back().button->gameObject().setActive(false);
    }
    // The slot is hidden as well as its images, so both must be made active before an image can be
    // seen.
    slot.setActive(false);
    row.slots.push_back(&slot);
  }
  return row;
}

}  // namespace bl
