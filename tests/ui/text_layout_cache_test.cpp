/*
 * Checks that the layout cache gives the same glyph placement as a direct layoutText call while
 * computing a layout again only when its inputs change. Entries are found by the label's address,
 * and endFrame closes a frame and drops labels that were not asked for during it. The tests
 * therefore compare placements and also read layoutsComputed or size to see whether an entry was
 * reused, replaced or dropped.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/font_atlas.h"
#include "platform/ui/text_layout_cache.h"

namespace bl {
namespace {

// Glyph placement of two layouts matches exactly.
void expectSamePlacement(const TextLayout& a, const TextLayout& b) {
  // Stops this helper when the counts differ, since the loop would otherwise index past the end of
  // the shorter list.
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
  for (size_t i = 0; i < a.glyphs.size(); ++i) {
    EXPECT_EQ(a.glyphs[i].penX, b.glyphs[i].penX) << i;
    EXPECT_EQ(a.glyphs[i].baselineY, b.glyphs[i].baselineY) << i;
    EXPECT_EQ(a.glyphs[i].glyph.u0, b.glyphs[i].glyph.u0) << i;
    EXPECT_EQ(a.glyphs[i].glyph.width, b.glyphs[i].glyph.width) << i;
  }
  EXPECT_EQ(a.lines.size(), b.lines.size());
}

class TextLayoutCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FontAtlas::instance().ready()) GTEST_SKIP() << "font files missing";
  }
  TextLayoutCache cache;
  TextStyle style;
  ScreenRect box{100, 50, 200, 60};
  int label = 0;  // any address identifies a label
};

TEST_F(TextLayoutCacheTest, UnchangedLabelIsLaidOutOnce) {
  for (int frame = 0; frame < 3; ++frame) {
    expectSamePlacement(cache.layout(&label, "00:19.6", style, box), layoutText("00:19.6", style, box));
    cache.endFrame();
  }
  // Three frames asked for the same layout and only the first computed it; the direct layoutText
  // calls do not add to the cache's count.
  EXPECT_EQ(cache.layoutsComputed(), 1u);
}

TEST_F(TextLayoutCacheTest, AnyChangeOfTextStyleOrRectLaysOutAgain) {
  struct Change {
    const char* what;
    std::function<void(std::string&, TextStyle&, ScreenRect&)> apply;
  };
  const Change changes[] = {
      {"text", [](std::string& t, TextStyle&, ScreenRect&) { t = "00:19.7"; }},
      {"size", [](std::string&, TextStyle& s, ScreenRect&) { s.pixelSize = 40; }},
      {"bold", [](std::string&, TextStyle& s, ScreenRect&) { s.bold = true; }},
      {"alignment", [](std::string&, TextStyle& s, ScreenRect&) { s.horizontal = HAlign::Right; }},
      {"rect moved", [](std::string&, TextStyle&, ScreenRect& b) { b.x += 3; }},
      {"rect narrower",
       [](std::string& t, TextStyle&, ScreenRect& b) {
         // Two words give the 60-pixel box a space at which to break the line.
         t = "two words";
         b.width = 60;
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // A new cache for each case keeps the count exact: one layout for the old inputs and one after
    // the change.
    TextLayoutCache fresh;
    std::string text = "00:19.6";
    TextStyle s = style;
    ScreenRect b = box;
    fresh.layout(&label, text, s, b);
    fresh.endFrame();
    c.apply(text, s, b);
    expectSamePlacement(fresh.layout(&label, text, s, b), layoutText(text, s, b));
    EXPECT_EQ(fresh.layoutsComputed(), 2u);
  }
}

TEST_F(TextLayoutCacheTest, LabelsNotDrawnAreForgottenAndAReusedAddressGetsItsOwnText) {
  int other = 0;
  cache.layout(&label, "LAP", style, box);
  cache.layout(&other, "POS", style, box);
  cache.endFrame();
  cache.layout(&label, "LAP", style, box);
  cache.endFrame();
  // The second frame asked only for label, so its endFrame dropped the entry for other.
  EXPECT_EQ(cache.size(), 1u);
  // Another label now at the same address, with other text, is not handed the old glyphs.
  expectSamePlacement(cache.layout(&label, "SCORE", style, box), layoutText("SCORE", style, box));
}

}  // namespace
}  // namespace bl
