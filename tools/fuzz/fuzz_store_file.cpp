// Fuzz target: the store opening a file. Any bytes as the store's file open
// without a crash, read back every value, and leave a store that takes writes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace {
namespace fs = std::filesystem;

// On a memory file system where there is one: opening syncs, and a disk would
// make every input cost milliseconds.
struct WorkDir {
  fs::path path;
  WorkDir() {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("bl-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(path);
  }
  ~WorkDir() {  // every input closes the store itself
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& workDir() {
  static const WorkDir dir;
  return dir.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Log::setQuiet(true);  // every bad input is logged; millions of lines say nothing
  const fs::path& dir = workDir();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  {
    std::ofstream out(dir / "prefs.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bl::Prefs::open(dir.string(), 0.0);
  for (auto& [key, value] : bl::Prefs::all()) {
    bl::Prefs::getInt(key);
    bl::Prefs::getFloat(key);
  }
  bl::Prefs::getInt("totalScore");
  bl::Prefs::setInt("fuzzed", 1);
  if (bl::Prefs::getInt("fuzzed") != 1) std::abort();
  bl::Prefs::close();
  return 0;
}
