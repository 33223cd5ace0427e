#pragma once
/// Levels of detail of a ground's static scenery. Far trees, heaps and the
/// viaduct are drawn with fewer faces: each level is its own static renderer
/// with a distance band, and the batcher draws every batch cell in the level
/// its distance from the camera picks (one draw a cell whichever it is).
#include <array>

namespace bl {

enum class Detail { Near, Mid, Far };
constexpr int kDetailLevels = 3;

/// Camera distance to a batch cell (metres, ground plane) from which each
/// level is drawn. A cell is 120 m across, so its near version still covers
/// things up to about 280 m away; the mid level starts where a tree is some
/// 50 px tall at 1280x720, the far one where it is about 25.
constexpr std::array<float, kDetailLevels> kDetailFrom = {0.0f, 110.0f, 240.0f};

}  // namespace bl
