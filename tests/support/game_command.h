#pragma once
/// How a test starts a game executable. A cross build's tests run under an
/// emulator (qemu-user for arm64: the kernel here cannot start such a program
/// by itself), and so must every game run they start, or it fails with "Exec
/// format error". BL_TEST_EMULATOR is that emulator's path, "" in a native build.
#include <fcntl.h>
#include <unistd.h>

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

/// A game run in a child process whose stderr the test reads as it comes.
struct PipedGame {
  pid_t pid = -1;
  int stderrFd = -1;  ///< read end
};

/// Starts this build's game with `args`, stdout to /dev/null, stderr on a pipe
/// (pid -1 when it could not start).
inline PipedGame startGamePiped(const std::vector<std::string>& args) {
  int err[2];
  if (pipe(err) != 0) return {};
  std::vector<std::string> words = startWords();
  words.insert(words.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(err[0]);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(err[1]);
  if (pid < 0) {
    close(err[0]);
    return {};
  }
  return {pid, err[0]};
}

}  // namespace bl::test
