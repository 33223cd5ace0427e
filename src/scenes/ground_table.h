#pragma once
// The grounds of the game: which data file each ground scene builds. A new
// ground is a data file in data/ and one line here (and its build index in
// frontend/scene_index.h).
#include "frontend/scene_index.h"

namespace bl {

struct GroundEntry {
  int buildIndex;    ///< scene::Winter .. scene::Summer
  const char* file;  ///< in the data folder
};

inline constexpr GroundEntry kGrounds[] = {
    {scene::Winter, "winter.json"},
    {scene::Autumn, "autumn.json"},
    {scene::Spring, "spring.json"},
    {scene::Summer, "summer.json"},
};

}  // namespace bl
