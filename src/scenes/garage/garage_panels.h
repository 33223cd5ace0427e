#pragma once
/// The garage's UI pieces, each built into a canvas and handed back with the
/// objects the garage behaviours are wired to.
#include <array>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui_builders.h"

namespace bl {

/// A button with an icon on its left and a label beside it.
Button& makeIconButton(GameObject& parent, const std::string& name, const UiLayout& layout,
                       const std::string& label, const char* icon, glm::vec4 color, float fontSize);

/// The lock overlay over a car not yet bought: a padlock, the price, "Tap to buy".
struct LockOverlay {
  Button* button = nullptr;         ///< the whole overlay (lockClickedToBuyCar)
  GameObject* priceText = nullptr;  ///< carries the price Text
};
LockOverlay makeLockOverlay(GameObject& canvas);

/// The purchase panel: a shade over the screen, a card with the message, the
/// confirm button and a cancel button. Starts hidden.
struct PurchasePanel {
  GameObject* panel = nullptr;  ///< the shade; hiding it hides everything
  GameObject* text = nullptr;   ///< carries the message Text
  Button* confirm = nullptr;    ///< submitToDoBuy
  Button* cancel = nullptr;     ///< closes the panel
};
PurchasePanel makePurchasePanel(GameObject& canvas);

/// A card of four labelled bars (how a car drives); the fills' widths are set
/// by the showcase.
struct StatBars {
  std::array<UIRect*, 4> fills{};
  float track = 0.0f;  ///< width of a full bar, reference px
};
StatBars makeStatBars(GameObject& canvas, const std::array<const char*, 4>& labels);

/// One image of the attachment row: its button and what its tap stores.
struct AttachmentTile {
  Button* button = nullptr;
  Image* image = nullptr;
  int type = 0;
  int value = 0;
};

/// The attachment row: slots side by side, slot i holding one image per type
/// (child k for type k), and a "None" image per type that has one (lights and
/// bullbars), left of the slots.
struct AttachmentRow {
  GameObject* container = nullptr;         ///< carries the row's behaviour
  std::vector<GameObject*> slots;          ///< in order
  std::array<GameObject*, 4> noneTiles{};  ///< by type; null for tires and extra
  std::vector<AttachmentTile> tiles;       ///< every image, None ones included
};
/// `slotCount` slots; slot i of type k stores i + 1 for lights and bullbars
/// (0 is their None image) and i for tires and the extra part; slots past
/// `count[k]` get no image of type k.
AttachmentRow makeAttachmentRow(GameObject& canvas, float y, int slotCount, const std::array<int, 4>& count);
/// Distance between neighbouring slots, reference pixels.
inline constexpr float kTileStep = 140.0f;

}  // namespace bl
