#pragma once
/// Command-line options of the brisklane executable.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bl {

/// The longest run --seconds and --screenshot-at accept (about 11 days): a run
/// asked to end by itself must end.
inline constexpr double kMaxRunSeconds = 1e6;
/// A race's cars, and the most a benchmark's --cars may ask for.
inline constexpr int kRaceCars = 4;
inline constexpr int kMostBenchmarkCars = 16;

struct Options {
  bool headless = false;
  std::string scene = "0";        ///< build index or scene name
  std::optional<double> seconds;  ///< stop after this much game time
  std::optional<uint64_t> seed;
  std::string dataDir;  ///< empty: the XDG default
  std::string reportFile;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::optional<double> screenshotAt;
  std::string screenshotFile;
  bool autopilot = false;
  std::optional<int> untilScene;  ///< stop after the first frame of this scene
  bool verbose = false;
  std::string scriptFile;                   ///< steps that drive the game (see script_runner.h)
  std::string quality;                      ///< empty: the stored choice; else low, medium, high, automatic
  std::string difficulty;                   ///< empty: the stored choice; else easy, normal, hard
  std::optional<std::string> adsSwitchUrl;  ///< the remote ads switch (http or https)
  std::optional<std::string> houseAdsUrl;   ///< house-ads manifest; "" for the bundled one
  bool help = false;
  bool version = false;
  std::optional<double> monkeySeconds;  ///< headless soak with random input (seconds of frames)
  /// Cars in a race, for benchmarks of how the cost grows (a hidden flag): the
  /// enemies past the usual three start on more rows behind the grid.
  int cars = kRaceCars;
  /// Window pixels the UI keeps free at each edge (a notch): left, top, right, bottom.
  std::array<int, 4> safeArea{0, 0, 0, 0};
};

struct ParseResult {
  std::optional<Options> options;  ///< empty on a bad flag or value
  std::string error;               ///< what was wrong
};

ParseResult parseOptions(const std::vector<std::string>& args);
/// The one-line usage text (without a trailing newline).
const char* usageLine();
/// Prints "brisklane: WHY; usage..." as one line on stderr, `why` escaped (it
/// may quote a flag or a file's line).
void printBadRun(const std::string& why);
/// The whole --help text.
const char* helpText();
/// The game's version ("1.0.0").
const char* versionText();

}  // namespace bl
