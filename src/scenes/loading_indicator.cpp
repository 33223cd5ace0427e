#include "scenes/loading_indicator.h"

#include "frontend/loading_rotate.h"
#include "platform/ui/ui_builders.h"
#include "scenes/palette.h"

namespace bl {

GameObject& makeLoadingIndicator(GameObject& canvas) {
  Image& shade = makePanel(canvas, "LoadingIndicator", UiLayout::wholeWindow(), palette::kLoadingShade, 0.0f);
  makeLabel(shade.gameObject(), "LoadingText", UiLayout::centered({0, 40}, {600, 80}), "Loading...", 44.0f);
  // A ring with a cross in it: LoadingRotate turns the cross by -30 degrees
  // about every 0.1 s, so the indicator visibly ticks round while a ground loads.
  Image& ring = makePanel(shade.gameObject(), "LoadingRing", UiLayout::centered({0, -60}, {96, 96}),
                          glm::vec4(0.0f), 48.0f);
  ring.outlineColor = palette::kGold;
  ring.outlineWidth = 6.0f;
  Image& mark = makePanel(shade.gameObject(), "LoadingMark", UiLayout::centered({0, -60}, {70, 14}),
                          palette::kGold, 7.0f);
  makePanel(mark.gameObject(), "LoadingMarkCross", UiLayout::centered({0, 0}, {14, 70}),
            glm::vec4(1.0f, 1.0f, 1.0f, 0.85f), 7.0f);
  mark.gameObject().addComponent<LoadingRotate>();
  shade.gameObject().setActive(false);
  return shade.gameObject();
}

}  // namespace bl
