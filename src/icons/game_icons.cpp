// The game's icons, drawn from a few shapes in a unit box (x and y from -1 to 1,
// y down).
#include "icons/game_icons.h"

#include "icons/garage_icons.h"

#include "platform/ui/icons.h"

namespace bl::icons {

namespace {

// Strokes are given as multiples of this, from 0.6 to 1.4, so changing it rescales the line work
// of these icons together.
constexpr float w = 0.16f;  // stroke width in units

// Shared by soundOn and soundOff. The two triangles share a diagonal and together form the
// four-sided cone; nothing reaches past x = 0.05, which leaves the right side free for waves or a
// cross.
void speaker(const IconPen& p) {
  p.box(-0.6f, 0.0f, 0.18f, 0.26f, 0.05f);
  p.tri(-0.5f, -0.26f, 0.05f, -0.7f, 0.05f, 0.7f);
  p.tri(-0.5f, -0.26f, 0.05f, 0.7f, -0.5f, 0.26f);
}

// Boxes take a centre and half sizes, so the left bar spans x -0.51 to -0.19 and the right one
// mirrors it.
void pause(const IconPen& p) {
  p.box(-0.35f, 0.0f, 0.16f, 0.7f, 0.08f);
  p.box(0.35f, 0.0f, 0.16f, 0.7f, 0.08f);
}

void play(const IconPen& p) { p.tri(-0.5f, -0.75f, 0.75f, 0.0f, -0.5f, 0.75f); }

// Both strokes end at the tip (-0.35, 0). The other three arrows are this shape mirrored or with x
// and y swapped, so a change here has to be repeated in them to keep the set alike.
void arrowLeft(const IconPen& p) {
  p.line(0.3f, -0.65f, -0.35f, 0.0f, w * 1.4f);
  p.line(-0.35f, 0.0f, 0.3f, 0.65f, w * 1.4f);
}

void arrowRight(const IconPen& p) {
  p.line(-0.3f, -0.65f, 0.35f, 0.0f, w * 1.4f);
  p.line(0.35f, 0.0f, -0.3f, 0.65f, w * 1.4f);
}

void arrowUp(const IconPen& p) {
  p.line(-0.65f, 0.3f, 0.0f, -0.35f, w * 1.4f);
  p.line(0.0f, -0.35f, 0.65f, 0.3f, w * 1.4f);
}

void arrowDown(const IconPen& p) {
  p.line(-0.65f, -0.3f, 0.0f, 0.35f, w * 1.4f);
  p.line(0.0f, 0.35f, 0.65f, -0.3f, w * 1.4f);
}

void back(const IconPen& p) {
  p.line(-0.65f, 0.0f, 0.7f, 0.0f, w);
  p.line(-0.65f, 0.0f, -0.15f, -0.5f, w);
  p.line(-0.65f, 0.0f, -0.15f, 0.5f, w);
}

// The body's top edge is at 0.12 - 0.55 = -0.43 and the bump above reaches down to -0.38, so they
// overlap without a gap. The lens discs share the body's centre.
void camera(const IconPen& p) {
  p.box(0.0f, 0.12f, 0.85f, 0.55f, 0.15f, w * 0.8f);
  p.box(-0.3f, -0.5f, 0.25f, 0.12f, 0.05f);
  p.disc(0.0f, 0.12f, 0.3f, w * 0.8f);
  p.disc(0.0f, 0.12f, 0.1f);
}

void brake(const IconPen& p) {
  p.disc(0.0f, 0.0f, 0.85f, w * 0.8f);
  p.disc(0.0f, 0.0f, 0.55f, w * 0.6f);
  p.line(0.0f, -0.3f, 0.0f, 0.05f, w * 0.8f);
  p.disc(0.0f, 0.27f, 0.08f);
}

// The four ticks run from 0.95 in to 0.35, crossing the ring at 0.6 and stopping short of the
// centre dot.
void fire(const IconPen& p) {
  p.disc(0.0f, 0.0f, 0.6f, w * 0.75f);
  p.line(0.0f, -0.95f, 0.0f, -0.35f, w * 0.75f);
  p.line(0.0f, 0.35f, 0.0f, 0.95f, w * 0.75f);
  p.line(-0.95f, 0.0f, -0.35f, 0.0f, w * 0.75f);
  p.line(0.35f, 0.0f, 0.95f, 0.0f, w * 0.75f);
  p.disc(0.0f, 0.0f, 0.12f);
}

// The second triangle is the first turned half a circle about the centre, with the signs of x and
// y flipped. They overlap between y -0.12 and 0.12, which joins the bolt.
void nitro(const IconPen& p) {  // a lightning bolt
  p.tri(0.25f, -0.95f, -0.5f, 0.12f, 0.08f, 0.12f);
  p.tri(-0.08f, -0.12f, 0.5f, -0.12f, -0.25f, 0.95f);
}

// The shackle reaches down to y 0.2 and the body starts at -0.1, so the body, drawn second, covers
// the shackle's lower end.
void lock(const IconPen& p) {
  p.box(0.0f, -0.3f, 0.38f, 0.5f, 0.38f, w);
  p.box(0.0f, 0.35f, 0.62f, 0.45f, 0.1f);
}

// Each wave is two strokes that meet at y = 0, bulging away from the speaker.
void soundOn(const IconPen& p) {
  speaker(p);
  p.line(0.3f, -0.3f, 0.42f, 0.0f, w * 0.7f);
  p.line(0.42f, 0.0f, 0.3f, 0.3f, w * 0.7f);
  p.line(0.55f, -0.6f, 0.78f, 0.0f, w * 0.7f);
  p.line(0.78f, 0.0f, 0.55f, 0.6f, w * 0.7f);
}

void soundOff(const IconPen& p) {
  speaker(p);
  p.line(0.35f, -0.3f, 0.85f, 0.3f, w * 0.8f);
  p.line(0.35f, 0.3f, 0.85f, -0.3f, w * 0.8f);
}

// The stems stand just inside the right edge of each note head (-0.2 against -0.18, 0.65 against
// 0.67), so head and stem join.
void music(const IconPen& p) {
  p.disc(-0.4f, 0.55f, 0.22f);
  p.disc(0.45f, 0.4f, 0.22f);
  p.line(-0.2f, 0.55f, -0.2f, -0.55f, w * 0.7f);
  p.line(0.65f, 0.4f, 0.65f, -0.7f, w * 0.7f);
  p.line(-0.2f, -0.55f, 0.65f, -0.7f, w * 1.4f);
}

void mail(const IconPen& p) {
  p.box(0.0f, 0.0f, 0.85f, 0.58f, 0.08f, w * 0.7f);
  p.line(-0.75f, -0.45f, 0.0f, 0.12f, w * 0.7f);
  p.line(0.0f, 0.12f, 0.75f, -0.45f, w * 0.7f);
}

// The roof's base and the top of the walls both lie at y -0.05 (0.42 - 0.47); move one and the
// other has to follow.
void home(const IconPen& p) {
  p.tri(-0.9f, -0.05f, 0.0f, -0.88f, 0.9f, -0.05f);
  p.box(0.0f, 0.42f, 0.58f, 0.47f, 0.04f);
}

// The rim and the mark use the pen's colour at 70% brightness with the same alpha; in the
// unchanged colour they would vanish into the filled disc.
void coin(const IconPen& p) {
  p.disc(0.0f, 0.0f, 0.85f);
  IconPen rim = p.withColor(glm::vec4(glm::vec3(p.color) * 0.7f, p.color.a));
  rim.disc(0.0f, 0.0f, 0.6f, w * 0.6f);
  rim.line(0.0f, -0.3f, 0.0f, 0.3f, w * 0.8f);
}

}  // namespace

// A drawer can be used by name only once it is paired with one in this table, so a new icon needs
// a row here as well as its function. The garage's own icons are registered by the same call.
void registerGameIcons() {
  const struct {
    const char* name;
    IconDrawer draw;
  } kIcons[] = {{Pause, pause}, {Camera, camera},       {Brake, brake},
                {Back, back},   {Fire, fire},           {Nitro, nitro},
                {Play, play},   {ArrowLeft, arrowLeft}, {ArrowRight, arrowRight},
                {Lock, lock},   {SoundOn, soundOn},     {SoundOff, soundOff},
                {Music, music}, {Mail, mail},           {Home, home},
                {Coin, coin},   {ArrowUp, arrowUp},     {ArrowDown, arrowDown}};
  for (const auto& icon : kIcons) registerIcon(icon.name, icon.draw);
  registerGarageIcons();
}

}  // namespace bl::icons
