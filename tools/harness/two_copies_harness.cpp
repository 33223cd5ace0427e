// Two-copies harness: pairs of real headless races, run at the same time on
// one data folder, as a player with two windows of the game would. After each
// pair the store must hold every race's result: the money grew by exactly the
// two "race scored" levels, and nothing was moved aside.
//
//   two_copies_harness --exe build/brisklane [--pairs N] [--seed S] [--work DIR]
//
// The first copy of a pair races and then stays on the finish screen for a few
// seconds (left open, as a player would); the second starts at a random moment
// of the first's race (the first pair together) or later, while the first is
// still open, so the two overlap at every stage: start-up, the race, the save.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "shared/store_keys.h"
#include "harness_args.h"
#include "headless_race.h"
#include "platform/store/prefs.h"

namespace {

namespace fs = std::filesystem;
using namespace bl;

using Args = harness::HarnessArgs;  ///< count: the pairs

// Game seconds the first copy of a pair stays open: a race ends near 200 s, and
// the finish screen runs this out in about 5 s of wall time.
constexpr int kStayOnFinish = 120000;

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Copy {
  harness::RaceProcess race;
  std::string out;
  int64_t level = -1;  ///< what the race added to the money (its level, a tournament prize), -1 until seen
  bool notSaving = false;
  double started = 0, wall = 0;
  int status = 0;
  bool running = false;
};

class Harness {
 public:
  explicit Harness(Args a) : a_(std::move(a)), rng_(a_.seed) {}

  int run() {
    fs::remove_all(a_.work);
    fs::create_directories(a_.work);
    int kept = 0, lost = 0, failed = 0;
    double firstWall = 0, secondWall = 0;
    for (int p = 0; p < a_.count; ++p) {
      int64_t before = money();
      Copy copies[2];
      int ground = 7 + static_cast<int>(rng_() % 4);
      double delay = p == 0 ? 0.0 : std::uniform_real_distribution<double>(0.0, 1.5)(rng_) * raceWall_;
      start(copies[0], ground, p, 0, kStayOnFinish);
      double secondAt = now() + delay;
      while (copies[0].running || copies[1].running || !copies[1].started) {
        if (!copies[1].started && now() >= secondAt) start(copies[1], 7 + static_cast<int>(rng_() % 4), p, 1);
        pump(copies);
      }
      raceWall_ = std::max(raceWall_, copies[1].wall);
      firstWall += copies[0].wall;
      secondWall += copies[1].wall;
      int64_t earned = 0;
      for (Copy& c : copies) {
        if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0 || c.level < 0) {
          std::fprintf(stderr, "two_copies_harness: pair %d: a race ended with status %d%s\n", p, c.status,
                       c.level < 0 ? " before it scored" : "");
          ++failed;
          continue;
        }
        earned += c.level;
      }
      int64_t after = money();
      // Which races are in the money: both, one (the other's level is missing), or none.
      int inMoney = after == before + earned ? 2
                    : after == before + std::max<int64_t>(0, copies[0].level) ||
                            after == before + std::max<int64_t>(0, copies[1].level)
                        ? 1
                        : 0;
      kept += inMoney;
      lost += 2 - inMoney;
      if (inMoney != 2)
        std::fprintf(
            stderr, "two_copies_harness: LOST: pair %d: money %lld -> %lld, the races scored %lld and %lld%s\n",
            p, static_cast<long long>(before), static_cast<long long>(after),
            static_cast<long long>(copies[0].level), static_cast<long long>(copies[1].level),
            copies[0].notSaving || copies[1].notSaving ? " (a copy said it would not save)" : "");
    }
    std::printf(
        "pairs %d, races %d: %d in the money, %d lost, %d failed; mean wall: first copy (left open) %.2f s, "
        "second copy %.2f s\n",
        a_.count, 2 * a_.count, kept, lost, failed, firstWall / a_.count, secondWall / a_.count);
    fs::remove_all(a_.work);
    return lost == 0 && failed == 0 ? 0 : 1;
  }

 private:
  int64_t money() {
    Prefs::open(a_.work);
    int64_t m = Prefs::getInt(keys::TotalScore);
    if (!Prefs::movedAsidePath().empty())
      std::fprintf(stderr, "two_copies_harness: the store was moved aside\n");
    Prefs::close();
    return m;
  }

  void start(Copy& c, int ground, int pair, int which, int stayUntil = 0) {
    std::string seed = std::to_string(a_.seed * 100000 + static_cast<uint64_t>(pair) * 2 + which);
    c.race = harness::startRace(a_.exe, ground, seed, a_.work, stayUntil);
    c.started = now();
    c.running = c.race.pid > 0;
  }

  // Reads whatever the running races wrote; reaps the ones that ended.
  void pump(Copy (&copies)[2]) {
    pollfd fds[2];
    int n = 0;
    Copy* of[2];
    for (Copy& c : copies)
      if (c.running) {
        fds[n] = {c.race.stderrFd, POLLIN, 0};
        of[n++] = &c;
      }
    if (n == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    if (poll(fds, static_cast<nfds_t>(n), 5) <= 0) return;
    for (int i = 0; i < n; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      Copy& c = *of[i];
      char buf[4096];
      ssize_t got = read(c.race.stderrFd, buf, sizeof buf);
      if (got > 0) {
        c.out.append(buf, static_cast<size_t>(got));
        std::string line;
        while (harness::nextLine(c.out, line)) {
          if (auto scored = harness::scoredRace(line)) c.level = scored->earned();
          if (line.find("will not be saved") != std::string::npos) c.notSaving = true;
        }
        continue;
      }
      close(c.race.stderrFd);
      waitpid(c.race.pid, &c.status, 0);
      c.wall = now() - c.started;
      c.running = false;
    }
  }

  Args a_;
  std::mt19937_64 rng_;
  double raceWall_ = 0;  ///< the longest second race so far (a race to the finish)
};

}  // namespace

int main(int argc, char** argv) {
  harness::HarnessArgs args;
  args.count = 20;
  if (!harness::readHarnessArgs(argc, argv, "two_copies_harness", "--pairs", args)) return 2;
  signal(SIGPIPE, SIG_IGN);
  return Harness(args).run();
}
