// Every text of every scene (and of every panel a scene keeps hidden, shown in
// turn) reads against what lies behind it: a contrast ratio of at least 4.5:1
// (WCAG relative luminance), measured on the pixels of real frames in a
// hidden window. Each screen is drawn twice, with its texts and without them;
// a label's letters are the pixels the texts changed inside its glyph box,
// and what lies behind them is the same pixels of the frame without texts.
// A disabled control's greyed label is left out, as WCAG leaves it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/render/renderer.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_system.h"
#include "screen_fixture.h"
#include "support/look_window.h"

namespace bl::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kMinContrast = 4.5;

double channelToLinear(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const uint8_t* p) {
  return 0.2126 * channelToLinear(p[0]) + 0.7152 * channelToLinear(p[1]) + 0.0722 * channelToLinear(p[2]);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of a label's letters against the frame without texts: over the
// pixels its glyphs changed most (the cores of the strokes, not their soft
// edges), the median ratio; 1 when the letters changed nothing at all.
double labelContrast(const std::vector<uint8_t>& withText, const std::vector<uint8_t>& without,
                     const ScreenRect& box) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  const int x1 = std::min(kWidth, static_cast<int>(std::ceil(box.x + box.width)));
  const int y1 = std::min(kHeight, static_cast<int>(std::ceil(box.y + box.height)));
  struct Px {
    int change;
    double ratio;
  };
  std::vector<Px> px;
  int most = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
      const int change = std::abs(withText[i] - without[i]) + std::abs(withText[i + 1] - without[i + 1]) +
                         std::abs(withText[i + 2] - without[i + 2]);
      if (change == 0) continue;
      most = std::max(most, change);
      px.push_back({change, contrast(luminance(&withText[i]), luminance(&without[i]))});
    }
  if (px.empty() || most < 8) return 1.0;
  std::vector<double> cores;
  for (const Px& p : px)
    if (p.change * 10 >= most * 8) cores.push_back(p.ratio);
  std::nth_element(cores.begin(), cores.begin() + cores.size() / 2, cores.end());
  return cores[cores.size() / 2];
}

// A greyed label of a control that cannot be used now.
bool isDisabledControlsLabel(const Text& label) {
  const Selectable* control = label.gameObject().getComponentInParent<Selectable>();
  return control && !control->interactable() && control->targetLabel.get() == &label;
}

class ScreenContrast : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    BL_REQUIRE_WINDOW(look.openAndStart(kWidth, kHeight), look.error);
    ASSERT_TRUE(look.started) << look.error;
  }
  void TearDown() override {
    Ui::releaseGraphics();
    GameScreenTest::TearDown();
  }

  std::vector<uint8_t> frame() {
    look.renderer.render(kWidth, kHeight);
    drawUi(kWidth, kHeight);
    std::vector<uint8_t> px = Renderer::readPixels(kWidth, kHeight);
    look.window->swap();
    return px;
  }

  // Draws the screen with and without its texts and checks the labels of
  // `within` (every label when null); adds a line to `found` for each that
  // fails, and writes the frame when one did.
  void checkFrame(const GameObject* within, const std::string& what, std::string& found) {
    const glm::vec2 window(kWidth, kHeight);
    const std::vector<DrawnLabel> all = drawnLabels(window);
    const std::vector<uint8_t> withText = frame();
    std::vector<float> alphas;
    for (const DrawnLabel& l : all) {
      Text& t = const_cast<Text&>(*l.label);
      alphas.push_back(t.color.a);
      t.color.a = 0.0f;  // not drawn at all
    }
    const std::vector<uint8_t> without = frame();
    for (size_t i = 0; i < all.size(); ++i) const_cast<Text&>(*all[i].label).color.a = alphas[i];

    bool failed = false;
    for (const DrawnLabel& l : drawnLabels(window, within)) {
      if (isDisabledControlsLabel(*l.label)) continue;
      const double ratio = labelContrast(withText, without, l.ink.box);
      if (ratio >= kMinContrast) continue;
      char line[160];
      std::snprintf(line, sizeof line, "  %s%s: %.2f:1 \"%.40s\"\n", what.c_str(),
                    l.label->gameObject().name().c_str(), ratio, l.label->text().c_str());
      found += line;
      failed = true;
    }
    if (failed) {
      std::string file = std::string(BL_TEST_BINARY_DIR) + "/contrast_" + screenName() + ".png";
      Renderer::writePng(file, kWidth, kHeight, withText);
      found += "  (frame: " + file + ")\n";
    }
  }

  test::LookWindow look;
};

// The measure itself, on panels whose ratio is known from their colours (on
// an empty screen: one run is enough).
using ContrastMeasure = ScreenContrast;
TEST_P(ContrastMeasure, AgreesWithTheColours) {
  const struct {
    glm::vec4 text, panel;
  } cases[] = {{{1, 1, 1, 1}, {0, 0, 0, 1}},
               {{1, 1, 1, 1}, {0.16f, 0.62f, 0.38f, 1}},
               {{0.45f, 0.45f, 0.5f, 1}, {1, 1, 1, 1}},
               {{0.5f, 0.5f, 0.5f, 1}, {0.45f, 0.45f, 0.45f, 1}}};
  GameObject& canvas = makeCanvas("Calibration", 100);
  std::vector<Text*> labels;
  std::vector<double> expected;
  auto lum = [](glm::vec4 c) {
    uint8_t p[3] = {static_cast<uint8_t>(std::lround(c.r * 255)), static_cast<uint8_t>(std::lround(c.g * 255)),
                    static_cast<uint8_t>(std::lround(c.b * 255))};
    return luminance(p);
  };
  float y = 250;
  for (const auto& c : cases) {
    Image& panel = makePanel(canvas, "Panel", UiLayout::centered({0, y}, {900, 110}), c.panel, 0);
    labels.push_back(&makeLabel(panel.gameObject(), "Label", UiLayout::fill(), "Contrast 4.5 to 1", 40, c.text));
    expected.push_back(contrast(lum(c.text), lum(c.panel)));
    y -= 160;
  }
  const std::vector<uint8_t> withText = frame();
  for (Text* t : labels) t->color.a = 0;
  const std::vector<uint8_t> without = frame();
  for (size_t i = 0; i < labels.size(); ++i) {
    labels[i]->color.a = 1;
    const double measured = labelContrast(withText, without, measureTextInk(*labels[i], {kWidth, kHeight}).box);
    EXPECT_NEAR(measured, expected[i], expected[i] * 0.08) << "case " << i;
  }
}

TEST_P(ScreenContrast, EveryTextReadsAgainstWhatLiesBehindIt) {
  openScreen();
  Input::setViewportSize(kWidth, kHeight);
  std::string found;
  checkFrame(nullptr, "", found);
  forEachHiddenPanelShown(
      [&](GameObject& panel) { checkFrame(&panel, "[" + panel.name() + " shown] ", found); });
  EXPECT_TRUE(found.empty()) << screenName() << ", texts under " << kMinContrast << ":1:\n" << found;
}

INSTANTIATE_TEST_SUITE_P(Once, ContrastMeasure, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenContrast, ::testing::Range(0, scene::Count), sceneParamName);

}  // namespace
}  // namespace bl::test
