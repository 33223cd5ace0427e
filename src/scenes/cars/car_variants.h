#pragma once
/// Meshes of the dressing variants: six tire sets, eight lights, five bullbars
/// and the extra part (a rear wing). Lights come in two meshes: the housing
/// (lit) and the lamps (drawn unlit, so they glow).
#include <memory>

#include "platform/render/mesh.h"
#include "scenes/cars/car_shape.h"

namespace bl {

/// One tire variant (0..5) in the wheel's own frame (axle along x); `outward`
/// is +1 for right-hand wheels, -1 for left, and puts the rim on the outer face.
std::shared_ptr<Mesh> buildTireVariant(int variant, float radius, float width, float outward);
/// The same tire as seen from afar and in the shadow map: a plain tire of the
/// same outline with its wheel face as flat discs of the rim's colours, about a
/// fifth of the triangles.
std::shared_ptr<Mesh> buildFarTireVariant(int variant, float radius, float width, float outward);

/// A light variant (0..7): housing and lamps, in the car body's frame.
struct LightMeshes {
  std::shared_ptr<Mesh> housing;
  std::shared_ptr<Mesh> lamps;
};
LightMeshes buildLightVariant(int variant, const CarShape& shape);

/// A bullbar variant (0..4) on the car's nose, in the car body's frame.
std::shared_ptr<Mesh> buildBullbarVariant(int variant, const CarShape& shape);

/// The extra part: a rear wing over the tail, in the car body's frame.
std::shared_ptr<Mesh> buildExtraPart(const CarShape& shape);

}  // namespace bl
