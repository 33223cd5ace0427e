#pragma once
// The command line the race harnesses share:
//   NAME --exe PATH [COUNT_FLAG N] [--seed S] [--work DIR]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bl::harness {

struct HarnessArgs {
  std::string exe;
  int count = 0;  ///< kills, pairs: what COUNT_FLAG sets
  uint64_t seed = 1;
  std::string work;  ///< the data folder (default: one of this process's in the temp folder)
};

/// Reads the flags into `a` (whose count holds the default); false, with the
/// usage line on stderr, for an unknown flag, no --exe or a count below 1.
inline bool readHarnessArgs(int argc, char** argv, const char* name, const char* countFlag, HarnessArgs& a) {
  a.work = (std::filesystem::temp_directory_path() /
            ("bl-" + std::string(name) + "-" + std::to_string(getpid())))
               .string();
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    std::string f = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (f == "--exe")
      a.exe = next();
    else if (f == countFlag)
      a.count = std::atoi(next().c_str());
    else if (f == "--seed")
      a.seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (f == "--work")
      a.work = next();
    else
      ok = false;
  }
  if (ok && !a.exe.empty() && a.count > 0) return true;
  std::fprintf(stderr, "usage: %s --exe PATH [%s N] [--seed S] [--work DIR]\n", name, countFlag);
  return false;
}

}  // namespace bl::harness
