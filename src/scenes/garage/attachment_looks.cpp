/*
 * Turns an attachment type and its stored value into the name, colour and icon that its image
 * shows. The value is first shifted for the types that keep 0 for "none", then used as an index
 * into that type's table behind a range check. Unknown types and values past a table's end fall
 * back to kNone.
 */
#include "scenes/garage/attachment_looks.h"

#include <iterator>

#include "icons/garage_icons.h"

namespace bl::garage_looks {

namespace {

const Look kNone{"None", {0.6f, 0.64f, 0.72f, 1.0f}};

const Look kLights[] = {
    {"Roof spots", {1.0f, 0.7f, 0.2f, 1.0f}},  {"Big spots", {0.95f, 0.95f, 0.85f, 1.0f}},
    {"Police bar", {0.35f, 0.5f, 1.0f, 1.0f}}, {"Fog lights", {1.0f, 0.95f, 0.6f, 1.0f}},
    {"LED strip", {0.7f, 0.9f, 1.0f, 1.0f}},   {"Underglow", {0.3f, 1.0f, 0.45f, 1.0f}},
    {"Beacon", {1.0f, 0.55f, 0.1f, 1.0f}},     {"Hood spots", {1.0f, 0.98f, 0.8f, 1.0f}},
};
const Look kTires[] = {
    {"Street", {0.82f, 0.84f, 0.88f, 1.0f}},    {"Mud", {0.55f, 0.45f, 0.35f, 1.0f}},
    {"Whitewall", {0.97f, 0.97f, 0.97f, 1.0f}}, {"Sport", {0.95f, 0.2f, 0.18f, 1.0f}},
    {"Gold star", {1.0f, 0.78f, 0.2f, 1.0f}},   {"Blue dish", {0.25f, 0.45f, 1.0f, 1.0f}},
};
const Look kBullbars[] = {
    {"Tube bar", {0.8f, 0.82f, 0.86f, 1.0f}}, {"Push bar", {0.45f, 0.47f, 0.52f, 1.0f}},
    {"Plough", {1.0f, 0.75f, 0.15f, 1.0f}},   {"Roo bar", {0.85f, 0.87f, 0.9f, 1.0f}},
    {"Ram beam", {0.9f, 0.3f, 0.25f, 1.0f}},
};
const Look kExtra[] = {{"No wing", {0.6f, 0.64f, 0.72f, 1.0f}}, {"Rear wing", {1.0f, 0.8f, 0.25f, 1.0f}}};

// N is deduced from the table, so a new entry widens the accepted range by itself; a negative
// index gives kNone too.
template <size_t N>
Look pick(const Look (&table)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? table[index] : kNone;
}

}  // namespace

// Lights and bullbars count from 1, so look(0, 3) reads kLights[2], "Police bar", while look(2, 6)
// asks for index 5 of five bars and gets kNone.
Look look(int type, int value) {
  switch (type) {
    case 0: return value == 0 ? kNone : pick(kLights, value - 1);
    case 1: return pick(kTires, value);
    case 2: return value == 0 ? kNone : pick(kBullbars, value - 1);
    case 3: return pick(kExtra, value);
    default: return kNone;
  }
}

const char* icon(int type) {
  switch (type) {
    case 0: return icons::Lamp;
    case 1: return icons::Tire;
    case 2: return icons::Bullbar;
    // Type 3 has no case of its own and shares the wing with unknown types.
    default: return icons::Wing;
  }
}

}  // namespace bl::garage_looks
