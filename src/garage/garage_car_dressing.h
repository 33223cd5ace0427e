#pragma once
/// The layout of a garage show car and how it is dressed. Children by index,
/// each group holding its variants in order:
///   0 lights group (8)   1 bullbars group (5)   2 the extra part
///   3 tires group (6 sets, each the four wheels)   4 the body
/// The root is named after the car's ownership key ("Buggy_v1", ...).
#include "cars/car_dressing.h"
#include "platform/core/object.h"

namespace bl {

namespace garagelayout {
inline constexpr int kLights = 0;
inline constexpr int kBullbars = 1;
inline constexpr int kExtra = 2;
inline constexpr int kTires = 3;
inline constexpr int kBody = 4;
}  // namespace garagelayout

/// Shows the variants of `d` on a garage car and hides the rest, in the stored
/// scale (light 0 none / k for variant k-1, tire k, bullbar 0 none / k,
/// others 1 fitted). Out-of-range values show none; missing groups are skipped.
void dressGarageCar(GameObject& car, const CarDressing& d);

}  // namespace bl
