/*
 * Turns the command line into an Options value or one error message. parseOptions() walks the
 * arguments once: setSwitch() takes the flags without a value, and the others fetch theirs through
 * a local helper that moves the index on. The number, size and inset parsers accept a text only if
 * it is used up to its last character. The first bad argument ends the parse, so no half-filled
 * Options gets out. Limits that depend on two flags are checked after the loop, when their order
 * no longer matters.
 */
#include "options.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "frontend/graphics_quality.h"
#include "frontend/scene_index.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "shared/difficulty.h"

namespace bl {

namespace {

// A long flag, or -h; "-1" and "-" stay values.
bool looksLikeFlag(const std::string& s) { return s.rfind("--", 0) == 0 || s == "-h"; }

// The whole text must be a number that fits T: "12x" stops early and fails, as do a leading space
// or plus sign. An unsigned T refuses "-1". For a double, from_chars also accepts "inf" and "nan",
// so callers must check the range themselves.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseSize(const std::string& s, int& w, int& h) {
  // "1280x720" splits at index 4 into 1280 and 720. A second 'x' stays in the height part and
  // makes it fail, and a missing side is an empty number, which fails too.
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w >= 160 && h >= 120 &&
         w <= 16384 && h <= 16384;
}

// "L,T,R,B": four whole numbers of pixels, none negative.
bool parseInsets(const std::string& s, std::array<int, 4>& out) {
  size_t from = 0;
  for (size_t i = 0; i < 4; ++i) {
    // The fourth number runs to the end of the text. In "100,0,0,0" the commas are at 3, 5 and 7,
    // and the last piece ends at 9. A fifth number would stay in the last piece, as in "4,5", and
    // be refused there.
    size_t comma = i < 3 ? s.find(',', from) : s.size();
    if (comma == std::string::npos) return false;
    if (!parseNumber(s.substr(from, comma - from), out[i]) || out[i] < 0 || out[i] > 16384) return false;
    from = comma + 1;
  }
  return from == s.size() + 1;
}

// The UI needs at least the smallest window's room inside the insets.
constexpr int kLeastSafeWidth = 160, kLeastSafeHeight = 120;

}  // namespace

const char* usageLine() {
  return "usage: brisklane [--headless] [--scene N|NAME] [--seconds S] [--seed N] "
         "[--data-dir DIR] [--report FILE] [--windowed WxH] [--fullscreen] "
         "[--screenshot-at SECONDS FILE.png] [--autopilot] [--until-scene N] [--ads-switch-url URL] "
         "[--house-ads-url URL] [--quality low|medium|high|automatic] [--difficulty easy|normal|hard] "
         "[--monkey SECONDS] "
         "[--script FILE] [--safe-area L,T,R,B] [--verbose] [--version] [--help]";
}

// The reason can quote an argument as it was typed, so control characters are escaped before they
// reach the terminal.
void printBadRun(const std::string& why) {
  std::fprintf(stderr, "brisklane: %s; %s\n", escapeControls(why).c_str(), usageLine());
}

const char* versionText() { return BL_VERSION; }

const char* helpText() {
  return "Brisklane: arcade car-combat racing.\n\n"
         "  --headless              no window, no GL, no audio; fixed 1/60 s frames, as fast as\n"
         "                          the CPU allows\n"
         "  --scene N|NAME          start scene (build index 0..12 or name; default 0)\n"
         "  --seconds S             stop after S seconds of game time\n"
         "  --seed N                reproducible random numbers\n"
         "  --data-dir DIR          where the preferences and the log live\n"
         "                          (default $XDG_DATA_HOME/brisklane)\n"
         "  --report FILE           write a JSON report of the run at exit\n"
         "  --windowed WxH          window size (default 1280x720)\n"
         "  --fullscreen            start in fullscreen (F11 toggles)\n"
         "  --screenshot-at S FILE  write a PNG screenshot at S seconds of game time\n"
         "  --autopilot             my car drives itself along the racing line\n"
         "  --until-scene N         stop after the first frame of scene N\n"
         "  --script FILE           drive the menus and the race from a file of steps (click,\n"
         "                          press, tilt, wait-scene, expect, screenshot...; ends the run)\n"
         "  --quality Q             graphics for this run: low, medium, high or automatic\n"
         "                          (default: the settings' choice, automatic at first)\n"
         "  --difficulty D          how hard the rivals are for this run: easy, normal or hard\n"
         "                          (default: the settings' choice, normal at first)\n"
         "  --ads-switch-url URL    the remote ads switch to ask at start-up (http or https)\n"
         "  --house-ads-url URL     where the house-ads manifest is fetched from (http or\n"
         "                          https; \"\" serves the ads bundled with the game)\n"
         "  --safe-area L,T,R,B     window pixels the buttons and the HUD keep free at the\n"
         "                          left, top, right and bottom edges (a phone's notch)\n"
         "  --verbose               diagnostic log lines on stderr too\n"
         "  --monkey SECONDS        headless soak: random taps, keys, tilt and back presses\n"
         "                          across every scene for SECONDS (60 frames each); --seed\n"
         "                          makes it repeat\n"
         "  --version               the game's version\n"
         "  --help                  this text\n";
}

namespace {
// The flags that take no value; false when `a` is none of them.
bool setSwitch(const std::string& a, Options& o) {
  // The assignment's own value is the result: it sets the flag and returns true in one step.
  if (a == "--headless") return o.headless = true;
  if (a == "--fullscreen") return o.fullscreen = true;
  if (a == "--autopilot") return o.autopilot = true;
  if (a == "--verbose") return o.verbose = true;
  if (a == "--help" || a == "-h") return o.help = true;
  if (a == "--version") return o.version = true;
  return false;
}
}  // namespace

// When a flag is repeated, the last one wins. --help and --version do not cut the parse short, so
// a bad argument beside them is still reported as an error.
ParseResult parseOptions(const std::vector<std::string>& args) {
  Options o;
  // A result without options is what tells main() to print the reason and exit with 2.
  auto bad = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The next argument, unless there is none or it is itself a flag
    // ("--data-dir --verbose" must not make a folder named "--verbose").
    auto value = [&](std::string& out) {
      // Moves the index only on success, so the loop goes on after the value. "-1" is passed on as
      // a value and left to the flag's own range check, and "" counts as a value too, which is why
      // many flags test for empty themselves.
      if (i + 1 >= args.size() || looksLikeFlag(args[i + 1])) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (setSwitch(a, o)) {
      continue;
    } else if (a == "--scene") {
      // Only checks that something was given; whether such a scene exists is not decided here.
      if (!value(v) || v.empty()) return bad("--scene needs a build index or a name");
      o.scene = v;
    } else if (a == "--seconds") {
      double s = 0;
      // The comparisons are negated on purpose: every comparison with NaN is false, so `s <= 0`
      // would let "nan" through, while `!(s > 0)` refuses it. "inf" fails at the upper limit.
      if (!value(v) || !parseNumber(v, s) || !(s > 0) || !(s <= kMaxRunSeconds))
        return bad("--seconds needs a number of seconds > 0 and at most 1000000");
      o.seconds = s;
    } else if (a == "--seed") {
      uint64_t s = 0;
      // Parsed as unsigned 64-bit, so a minus sign or a number of 2^64 or more is an error and
      // does not wrap around.
      if (!value(v) || !parseNumber(v, s)) return bad("--seed needs a whole number >= 0");
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return bad("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--report") {
      if (!value(v) || v.empty()) return bad("--report needs a file name");
      o.reportFile = v;
    } else if (a == "--windowed") {
      // Writes straight into the options; a size that fails half-way does no harm, because the
      // whole set is then discarded.
      if (!value(v) || !parseSize(v, o.windowWidth, o.windowHeight))
        return bad("--windowed needs WIDTHxHEIGHT, e.g. 1280x720");
    } else if (a == "--screenshot-at") {
      double s = 0;
      if (!value(v) || !parseNumber(v, s) || !(s >= 0) || !(s <= kMaxRunSeconds))
        return bad("--screenshot-at needs SECONDS (0 to 1000000) and FILE.png");
      // A second call takes the argument after the seconds, and the time is stored only once both
      // are present.
      if (!value(o.screenshotFile) || o.screenshotFile.empty())
        return bad("--screenshot-at needs SECONDS and FILE.png");
      o.screenshotAt = s;
    } else if (a == "--until-scene") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 0 || n > scene::LastIndex)
        return bad("--until-scene needs a build index 0..12");
      o.untilScene = n;
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return bad("--script needs a file of steps");
      o.scriptFile = v;
    } else if (a == "--quality") {
      // The parse serves as a check here; the text itself is kept.
      if (!value(v) || !graphics_quality::parse(v))
        return bad("--quality needs low, medium, high or automatic");
      o.quality = v;
    } else if (a == "--cars") {
      int n = 0;
      // The lower limit matters later: kRaceCars is subtracted from this number to get the extra
      // rivals, which must not come out negative.
      if (!value(v) || !parseNumber(v, n) || n < kRaceCars || n > kMostBenchmarkCars)
        return bad("--cars needs a whole number of cars from 4 to 16");
      o.cars = n;
    } else if (a == "--difficulty") {
      if (!value(v) || !difficulty::parse(v)) return bad("--difficulty needs easy, normal or hard");
      o.difficulty = v;
    } else if (a == "--ads-switch-url") {
      if (!value(v) || httpHost(v).empty()) return bad("--ads-switch-url needs an http:// or https:// URL with a host");
      o.adsSwitchUrl = v;
    } else if (a == "--house-ads-url") {
      // An empty URL is a choice of its own here, the bundled ads, and differs from leaving the
      // flag out, which keeps the optional unset.
      if (!value(v) || (!v.empty() && httpHost(v).empty()))
        return bad("--house-ads-url needs an http:// or https:// URL with a host (or \"\")");
      o.houseAdsUrl = v;
    } else if (a == "--monkey") {
      double s = 0;
      if (!value(v) || !parseNumber(v, s) || !(s > 0) || !(s <= kMaxRunSeconds))
        return bad("--monkey needs a number of seconds > 0 and at most 1000000");
      o.monkeySeconds = s;
      // A soak opens no window, so the rest of the program has to see the run as headless even
      // without that flag.
      o.headless = true;
    } else if (a == "--safe-area") {
      if (!value(v) || !parseInsets(v, o.safeArea))
        return bad("--safe-area needs four whole numbers of pixels, LEFT,TOP,RIGHT,BOTTOM (e.g. 100,0,0,0)");
    } else {
      return bad("unknown option '" + a + "'");
    }
  }
  // After every flag: --windowed may come after --safe-area.
  const auto& in = o.safeArea;
  // With the default 1280 pixels of width, insets of 560 left and right leave exactly 160 and
  // pass; 600 each leave 80 and are refused. Each inset is at most 16384, so the subtraction
  // cannot overflow, only go negative, which fails as well.
  if (o.windowWidth - in[0] - in[2] < kLeastSafeWidth || o.windowHeight - in[1] - in[3] < kLeastSafeHeight)
    return bad("--safe-area leaves less than " + std::to_string(kLeastSafeWidth) + "x" +
               std::to_string(kLeastSafeHeight) + " pixels of the " + std::to_string(o.windowWidth) + "x" +
               std::to_string(o.windowHeight) + " window for the game");
  return {o, {}};
}

}  // namespace bl
