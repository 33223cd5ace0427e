#pragma once
// A real headless race of the game as a child process, for the harnesses: its
// stderr comes back through a pipe, and the "race scored" line (written once
// the result's batch is committed) says what the race earned.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace bl::harness {

struct RaceProcess {
  pid_t pid = -1;
  int stderrFd = -1;  ///< the race's stderr, read end
};

/// Starts `exe` headless with the autopilot on ground scene `scene`, on
/// `dataDir`, ending at the finish screen or, when `stayUntil` is set, staying
/// on it until that much game time has passed (a copy the player left open).
/// The child's stdout goes to /dev/null.
inline RaceProcess startRace(const std::string& exe, int scene, const std::string& seed,
                             const std::string& dataDir, int stayUntil = 0) {
  int errPipe[2];
  if (pipe(errPipe) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(errPipe[1], 2);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(errPipe[0]);
    std::string sceneText = std::to_string(scene);
    std::string seconds = std::to_string(stayUntil > 0 ? stayUntil : 900);
    const char* untilScene = stayUntil > 0 ? nullptr : "--until-scene";
    execl(exe.c_str(), exe.c_str(), "--headless", "--autopilot", "--scene", sceneText.c_str(), "--seconds",
          seconds.c_str(), "--seed", seed.c_str(), "--data-dir", dataDir.c_str(), untilScene, "11",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(errPipe[1]);
  if (pid < 0) {
    close(errPipe[0]);
    return {};
  }
  return {pid, errPipe[0]};
}

/// What a "race scored: ... level N, tournament prize P" log line says the
/// race added to the money: the level score and, after a tournament's fourth
/// race, its prize.
struct Scored {
  int64_t level = 0;
  int64_t prize = 0;
  int64_t earned() const { return level + prize; }
};
inline std::optional<Scored> scoredRace(const std::string& line) {
  const size_t scored = line.find("race scored:");
  const size_t level = line.find("level ", scored == std::string::npos ? 0 : scored);
  if (scored == std::string::npos || level == std::string::npos) return std::nullopt;
  Scored s;
  s.level = std::stoll(line.substr(level + 6));
  const size_t prize = line.find("tournament prize ", level);
  if (prize != std::string::npos) s.prize = std::stoll(line.substr(prize + 17));
  return s;
}

/// Moves the whole lines at the front of `buffer` to `line` one at a time.
inline bool nextLine(std::string& buffer, std::string& line) {
  size_t at = buffer.find('\n');
  if (at == std::string::npos) return false;
  line = buffer.substr(0, at);
  buffer.erase(0, at + 1);
  return true;
}

}  // namespace bl::harness
