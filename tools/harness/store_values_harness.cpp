// Store-values harness: every stored key at every extreme a hand-edited or
// foreign file can hold (INT_MIN, INT_MAX, -1, 0, and a number beyond int32),
// then a real headless run through the screens that read them: a race from its
// start (the car dressed from the stored choices), the finish screen, the main
// menu, the settings, the garage (its keys stepping the stored choices). Each
// run must end cleanly with no sanitizer report, and what it shows and stores
// must be sane: the money is the stored money plus the race (saturating), the
// tournament position a ground, no label reads nan or inf.
//
//   store_values_harness --exe build/brisklane [--all-at-once] [--work DIR]
//
// --all-at-once runs one row a value with every key at it (the CTest form);
// without it, every key alone at every value too (scripts/soak.sh runs that
// under the sanitizer build).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cars/car_catalogue.h"
#include "shared/store_keys.h"

namespace {

namespace fs = std::filesystem;
using namespace bl;

// The screens that read the store, in an order that reads every value before
// the run overwrites it: the race reads the choices, the finish the scores.
constexpr const char* kFlow =
    "wait-scene FinishScene 60\n"
    "click HouseAdClose\n"
    "click Menu\n"
    "wait-scene MainMenuScene\n"
    "click Settings\n"
    "wait-scene SettingsScene\n"
    "press escape\n"
    "wait-scene MainMenuScene\n"
    "click Single Race\n"
    "wait-scene ChooseCarScene\n"
    "press down\npress right\npress right\npress down\npress left\npress down\npress right\n"
    "wait-frames 5\n"
    "quit\n";

struct Extreme {
  const char* name;
  double value;  ///< written as it is, beyond int32 too
};
constexpr Extreme kExtremes[] = {
    {"INT_MIN", std::numeric_limits<int32_t>::min()},
    {"INT_MAX", std::numeric_limits<int32_t>::max()},
    {"-1", -1},
    {"0", 0},
    {"9e15", 9e15},
};

std::vector<std::string> everyKey() {
  std::vector<std::string> out(std::begin(keys::EveryIntKey), std::end(keys::EveryIntKey));
  for (int m = 0; m < kCarModelCount; ++m) out.push_back(carModel(m).ownershipKey);
  return out;
}

int32_t asInt32(double v) {
  return static_cast<int32_t>(
      std::clamp<double>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A store holding `value` under each of `which` (and the float key), written
// straight into SQLite as a foreign tool would.
bool writeStore(const std::string& dir, const std::vector<std::string>& which, double value, std::string& why) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open((dir + "/prefs.db").c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                         " kind INTEGER NOT NULL, value NOT NULL)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &st, nullptr) == SQLITE_OK;
  auto put = [&](const std::string& key, int kind, double v) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, kind);
    if (kind == 0 && std::abs(v) < 9e18)
      sqlite3_bind_int64(st, 3, static_cast<int64_t>(v));
    else
      sqlite3_bind_double(st, 3, v);
    return sqlite3_step(st) == SQLITE_DONE;
  };
  for (const std::string& key : which)
    if (key != keys::TenthsSave) ok = ok && put(key, 0, value);
  if (which.size() > 1 || which[0] == keys::TenthsSave) ok = ok && put(keys::TenthsSave, 1, value);
  if (!ok) why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

class Harness {
 public:
  Harness(std::string exe, std::string work) : exe_(std::move(exe)), work_(std::move(work)) {}

  // One row: `which` keys at `e`; false (with the reason printed) when it fails.
  bool row(const std::vector<std::string>& which, const Extreme& e, const std::string& name) {
    ++rows_;
    const std::string dir = work_ + "/data";
    std::string why;
    if (!writeStore(dir, which, e.value, why)) return fail(name, "cannot write the store: " + why);
    const std::string script = work_ + "/flow.txt", report = work_ + "/report.json", err = work_ + "/err.txt";
    std::ofstream(script) << kFlow;
    fs::remove(report);
    int status = runGame(dir, script, report, err);
    std::ifstream errIn(err);
    std::string errText((std::istreambuf_iterator<char>(errIn)), {});
    if (errText.find("runtime error:") != std::string::npos || errText.find("Sanitizer") != std::string::npos)
      return fail(name, "a sanitizer report (see " + keep(err, name) + ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return fail(name,
                  "the run ended with status " + std::to_string(status) + " (see " + keep(err, name) + ")");
    std::ifstream in(report);
    nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    if (r.is_discarded()) return fail(name, "no report");
    return saneResult(r, which, e, name);
  }

  int finish() const {
    std::printf("store values: %d rows, %d failed\n", rows_, failed_);
    return failed_ == 0 ? 0 : 1;
  }

 private:
  bool saneResult(const nlohmann::json& r, const std::vector<std::string>& which, const Extreme& e,
                  const std::string& name) {
    const nlohmann::json& prefs = r["prefs"];
    auto stored = [&](const char* key) -> int64_t { return prefs.value(key, 0); };
    const bool moneyExtreme = std::find(which.begin(), which.end(), keys::TotalScore) != which.end();
    const int64_t before = moneyExtreme ? asInt32(e.value) : 0;
    const int64_t expected = std::clamp<int64_t>(before + stored(keys::TotalLevelScore),
                                                 std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
    if (stored(keys::TotalScore) != expected)
      return fail(name,
                  "money " + std::to_string(stored(keys::TotalScore)) + ", not " + std::to_string(expected));
    int64_t position = stored(keys::GroundNameIndex);
    if (position < 1 || position > 4) return fail(name, "tournament position " + std::to_string(position));
    for (auto& [object, text] : r["finalLabels"].items()) {
      std::string t = text.get<std::string>();
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
      if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos)
        if (t.find("info") == std::string::npos && t.find("financ") == std::string::npos)
          return fail(name, "label " + object + " reads '" + text.get<std::string>() + "'");
    }
    return true;
  }

  int runGame(const std::string& dir, const std::string& script, const std::string& report,
              const std::string& err) {
    pid_t pid = fork();
    if (pid == 0) {
      int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int null = ::open("/dev/null", O_WRONLY);
      dup2(e, 2);
      dup2(null, 1);
      // The privacy page from a port where nothing listens.
      setenv("BRISKLANE_PRIVACY_URL", "https://127.0.0.1:9/brisklane/index.html", 1);
      execl(exe_.c_str(), exe_.c_str(), "--headless", "--autopilot", "--scene", "7", "--seed", "1",
            "--data-dir", dir.c_str(), "--report", report.c_str(), "--script", script.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  std::string keep(const std::string& file, const std::string& name) {
    std::string to = "/tmp/bl-store-values-" + std::to_string(failed_ + 1) + ".txt";
    std::error_code ec;
    fs::copy_file(file, to, fs::copy_options::overwrite_existing, ec);
    std::ofstream(to, std::ios::app) << "\n(row " << name << ")\n";
    return to;
  }

  bool fail(const std::string& name, const std::string& what) {
    ++failed_;
    std::fprintf(stderr, "store_values_harness: %s: %s\n", name.c_str(), what.c_str());
    return false;
  }

  std::string exe_, work_;
  int rows_ = 0, failed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string exe,
      work = (fs::temp_directory_path() / ("bl-store-values-" + std::to_string(getpid()))).string();
  bool allAtOnce = false;
  for (int i = 1; i < argc; ++i) {
    std::string f = argv[i];
    if (f == "--exe" && i + 1 < argc)
      exe = argv[++i];
    else if (f == "--work" && i + 1 < argc)
      work = argv[++i];
    else if (f == "--all-at-once")
      allAtOnce = true;
    else
      exe.clear(), i = argc;
  }
  if (exe.empty()) {
    std::fprintf(stderr, "usage: store_values_harness --exe PATH [--all-at-once] [--work DIR]\n");
    return 2;
  }
  fs::create_directories(work);
  Harness h(exe, work);
  const std::vector<std::string> all = everyKey();
  for (const Extreme& e : kExtremes) h.row(all, e, std::string("every key at ") + e.name);
  if (!allAtOnce) {
    std::vector<std::string> each = all;
    each.push_back(keys::TenthsSave);
    for (const std::string& key : each)
      for (const Extreme& e : kExtremes) h.row({key}, e, key + " at " + e.name);
  }
  fs::remove_all(work);
  return h.finish();
}
