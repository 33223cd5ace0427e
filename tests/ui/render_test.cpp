// Draws a HUD-like canvas into an offscreen framebuffer and checks the pixels;
// the picture is written to <build>/ui_hud_*.png for a look by eye.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "icons/game_icons.h"
#include "platform/ui/ui_batcher.h"
#include "support/window_display.h"
#include "ui/ui_fixture.h"

namespace bl::test {
namespace {

class UiRenderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    icons::registerGameIcons();
    std::string error;
    BL_REQUIRE_WINDOW(test::openWindowPatiently([&] { return openContext(error); }), error);
  }
  bool openContext(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video: ") + SDL_GetError();
      return false;
    }
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (context) return true;
    error = std::string("no GLES 3 context: ") + SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  void TearDown() override {
    if (context) {
      Ui::releaseGraphics();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    UiTest::TearDown();
  }

  /// Renders the UI at w x h over a dark clear colour; returns RGBA rows, top first.
  std::vector<uint8_t> render(int w, int h, const std::string& pngName) {
    return renderWith(w, h, pngName, [&] { drawUi(w, h); });
  }
  template <class Draw>
  std::vector<uint8_t> renderWith(int w, int h, const std::string& pngName, Draw draw) {
    GLuint fbo, tex;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, w, h);
    glClearColor(0.2f, 0.3f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    // GL rows run bottom up; flip so row 0 is the window's top like ScreenRect.
    std::vector<uint8_t> top(px.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(&px[static_cast<size_t>(h - 1 - y) * w * 4], w * 4, &top[static_cast<size_t>(y) * w * 4]);
    stbi_write_png((std::string(BL_TEST_BINARY_DIR) + "/" + pngName).c_str(), w, h, 4, top.data(), w * 4);
    return top;
  }
  static glm::ivec3 at(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }

  void buildHud() {
    GameObject& hud = makeCanvas("HUD");
    brake = &makeButton(hud, "Brake", UiLayout::corner({0, 0}, {40, 40}, {160, 160}), "", icons::Brake,
                        glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
    makeButton(hud, "Nitro", UiLayout::corner({1, 0}, {220, 40}, {160, 160}), "NITRO", icons::Nitro);
    makeButton(hud, "Fire", UiLayout::corner({1, 0}, {40, 40}, {160, 160}), "", icons::Fire);
    makeButton(hud, "Pause", UiLayout::corner({1, 1}, {30, 30}, {90, 90}), "", icons::Pause);
    makeButton(hud, "Camera", UiLayout::corner({1, 1}, {140, 30}, {90, 90}), "", icons::Camera);
    makeButton(hud, "Back", UiLayout::corner({0, 0}, {220, 40}, {160, 160}), "", icons::Back);
    lap = &makeLabel(hud, "LapText", UiLayout::corner({0, 1}, {30, 30}, {420, 60}), "Lap 2/3  Größe", 44,
                     glm::vec4(1.0f), HAlign::Left);
    lap->bold = true;
    makeLabel(hud, "TimeText", UiLayout::corner({0, 1}, {30, 100}, {420, 40}), "Time 01:23.45", 28,
              glm::vec4(1, 0.9f, 0.3f, 1), HAlign::Left);
    makeLabel(hud, "Small", UiLayout::corner({0.5f, 1}, {0, 30}, {600, 30}), "small 14 px text stays sharp",
              14);
    GameObject& row = makeUiObject(hud, "Icons", UiLayout::centered({0, -20}, {900, 70}));
    const char* const allIcons[] = {icons::Play, icons::ArrowLeft, icons::ArrowRight, icons::Check,
                                    icons::Lock, icons::SoundOn,   icons::SoundOff,   icons::Music,
                                    icons::Mail, icons::Home,      icons::Coin};
    float x = -450 + 40;
    for (const char* i : allIcons) {
      auto& img = makePanel(row, "Icon", UiLayout::centered({x, 0}, {70, 70}), glm::vec4(0, 0, 0, 0.35f), 12);
      img.icon = i;
      if (std::string_view(i) == icons::Coin) img.iconColor = glm::vec4(1.0f, 0.8f, 0.2f, 1.0f);
      x += 82;
    }
    makeToggle(hud, "Sound", UiLayout::centered({-200, 120}, {320, 56}), "Sound effects", true);
    makeInputField(hud, "Subject", UiLayout::centered({200, 120}, {340, 56}), "Subject");
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Button* brake = nullptr;
  Text* lap = nullptr;
};

TEST_F(UiRenderTest, HudDrawsButtonsIconsAndCrispText) {
  buildHud();
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1080, 1920)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    std::string name = "ui_hud_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    auto px = render(size.x, size.y, name);
    const glm::ivec3 clear = at(px, size.x, 2, size.y / 2);  // nothing is drawn there

    // Inside the brake button, between its ring icon and its edge: the red fill.
    ScreenRect b = brake->gameObject().getComponent<UIRect>()->screenRect(glm::vec2(size));
    glm::ivec3 fill = at(px, size.x, int(b.x + b.width * 0.12f), int(b.center().y));
    EXPECT_NEAR(fill.r, 204, 3);
    EXPECT_NEAR(fill.g, 26, 3);
    // Its rounded corner leaves the very corner pixel showing the background.
    EXPECT_EQ(at(px, size.x, int(b.x) + 1, int(b.y) + 1), clear);

    // Text: the lap label has fully lit and fully dark pixels, and few in
    // between (a blurred, scaled-up atlas would be mostly grey edges).
    ScreenRect l = lap->gameObject().getComponent<UIRect>()->screenRect(glm::vec2(size));
    int lit = 0, partial = 0;
    for (int y = int(l.y); y < int(l.y + l.height); ++y)
      for (int x = int(l.x); x < int(l.x + l.width); ++x) {
        int r = at(px, size.x, x, y).r;
        if (r >= 250)
          ++lit;
        else if (r > clear.r + 20)
          ++partial;
      }
    EXPECT_GT(lit, 300) << "the label drew no solid glyph pixels";
    EXPECT_LT(partial, lit * 1.2) << "text edges are too soft";
  }
}

TEST_F(UiRenderTest, SortOrderPutsLaterCanvasOnTop) {
  GameObject& top = makeCanvas("Top", 10);
  makePanel(top, "Blue", UiLayout::fill(), glm::vec4(0, 0, 1, 1), 0);
  GameObject& under = makeCanvas("Under", 0);
  makePanel(under, "Red", UiLayout::fill(), glm::vec4(1, 0, 0, 1), 0);
  auto px = render(320, 180, "ui_sort_order.png");
  EXPECT_EQ(at(px, 320, 160, 90), glm::ivec3(0, 0, 255));
  top.setActive(false);
  px = render(320, 180, "ui_sort_order.png");
  EXPECT_EQ(at(px, 320, 160, 90), glm::ivec3(255, 0, 0));
}

// A HUD caption of 18 reference px on a 640x360 window would be 9 px: it is
// drawn at 14 px, so its capitals stand about 10 px tall, not 6 or 7.
TEST_F(UiRenderTest, SmallWindowTextIsNeverBelowFourteenPixels) {
  GameObject& hud = makeCanvas("HUD");
  makeLabel(hud, "Caption", UiLayout::centered({0, 0}, {300, 60}), "LAP", 18, glm::vec4(1));
  const int w = 640, h = 360;
  auto px = render(w, h, "ui_small_caption.png");
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(px, w, x, y).r > 200) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(bottom, 0) << "the caption drew nothing";
  EXPECT_GE(bottom - top + 1, 9) << "capitals of " << bottom - top + 1 << " px";
}

// The inside of a box is filled by a flat shader (unblended when opaque), its
// straight edges by flat quads whose alpha ramps over the edge pixel, and only
// its corners by the distance field: the picture must be the distance field's,
// pixel for pixel, and most of an opaque box must not blend.
TEST_F(UiRenderTest, BoxesMatchTheirDistanceFieldAndOnlyTheirFramesBlend) {
  struct Box {
    glm::vec2 center, half;
    float radius;
    glm::vec4 color;
    float border;
  };
  const Box boxes[] = {
      {{60.5f, 50.25f}, {45.0f, 30.0f}, 14.0f, {0.9f, 0.2f, 0.1f, 1.0f}, 0.0f},  // opaque, off the pixel grid
      {{170.0f, 50.0f}, {50.0f, 35.0f}, 35.0f, {0.1f, 0.4f, 1.0f, 0.5f}, 0.0f},  // translucent pill
      {{80.0f, 130.0f}, {60.0f, 28.0f}, 8.0f, {1.0f, 1.0f, 0.2f, 1.0f}, 3.0f},   // ring
      {{200.0f, 130.0f}, {1.5f, 20.0f}, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f},   // thinner than its frame
      {{70.25f, 195.5f}, {50.0f, 20.0f}, 6.0f, {0.2f, 1.0f, 0.3f, 0.8f}, 1.0f},  // hairline ring, off the grid
      {{190.5f, 195.0f}, {45.0f, 18.0f}, 10.0f, {1.0f, 0.5f, 0.9f, 1.0f}, 0.5f}, // thinner than a pixel
  };
  const int w = 260, h = 230;
  UiBatcher& batch = UiBatcher::instance();
  auto px = renderWith(w, h, "ui_box_frames.png", [&] {
    ASSERT_TRUE(batch.begin(w, h));
    for (const Box& b : boxes) batch.roundedRect(b.center, b.half, b.radius, b.color, b.border);
    batch.end();
  });
  auto alphaAt = [](const Box& b, glm::vec2 p) {
    glm::vec2 q = glm::abs(p - b.center) - b.half + glm::vec2(b.radius);
    float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - b.radius;
    float a = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (b.border > 0.0f) a *= std::clamp(0.5f + d + b.border, 0.0f, 1.0f);
    return a;
  };
  const glm::vec3 clear(0.2f, 0.3f, 0.25f);
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec3 c = clear;
      for (const Box& b : boxes)
        c = glm::mix(c, glm::vec3(b.color), b.color.a * alphaAt(b, {x + 0.5f, y + 0.5f}));
      glm::ivec3 got = at(px, w, x, y);
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[k] - int(std::lround(c[k] * 255.0f))));
    }
  EXPECT_LE(worst, 3) << "a box's pixels differ from its distance field";
  double opaqueArea = 4.0 * 45.0 * 30.0;
  double allArea = 0;
  for (const Box& b : boxes) allArea += 4.0 * (b.half.x + 1) * (b.half.y + 1);
  EXPECT_LT(batch.lastBlendedArea(), allArea - 0.6 * opaqueArea) << "the opaque box's inside was blended";
}

// The loading indicator's cross turns: an Image follows its object's rotation
// about z (a positive turn reads counter-clockwise), about its own centre.
TEST_F(UiRenderTest, AnImageTurnsWithItsObjectAboutZ) {
  const int w = 128, h = 72;  // 0.1 of the reference size
  GameObject& canvas = makeCanvas("Spin");
  Image& bar = makePanel(canvas, "Bar", UiLayout::centered({0, 0}, {500, 60}), glm::vec4(1, 1, 1, 1), 0);
  const glm::vec3 white(255.0f);
  auto isBar = [&](const std::vector<uint8_t>& px, int x, int y) {
    return glm::length(glm::vec3(at(px, w, x, y)) - white) < 40.0f;
  };
  auto flat = render(w, h, "ui_turn_flat.png");
  EXPECT_TRUE(isBar(flat, 64 + 20, 36));
  EXPECT_FALSE(isBar(flat, 64, 36 - 20));
  bar.gameObject().transform().rotate({0, 0, 90}, Space::World);
  auto upright = render(w, h, "ui_turn_90.png");
  EXPECT_TRUE(isBar(upright, 64, 36 - 20)) << "a quarter turn stands the bar up";
  EXPECT_FALSE(isBar(upright, 64 + 20, 36));
  bar.gameObject().transform().rotate({0, 0, -135}, Space::World);
  auto slanted = render(w, h, "ui_turn_minus45.png");
  // -45 degrees: clockwise, so the bar runs from top left to bottom right (y down).
  EXPECT_TRUE(isBar(slanted, 64 + 14, 36 + 14));
  EXPECT_FALSE(isBar(slanted, 64 + 14, 36 - 14));
}

// A text view draws only the whole lines inside its rect, moved up by its scroll.
TEST_F(UiRenderTest, ATextViewClipsWholeLinesAndScrolls) {
  const int w = 640, h = 360;  // half the reference size
  GameObject& canvas = makeCanvas("View");
  Text& t = makeLabel(canvas, "Page", UiLayout::corner({0, 1}, {40, 40}, {600, 200}),
                      "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten", 40.0f, glm::vec4(1.0f),
                      HAlign::Left);
  t.vertical = VAlign::Top;
  const glm::vec3 bg(0.2f * 255, 0.3f * 255, 0.25f * 255);
  // Bright pixels in window rows [y0, y1).
  auto inkIn = [&](const std::vector<uint8_t>& px, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x)
        if (glm::length(glm::vec3(at(px, w, x, y)) - bg) > 120.0f) ++n;
    return n;
  };
  // The rect spans window rows 20..120 (reference 40..240 at scale 0.5).
  auto spill = render(w, h, "ui_textview_spill.png");
  EXPECT_GT(inkIn(spill, 125, h), 0) << "without clipping the lines run on below";
  t.clipToRect = true;
  auto clipped = render(w, h, "ui_textview_clipped.png");
  EXPECT_EQ(inkIn(clipped, 121, h), 0);
  EXPECT_GT(inkIn(clipped, 20, 40), 0) << "the first line is there";
  t.scrollOffset = 100.0f;  // two lines of 40 px type and more
  auto scrolled = render(w, h, "ui_textview_scrolled.png");
  EXPECT_EQ(inkIn(scrolled, 121, h), 0);
  EXPECT_EQ(inkIn(scrolled, 0, 19), 0) << "lines scrolled out of the top are not drawn";
  EXPECT_GT(inkIn(scrolled, 20, 120), 0);
  EXPECT_GE(Ui::textHeight(t), 380.0f) << "ten lines of 40 px type";
}

}  // namespace
}  // namespace bl::test
