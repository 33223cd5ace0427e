#include "scenes/loading_indicator.h"

#include "frontend/loading_rotate.h"
#include "platform/ui/ui_builders.h"
#include "scenes/menu_style.h"

namespace bl {

GameObject& makeLoadingIndicator(GameObject& canvas) {
  Image& shade = makePanel(canvas, "LoadingIndicator", UiLayout::fill(), menu_style::kLoadingShade,
                           0.0f);
  makeLabel(shade.gameObject(), "LoadingText", UiLayout::centered({0, 40}, {600, 80}),
            "Loading...", 44.0f);
  // The turning part: LoadingRotate steps it by -30 degrees about every 0.1 s.
  Image& mark = makePanel(shade.gameObject(), "LoadingMark",
                          UiLayout::centered({0, -50}, {72, 72}), menu_style::kGold, 36.0f);
  mark.gameObject().addComponent<LoadingRotate>();
  shade.gameObject().setActive(false);
  return shade.gameObject();
}

}  // namespace bl
