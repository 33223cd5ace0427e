#include "icons.h"

#include "ui_batcher.h"

namespace bl {

namespace {

// Icons are designed in a unit box: x and y from -1 to 1, y down.
struct Pen {
  UiBatcher& batch;
  glm::vec2 center;
  float half;  // px per unit
  glm::vec4 color;

  glm::vec2 at(float x, float y) const { return center + glm::vec2(x, y) * half; }
  void line(float x0, float y0, float x1, float y1, float width) const {
    batch.line(at(x0, y0), at(x1, y1), width * half, color);
  }
  void box(float cx, float cy, float hw, float hh, float radius, float border = 0.0f) const {
    batch.roundedRect(at(cx, cy), glm::vec2(hw, hh) * half, radius * half, color, border * half);
  }
  void disc(float cx, float cy, float r, float border = 0.0f) const {
    batch.circle(at(cx, cy), r * half, color, border * half);
  }
  void tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
    batch.triangle(at(x0, y0), at(x1, y1), at(x2, y2), color);
  }
};

void speaker(const Pen& p) {
  p.box(-0.6f, 0.0f, 0.18f, 0.26f, 0.05f);
  p.tri(-0.5f, -0.26f, 0.05f, -0.7f, 0.05f, 0.7f);
  p.tri(-0.5f, -0.26f, 0.05f, 0.7f, -0.5f, 0.26f);
}

}  // namespace

void drawIcon(UiBatcher& batch, Icon icon, glm::vec2 center, float size, glm::vec4 color) {
  Pen p{batch, center, size * 0.5f, color};
  const float w = 0.16f;  // stroke width in units
  switch (icon) {
    case Icon::none: return;
    case Icon::pause:
      p.box(-0.35f, 0.0f, 0.16f, 0.7f, 0.08f);
      p.box(0.35f, 0.0f, 0.16f, 0.7f, 0.08f);
      return;
    case Icon::play: p.tri(-0.5f, -0.75f, 0.75f, 0.0f, -0.5f, 0.75f); return;
    case Icon::arrowLeft:
      p.line(0.3f, -0.65f, -0.35f, 0.0f, w * 1.4f);
      p.line(-0.35f, 0.0f, 0.3f, 0.65f, w * 1.4f);
      return;
    case Icon::arrowRight:
      p.line(-0.3f, -0.65f, 0.35f, 0.0f, w * 1.4f);
      p.line(0.35f, 0.0f, -0.3f, 0.65f, w * 1.4f);
      return;
    case Icon::back:
      p.line(-0.65f, 0.0f, 0.7f, 0.0f, w);
      p.line(-0.65f, 0.0f, -0.15f, -0.5f, w);
      p.line(-0.65f, 0.0f, -0.15f, 0.5f, w);
      return;
    case Icon::camera:
      p.box(0.0f, 0.12f, 0.85f, 0.55f, 0.15f, w * 0.8f);
      p.box(-0.3f, -0.5f, 0.25f, 0.12f, 0.05f);
      p.disc(0.0f, 0.12f, 0.3f, w * 0.8f);
      p.disc(0.0f, 0.12f, 0.1f);
      return;
    case Icon::brake:
      p.disc(0.0f, 0.0f, 0.85f, w * 0.8f);
      p.disc(0.0f, 0.0f, 0.55f, w * 0.6f);
      p.line(0.0f, -0.3f, 0.0f, 0.05f, w * 0.8f);
      p.disc(0.0f, 0.27f, 0.08f);
      return;
    case Icon::fire:
      p.disc(0.0f, 0.0f, 0.6f, w * 0.75f);
      p.line(0.0f, -0.95f, 0.0f, -0.35f, w * 0.75f);
      p.line(0.0f, 0.35f, 0.0f, 0.95f, w * 0.75f);
      p.line(-0.95f, 0.0f, -0.35f, 0.0f, w * 0.75f);
      p.line(0.35f, 0.0f, 0.95f, 0.0f, w * 0.75f);
      p.disc(0.0f, 0.0f, 0.12f);
      return;
    case Icon::nitro:  // a lightning bolt
      p.tri(0.25f, -0.95f, -0.5f, 0.12f, 0.08f, 0.12f);
      p.tri(-0.08f, -0.12f, 0.5f, -0.12f, -0.25f, 0.95f);
      return;
    case Icon::check:
      p.line(-0.6f, 0.0f, -0.15f, 0.45f, w * 1.3f);
      p.line(-0.15f, 0.45f, 0.65f, -0.5f, w * 1.3f);
      return;
    case Icon::lock:
      p.box(0.0f, -0.3f, 0.38f, 0.5f, 0.38f, w);
      p.box(0.0f, 0.35f, 0.62f, 0.45f, 0.1f);
      return;
    case Icon::soundOn:
      speaker(p);
      p.line(0.3f, -0.3f, 0.42f, 0.0f, w * 0.7f);
      p.line(0.42f, 0.0f, 0.3f, 0.3f, w * 0.7f);
      p.line(0.55f, -0.6f, 0.78f, 0.0f, w * 0.7f);
      p.line(0.78f, 0.0f, 0.55f, 0.6f, w * 0.7f);
      return;
    case Icon::soundOff:
      speaker(p);
      p.line(0.35f, -0.3f, 0.85f, 0.3f, w * 0.8f);
      p.line(0.35f, 0.3f, 0.85f, -0.3f, w * 0.8f);
      return;
    case Icon::music:
      p.disc(-0.4f, 0.55f, 0.22f);
      p.disc(0.45f, 0.4f, 0.22f);
      p.line(-0.2f, 0.55f, -0.2f, -0.55f, w * 0.7f);
      p.line(0.65f, 0.4f, 0.65f, -0.7f, w * 0.7f);
      p.line(-0.2f, -0.55f, 0.65f, -0.7f, w * 1.4f);
      return;
    case Icon::mail:
      p.box(0.0f, 0.0f, 0.85f, 0.58f, 0.08f, w * 0.7f);
      p.line(-0.75f, -0.45f, 0.0f, 0.12f, w * 0.7f);
      p.line(0.0f, 0.12f, 0.75f, -0.45f, w * 0.7f);
      return;
    case Icon::home:
      p.tri(-0.9f, -0.05f, 0.0f, -0.88f, 0.9f, -0.05f);
      p.box(0.0f, 0.42f, 0.58f, 0.47f, 0.04f);
      return;
    case Icon::coin: {
      p.disc(0.0f, 0.0f, 0.85f);
      Pen rim = p;
      rim.color = glm::vec4(glm::vec3(color) * 0.7f, color.a);
      rim.disc(0.0f, 0.0f, 0.6f, w * 0.6f);
      rim.line(0.0f, -0.3f, 0.0f, 0.3f, w * 0.8f);
      return;
    }
  }
}

}  // namespace bl
