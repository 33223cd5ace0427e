// Kill harness: SIGKILLs the game at random moments of races and purchases,
// then checks the store as the next start would find it: it opens without
// being moved aside, passes SQLite's integrity check, every acknowledged
// write is there, a race's result and a purchase are whole or absent, and the
// player's worth (money plus the price of the cars bought) never drops. Every
// other race is a tournament's last (Summer, with three races stored before
// it): its result, its places and the tournament's prize come together or not
// at all.
//
//   kill_harness --exe build/brisklane [--kills N] [--seed S] [--work DIR]
//
// A race is the real game (headless, autopilot) whose "race scored" log line
// acknowledges its result; a purchase is the garage's own storePurchase() in a
// child that reports each return through a pipe.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cars/car_catalogue.h"
#include "shared/store_keys.h"
#include "garage/car_purchase.h"
#include "harness_args.h"
#include "headless_race.h"
#include "platform/store/prefs.h"
#include "race/tournament_rules.h"

namespace {

namespace fs = std::filesystem;
using namespace bl;

using Args = harness::HarnessArgs;  ///< count: the kills

struct Tally {
  int kills = 0, corrupt = 0, lost = 0, races = 0, scored = 0, purchases = 0, cleanEnds = 0, finals = 0,
      finalsPaid = 0;
};

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Money plus what the bought cars cost: races raise it, purchases keep it.
int64_t worth() {
  int64_t w = Prefs::getInt(keys::TotalScore);
  for (int m = 1; m < kCarModelCount; ++m)
    if (Prefs::getInt(carModel(m).ownershipKey) == 1) w += carModel(m).price;
  return w;
}

// What every car of the catalogue costs together: the purchase child buys
// without looking at the money, so it may come to own them all at once.
int64_t priceOfAllCars() {
  int64_t total = 0;
  for (int m = 1; m < kCarModelCount; ++m) total += carModel(m).price;
  return total;
}

bool integrityOk(const std::string& file, std::string& why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  if (!ok) why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

class Harness {
 public:
  explicit Harness(Args a) : a_(std::move(a)), rng_(a_.seed) {}

  int run() {
    fs::remove_all(a_.work);
    fs::create_directories(a_.work);
    if (!Prefs::open(a_.work)) return fail("cannot open the store in " + a_.work);
    worth_ = worth();
    Prefs::close();
    for (int k = 0; t_.kills < a_.count && errors_ == 0; ++k) {
      bool race = std::bernoulli_distribution(0.6)(rng_);
      if (race ? !raceRound(k) : !purchaseRound()) break;
    }
    std::printf(
        "kills %d, corrupt %d, lost %d; races %d (%d scored before the kill, %d ran out; %d tournament "
        "finals, %d paid), purchase rounds %d\n",
        t_.kills, t_.corrupt, t_.lost, t_.races, t_.scored, t_.cleanEnds, t_.finals, t_.finalsPaid,
        t_.purchases);
    fs::remove_all(a_.work);
    return t_.corrupt == 0 && t_.lost == 0 && errors_ == 0 ? 0 : 1;
  }

 private:
  int fail(const std::string& what) {
    std::fprintf(stderr, "kill_harness: %s\n", what.c_str());
    ++errors_;
    return 1;
  }
  void lost(const std::string& what) {
    std::fprintf(stderr, "kill_harness: LOST: %s\n", what.c_str());
    ++t_.lost;
  }

  // Opens the store the way the next start does; false when it is damaged.
  bool reopen() {
    std::string file = (fs::path(a_.work) / "prefs.db").string();
    std::string why;
    if (fs::exists(file) && !integrityOk(file, why)) {
      std::fprintf(stderr, "kill_harness: CORRUPT: %s\n", why.c_str());
      ++t_.corrupt;
      return false;
    }
    Prefs::open(a_.work);
    if (!Prefs::movedAsidePath().empty()) {
      std::fprintf(stderr, "kill_harness: CORRUPT: the store was moved aside\n");
      ++t_.corrupt;
      return false;
    }
    return true;
  }

  // The store a race round starts from: a single race, or the last race of a
  // tournament whose first three are stored, with nothing of its own yet.
  bool prepareRace(bool tournamentFinal) {
    if (!reopen()) return false;
    Prefs::Transaction setup;
    Prefs::setInt(keys::GameMode, tournamentFinal ? 0 : 1);
    if (tournamentFinal) {
      Prefs::setInt(keys::GroundNameIndex, 4);
      Prefs::setInt(keys::TournamentDone, -1);
      const RacePlaces earlier[] = {{1, 0, 2, 3}, {0, 2, 1, 3}, {2, 1, 3, 0}};
      for (int r = 0; r < 3; ++r) Prefs::setInt(keys::TournamentPlacesByGround[r], packPlaces(earlier[r]));
      Prefs::setInt(keys::TournamentPlacesSummer, 0);
      Prefs::setInt(keys::TournamentPrize, -1);
      for (const char* k : {keys::FightScore, keys::RankScore, keys::TimeScore, keys::TotalLevelScore})
        Prefs::setInt(k, 0);
    }
    setup.commit();
    Prefs::close();
    return true;
  }

  // After a tournament's last race: its result, places and prize all there,
  // consistent with each other and with the money, or none of them.
  void checkTournamentFinal(int64_t w, int64_t acknowledged) {
    const int summer = Prefs::getInt(keys::TournamentPlacesSummer);
    const int64_t level = Prefs::getInt(keys::TotalLevelScore);
    const int64_t prize = Prefs::getInt(keys::TournamentPrize);
    if (summer == 0) {
      if (acknowledged) lost("an acknowledged last race of a tournament left no places");
      if (prize != -1 || level != 0 || w != worth_)
        lost("a tournament's last race half stored: prize " + std::to_string(prize) + ", level " +
             std::to_string(level) + ", money moved by " + std::to_string(w - worth_));
      return;
    }
    ++t_.finalsPaid;
    TournamentRaces races;
    for (int r = 0; r < kTournamentRaces; ++r)
      races[static_cast<size_t>(r)] = unpackPlaces(Prefs::getInt(keys::TournamentPlacesByGround[r]));
    const bool whole = std::all_of(races.begin(), races.end(), [](const auto& r) { return r.has_value(); });
    const int64_t due = whole ? tournamentPrize(myFinalPlace(races)) : -2;
    if (prize != due)
      lost("the tournament paid " + std::to_string(prize) + " where its standings pay " + std::to_string(due));
    if (acknowledged && acknowledged != level + prize)
      lost("the game said its last race earned " + std::to_string(acknowledged) + ", the store holds level " +
           std::to_string(level) + " and prize " + std::to_string(prize));
    if (w != worth_ + level + prize)
      lost("the tournament's last race moved the money by " + std::to_string(w - worth_) + ", not its level " +
           std::to_string(level) + " and prize " + std::to_string(prize));
  }

  bool raceRound(int k) {
    ++t_.races;
    const bool tournamentFinal = t_.races % 2 == 0;
    t_.finals += tournamentFinal;
    if (!prepareRace(tournamentFinal)) return true;
    int ground = tournamentFinal ? 10 : 7 + static_cast<int>(rng_() % 4);
    std::string seed = std::to_string(a_.seed * 100000 + static_cast<uint64_t>(k));
    harness::RaceProcess race = harness::startRace(a_.exe, ground, seed, a_.work);
    if (race.pid < 0) return fail("cannot start a race") == 0;
    const pid_t pid = race.pid;
    // A run that is not killed measures how long a race takes; after that
    // most kills fall near its end, where the result is saved, the rest anywhere.
    auto known = raceWall_.find(ground);
    double wall = known == raceWall_.end() ? 0.0 : known->second;
    double killAt = now() + (wall <= 0 ? 1e9
                             : std::bernoulli_distribution(0.4)(rng_)
                                 ? std::uniform_real_distribution<double>(0.0, 1.0)(rng_) * wall
                                 : std::uniform_real_distribution<double>(0.9, 1.02)(rng_) * wall);
    double started = now();
    std::string out;
    int64_t acknowledged = 0;
    bool killed = false, open = true;
    while (open) {
      double left = killAt - now();
      if (left <= 0 && !killed) {
        kill(pid, SIGKILL);
        killed = true;
      }
      pollfd p{race.stderrFd, POLLIN, 0};
      int timeout = killed ? 1000 : std::max(0, static_cast<int>(left * 1000));
      if (poll(&p, 1, timeout) > 0) {
        char buf[4096];
        ssize_t n = read(race.stderrFd, buf, sizeof buf);
        if (n <= 0)
          open = false;
        else
          out.append(buf, static_cast<size_t>(n));
      }
      // The log line is written after the result's batch is committed.
      std::string line;
      while (harness::nextLine(out, line))
        if (auto scored = harness::scoredRace(line)) acknowledged = scored->earned();
    }
    close(race.stderrFd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++t_.kills;
    } else {
      ++t_.cleanEnds;
      raceWall_[ground] = std::max(0.1, now() - started);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the game ended with status " + std::to_string(status)) == 0;
    }
    if (acknowledged) ++t_.scored;
    if (!reopen()) return true;
    int64_t w = worth();
    if (tournamentFinal) {
      checkTournamentFinal(w, acknowledged);
      worth_ = w;
      Prefs::close();
      return true;
    }
    int64_t level = Prefs::getInt(keys::TotalLevelScore);
    int64_t parts = int64_t{Prefs::getInt(keys::FightScore)} + Prefs::getInt(keys::RankScore) +
                    Prefs::getInt(keys::TimeScore);
    if (level != parts)
      lost("half a race result: level " + std::to_string(level) + " but parts " + std::to_string(parts));
    if (w < worth_) lost("money fell from " + std::to_string(worth_) + " to " + std::to_string(w));
    if (acknowledged && w != worth_ + acknowledged)
      lost("an acknowledged race result of " + std::to_string(acknowledged) + " is not in the money");
    if (!acknowledged && w != worth_ && w != worth_ + level)
      lost("money moved by " + std::to_string(w - worth_) + " without a whole race result");
    worth_ = w;
    Prefs::close();
    return true;
  }

  // A child buys and sells cars through the garage's batch as fast as it can.
  bool purchaseRound() {
    ++t_.purchases;
    if (!reopen()) return true;
    const int64_t allCars = priceOfAllCars();
    if (Prefs::getInt(keys::TotalScore) < allCars) {  // so money never drops below zero
      Prefs::addInt(keys::TotalScore, allCars);
      worth_ += allCars;
    }
    Prefs::close();
    int ack[2];
    if (pipe(ack) != 0) return fail("pipe") == 0;
    uint64_t childSeed = rng_();
    pid_t pid = fork();
    if (pid == 0) {
      close(ack[0]);
      Prefs::open(a_.work);
      std::mt19937_64 r(childSeed);
      for (;;) {
        int m = 1 + static_cast<int>(r() % (kCarModelCount - 1));
        const CarModel& car = carModel(m);
        int32_t money = Prefs::getInt(keys::TotalScore);
        bool owned = Prefs::getInt(car.ownershipKey) == 1;
        if (owned) {  // sold back, so the round never runs out of cars to buy
          Prefs::Transaction sale;
          Prefs::setInt(car.ownershipKey, 0);
          Prefs::setInt(keys::TotalScore, money + car.price);
          if (!sale.commit()) _exit(3);
        } else if (!storePurchase(car.ownershipKey, car.price)) {
          _exit(3);
        }
        int32_t msg[2] = {m, owned ? 0 : 1};
        if (write(ack[1], msg, sizeof msg) != sizeof msg) _exit(1);
      }
    }
    close(ack[1]);
    std::map<int, int> ackedOwned;
    int acks = 0;
    double killAt = now() + std::uniform_real_distribution<double>(0.0, 0.05)(rng_);
    int32_t msg[2];
    while (now() < killAt) {
      pollfd p{ack[0], POLLIN, 0};
      if (poll(&p, 1, 1) > 0 && read(ack[0], msg, sizeof msg) == sizeof msg) {
        ackedOwned[msg[0]] = msg[1];
        ++acks;
      }
    }
    kill(pid, SIGKILL);
    while (read(ack[0], msg, sizeof msg) == sizeof msg) {
      ackedOwned[msg[0]] = msg[1];
      ++acks;
    }
    close(ack[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
      return fail("the purchase child ended with status " + std::to_string(status)) == 0;
    ++t_.kills;
    if (!reopen()) return true;
    int64_t w = worth();
    if (w != worth_)
      lost("a purchase changed the worth from " + std::to_string(worth_) + " to " + std::to_string(w));
    // Every acknowledged purchase or sale is there, but for one later batch
    // that may have been committed just before the kill.
    int differ = 0;
    for (auto& [m, owned] : ackedOwned)
      if ((Prefs::getInt(carModel(m).ownershipKey) == 1) != (owned == 1)) ++differ;
    if (differ > 1) lost(std::to_string(differ) + " acknowledged purchases are missing");
    if (Prefs::getInt(keys::TotalScore) < 0) lost("money below zero");
    worth_ = w;
    Prefs::close();
    return true;
  }

  Args a_;
  std::mt19937_64 rng_;
  Tally t_;
  int errors_ = 0;
  int64_t worth_ = 0;
  std::map<int, double> raceWall_;  ///< wall seconds of a race on each ground that ran out
};

}  // namespace

int main(int argc, char** argv) {
  harness::HarnessArgs args;
  args.count = 20;
  if (!harness::readHarnessArgs(argc, argv, "kill_harness", "--kills", args)) return 2;
  signal(SIGPIPE, SIG_IGN);
  return Harness(args).run();
}
