#pragma once
/// Dressing a car body with its tires, lights, bullbar and extra part, by the
/// layout every car template keeps (cars/car_layout.h). Kept variants are switched on, the rest are removed (at the end of the frame,
/// so the indices stay valid while the groups are walked).
#include "cars/car_layout.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

/// Selection values as stored: light 0 none / 1..8 variant v-1; tire 0..5;
/// bullbar 0 none / 1..5 variant v-1; others 1 fitted. Out of range shows none.
struct CarDressing {
  int light = 0;
  int tire = 0;
  int bullbar = 0;
  int others = 0;

  /// The light variant kept, -1 for none (0, or any value beyond the variants).
  int lightVariant() const { return light >= 1 && light <= carlayout::kLightVariants ? light - 1 : -1; }
  /// The bullbar variant kept, -1 for none.
  int bullbarVariant() const {
    return bullbar >= 1 && bullbar <= carlayout::kBullbarVariants ? bullbar - 1 : -1;
  }
};

/// The attachment choices as stored ("selected_light", ...), each bounded to
/// one past its range on either side: a stored extreme (a hand-edited file)
/// shows and steps as any other out-of-range value, and sums on it cannot overflow.
CarDressing storedDressing();

/// Applies `d` to a car body built from a template. Missing groups are skipped
/// with a log line; nothing is thrown.
void dressCarBody(GameObject& body, const CarDressing& d);

/// Timed sequence: 0.01 s later, with race sound off, switches off every audio
/// source on the body object itself (not its children).
Sequence checkDisableAudios(Ref<GameObject> body);

}  // namespace bl
