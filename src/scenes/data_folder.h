#pragma once
/// Finding the game's data folder (ground layouts and other files the scene
/// builders read).
#include <optional>
#include <string>

namespace bl {

/// The data folder: $BRISKLANE_DATA when set (it must exist), else the first
/// "data" or "share/brisklane/data" folder holding a ground file (*.json) beside
/// the executable or up to three levels above it (a build tree, an install
/// prefix), else "./data". Empty when none of them exists.
std::optional<std::string> findDataFolder();

/// `file` inside the data folder ("data/x.json" and "x.json" both name
/// <folder>/x.json); empty when there is no data folder.
std::optional<std::string> dataFilePath(const std::string& file);

}  // namespace bl
