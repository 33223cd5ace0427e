#pragma once
/// Small shape helpers for the car meshes, on top of MeshBuilder: outward-facing
/// faces, side-profile extrusions (how the car silhouettes are drawn) and tubes
/// (roll cages, bullbars, roof bars).
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/mesh_builder.h"
#include "scenes/palette.h"

namespace bl::carmesh {

/// A convex planar polygon whose normal is turned to point away from `inside`.
void addFace(MeshBuilder& b, const std::vector<glm::vec3>& pts, glm::vec4 color, glm::vec3 inside);

/// A solid drawn from its side profile: `profile` holds (z, y) points of a convex
/// outline (metres, any winding), extruded across x. The half width runs linearly
/// from `halfWidthLow` at the profile's lowest y to `halfWidthHigh` at its highest,
/// so cabins can lean in. `x0` shifts the whole solid sideways.
void addProfileSolid(MeshBuilder& b, const std::vector<glm::vec2>& profile, float halfWidthLow,
                     float halfWidthHigh, glm::vec4 color, float x0 = 0.0f);

/// A square tube of side `thickness` from a to b (cage bars, bullbar rails).
void addTube(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float thickness, glm::vec4 color);

/// A round tube (cylinder of `segments` sides) from a to b.
void addRoundTube(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float radius, int segments, glm::vec4 color);

/// Mirrors every point added so far across x = 0 and adds the copy (left/right pairs).
void mirrorX(MeshBuilder& b);


}  // namespace bl::carmesh
