// Drawn in the icon pen's unit box (x and y from -1 to 1, y down).
#include "ads/house_ad_icons.h"

#include "platform/ui/icons.h"

namespace bl {

namespace {

// A low coupe side on, on a garage turntable.
void car(const IconPen& p) {
  IconPen dark = p.withColor({p.color.r * 0.35f, p.color.g * 0.35f, p.color.b * 0.35f, p.color.a});
  p.box(0.0f, 0.72f, 0.95f, 0.07f, 0.05f);           // turntable
  p.box(0.0f, 0.22f, 0.9f, 0.22f, 0.12f);            // body
  p.tri(-0.45f, 0.02f, -0.2f, -0.32f, 0.3f, 0.02f);  // windscreen side
  p.box(0.16f, -0.16f, 0.32f, 0.17f, 0.08f);         // cabin
  p.tri(0.46f, -0.32f, 0.72f, 0.02f, 0.46f, 0.02f);  // rear window
  dark.box(0.12f, -0.12f, 0.24f, 0.1f, 0.04f);       // side window
  dark.disc(-0.5f, 0.45f, 0.22f);                    // wheels
  dark.disc(0.52f, 0.45f, 0.22f);
  p.disc(-0.5f, 0.45f, 0.09f);
  p.disc(0.52f, 0.45f, 0.09f);
}

// Snowy hills under a sun, a road winding into them.
void ground(const IconPen& p) {
  IconPen dark = p.withColor({p.color.r * 0.5f, p.color.g * 0.5f, p.color.b * 0.5f, p.color.a});
  p.disc(0.55f, -0.55f, 0.22f);                           // sun
  dark.tri(-0.95f, 0.6f, -0.35f, -0.45f, 0.25f, 0.6f);    // far peak
  p.tri(-0.35f, 0.6f, 0.3f, -0.2f, 0.95f, 0.6f);          // near peak
  p.tri(-0.52f, -0.15f, -0.35f, -0.45f, -0.18f, -0.15f);  // snow cap
  p.box(0.0f, 0.72f, 0.95f, 0.12f, 0.04f);                // road
  dark.box(-0.5f, 0.72f, 0.12f, 0.03f, 0.01f);            // lane marks
  dark.box(0.0f, 0.72f, 0.12f, 0.03f, 0.01f);
  dark.box(0.5f, 0.72f, 0.12f, 0.03f, 0.01f);
}

// A cup on a plinth.
void trophy(const IconPen& p) {
  p.tri(-0.55f, -0.7f, 0.55f, -0.7f, 0.0f, 0.15f);
  p.box(0.0f, -0.55f, 0.55f, 0.2f, 0.1f);
  p.disc(-0.55f, -0.4f, 0.22f, 0.08f);  // handles
  p.disc(0.55f, -0.4f, 0.22f, 0.08f);
  p.box(0.0f, 0.28f, 0.08f, 0.2f, 0.02f);   // stem
  p.box(0.0f, 0.62f, 0.42f, 0.14f, 0.05f);  // plinth
  p.box(0.0f, 0.82f, 0.58f, 0.08f, 0.04f);
}

}  // namespace

void registerHouseAdIcons() {
  registerIcon(kAdIconCar, car);
  registerIcon(kAdIconGround, ground);
  registerIcon(kAdIconTrophy, trophy);
}

}  // namespace bl
