#pragma once
/// How a test starts a game executable. A cross build's tests run under an
/// emulator (qemu-user for arm64: the kernel here cannot start such a program
/// by itself), and so must every game run they start, or it fails with "Exec
/// format error". BL_TEST_EMULATOR is that emulator's path, "" in a native build.
#include <string>
#include <vector>

namespace bl::test {

inline bool underEmulator() { return BL_TEST_EMULATOR[0] != '\0'; }

/// This build's game executable.
inline std::string gameExecutable() { return std::string(BL_TEST_BINARY_DIR) + "/brisklane"; }

/// The words that start `exe` (for exec*): the emulator first when there is one.
inline std::vector<std::string> startWords(const std::string& exe = gameExecutable()) {
  if (underEmulator()) return {BL_TEST_EMULATOR, exe};
  return {exe};
}

/// The start of a shell command line that runs `exe` (test-made paths only,
/// each single-quoted).
inline std::string startCommand(const std::string& exe = gameExecutable()) {
  std::string line;
  for (const auto& word : startWords(exe)) line += (line.empty() ? "'" : " '") + word + "'";
  return line;
}

}  // namespace bl::test
