// Attachment icons in the unit box (x and y from -1 to 1, y down).
#include "icons/garage_icons.h"

#include <cmath>

#include "platform/core/math_constants.h"
#include "platform/ui/icons.h"

namespace bl::icons {

namespace {

constexpr float kStroke = 0.14f;  // stroke width in units

void lamp(const IconPen& p) {  // a lamp throwing its beam to the right
  p.disc(-0.35f, 0.0f, 0.42f);
  p.box(-0.72f, 0.0f, 0.12f, 0.3f, 0.04f);
  for (float y : {-0.5f, 0.0f, 0.5f}) p.line(0.2f, y * 0.8f, 0.85f, y * 1.3f, kStroke);
}

void tire(const IconPen& p) {  // tire, rim and five spokes
  p.disc(0.0f, 0.0f, 0.88f, 0.26f);
  p.disc(0.0f, 0.0f, 0.16f);
  for (int i = 0; i < 5; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / 5.0f - kHalfPi;
    p.line(0.0f, 0.0f, 0.6f * std::cos(a), 0.6f * std::sin(a), kStroke * 0.8f);
  }
}

void bullbar(const IconPen& p) {  // two uprights, two rails, a hoop between
  p.line(-0.6f, -0.55f, -0.6f, 0.8f, kStroke * 1.2f);
  p.line(0.6f, -0.55f, 0.6f, 0.8f, kStroke * 1.2f);
  p.line(-0.9f, 0.05f, 0.9f, 0.05f, kStroke * 1.2f);
  p.line(-0.9f, 0.5f, 0.9f, 0.5f, kStroke * 1.2f);
  p.line(-0.6f, -0.55f, 0.6f, -0.55f, kStroke * 1.2f);
}

void wing(const IconPen& p) {  // a rear wing on two struts
  p.box(0.0f, -0.35f, 0.9f, 0.14f, 0.08f);
  p.tri(-0.9f, -0.49f, -0.9f, -0.7f, -0.65f, -0.49f);
  p.tri(0.9f, -0.49f, 0.9f, -0.7f, 0.65f, -0.49f);
  p.line(-0.4f, -0.25f, -0.4f, 0.6f, kStroke);
  p.line(0.4f, -0.25f, 0.4f, 0.6f, kStroke);
  p.box(0.0f, 0.7f, 0.7f, 0.08f, 0.04f);
}

void off(const IconPen& p) {  // a ring with a slash: nothing fitted
  p.disc(0.0f, 0.0f, 0.75f, kStroke);
  p.line(-0.52f, 0.52f, 0.52f, -0.52f, kStroke);
}

}  // namespace

void registerGarageIcons() {
  registerIcon(Lamp, lamp);
  registerIcon(Tire, tire);
  registerIcon(Bullbar, bullbar);
  registerIcon(Wing, wing);
  registerIcon(Off, off);
}

}  // namespace bl::icons
