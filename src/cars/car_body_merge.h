#pragma once
/// Draw-call thrift for a dressed car: once the attachments are chosen, the
/// body's parts never move apart, so the live renderers under the visual body
/// that share a material and shadow flag are folded into one mesh on the first
/// of them, and the rest are switched off (their objects stay, so the child
/// indices of cars/car_layout.h and every collider are untouched). The wheels
/// turn and steer on their own and are left as they are.
#include "platform/core/object.h"

namespace bl {

/// Merges the rigid visual parts of the visual body `visual`; returns the
/// number of renderers switched off. Calling it again changes nothing.
int mergeCarBodyMeshes(GameObject& visual);

}  // namespace bl
