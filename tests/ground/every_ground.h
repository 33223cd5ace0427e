#pragma once
/// Runs a check on every ground file under data/, each with its road and land
/// built, the file's name in any failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/core/log.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/terrain.h"

namespace bl::test {

/// Calls `check` for each ground that loads; returns how many there were.
inline int forEveryGround(
    const std::function<void(const GroundData&, const RoadGeometry&, const Terrain&)>& check) {
  Log::setQuiet(true);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(BL_SOURCE_DIR) / "data")) {
    if (e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().filename().string());
    GroundDataResult r = loadGroundData(e.path().string());
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok()) continue;
    RoadGeometry road(r.data);
    Terrain terrain(r.data, road, {});
    check(r.data, road, terrain);
    ++files;
  }
  return files;
}

}  // namespace bl::test
