/*
 * Locates the data folder by trying places in a fixed order and returning the first that fits,
 * then resolves file names against it. Nothing is cached, so each lookup repeats the search.
 */
#include "scenes/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// A folder that is missing or unreadable gives an empty listing, hence false. Subfolders are not
// searched, and the extension must be lower case.
bool isDataFolder(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) return true;
  return false;
}

// This link exists on Linux; where it can't be read, the search goes on without the executable's
// folder.
std::optional<fs::path> executableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

std::optional<std::string> findDataFolder() {
  if (const char* env = std::getenv("BRISKLANE_DATA"); env && *env) {
    std::error_code ec;
    if (fs::is_directory(env, ec)) return fs::path(env).lexically_normal().string();
    // An explicit override that is wrong is a setup fault worth saying aloud;
    // silently falling back would load a different ground than asked for.
    logError("BRISKLANE_DATA='", env, "' is not a folder");
    return std::nullopt;
  }
  if (auto dir = executableFolder()) {
    fs::path p = *dir;
    for (int up = 0; up <= 3 && !p.empty(); ++up, p = p.parent_path()) {
      if (isDataFolder(p / "data")) return (p / "data").lexically_normal().string();
      // Installed: <prefix>/bin/brisklane reads <prefix>/share/brisklane/data.
      fs::path installed = p / "share" / "brisklane" / "data";
      if (isDataFolder(installed)) return installed.lexically_normal().string();
      // The root is its own parent, so without this the loop would test it again.
      if (p == p.parent_path()) break;
    }
  }
#ifdef BL_SOURCE_DIR
  if (isDataFolder(fs::path(BL_SOURCE_DIR) / "data")) return (fs::path(BL_SOURCE_DIR) / "data").string();
#endif
  std::error_code ec;
  // Unlike the places before it, the working directory's folder is accepted without any *.json
  // file in it.
  if (fs::is_directory("data", ec)) return fs::absolute("data", ec).lexically_normal().string();
  logError("no data folder found (set BRISKLANE_DATA)");
  return std::nullopt;
}

std::optional<std::string> dataFilePath(const std::string& file) {
  auto dir = findDataFolder();
  if (!dir) return std::nullopt;
  fs::path rel(file);
  // Only a whole first component is dropped: "data/x.json" becomes "x.json", while "data2/x.json"
  // stays as it is. The file itself is not checked for existence.
  if (!rel.empty() && rel.begin()->string() == "data") rel = rel.lexically_relative("data");
  return (fs::path(*dir) / rel).string();
}

}  // namespace bl
