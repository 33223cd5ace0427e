/*
 * Turns script text into a list of steps, or into one message about the first line that is not a
 * step. Control runs from the file reader, which gathers bytes up to a size limit, to a parser
 * that cuts lines, then to a table lookup that hands the rest of the line to the reader of its
 * verb. Readers fill the step they are given and report trouble as a non-empty string, which the
 * parser wraps with the line's number and text. Scene and label names are not looked up here,
 * while key names are.
 */
#include "app/script_steps.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "frontend/scene_index.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace bl {

namespace {

using Kind = ScriptStep::Kind;

constexpr struct {
  std::string_view name;
  SDL_Keycode key;
} kScriptKeys[] = {{"escape", SDLK_ESCAPE}, {"return", SDLK_RETURN}, {"enter", SDLK_RETURN},
             {"up", SDLK_UP},         {"down", SDLK_DOWN},     {"left", SDLK_LEFT},
             {"right", SDLK_RIGHT},   {"space", SDLK_SPACE},   {"tab", SDLK_TAB},
             {"backspace", SDLK_BACKSPACE},                    {"shift", SDLK_LSHIFT},
             {"p", SDLK_p},           {"s", SDLK_s},           {"r", SDLK_r},
             {"c", SDLK_c},           {"n", SDLK_n},           {"a", SDLK_a},
             {"d", SDLK_d}};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// "verb rest": the rest keeps its inner spaces. Takes a trimmed line.
std::pair<std::string_view, std::string_view> splitWord(std::string_view line) {
  // With no blank in the line, gap ends equal to the size; substr accepts that and gives an empty
  // rest.
  size_t gap = 0;
  while (gap < line.size() && !isBlank(line[gap])) ++gap;
  return {line.substr(0, gap), trimmed(line.substr(gap))};
}

std::string unquote(std::string_view s) {
  // The size test keeps a lone quote as it is, since one character would pass as both ends. Quotes
  // let a text keep its outer spaces; there are no escapes, so inner quotes stay.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Where the line holds a control character (the tab aside) or a byte that is
// not part of valid UTF-8, if anywhere.
std::optional<size_t> firstUnreadable(std::string_view line) {
  for (size_t at = 0; at < line.size();) {
    // Kept because nextIsValid moves `at` on, and the caller needs where the bad character begins.
    const size_t start = at;
    char32_t cp = 0;
    if (!utf8::nextIsValid(line, at, cp) || (utf8::isControl(cp) && cp != '\t')) return start;
  }
  return std::nullopt;
}

std::optional<double> finiteNumber(std::string_view s) {
  double out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars reads "nan" and "inf" as numbers, hence the finite test; comparing p with the end
  // refuses leftovers such as the "s" of "1.5s".
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::optional<long> wholeNumber(std::string_view s) {
  long out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // "2.5" stops at the point and is refused, and a value too large for long comes back as an error
  // code, not a wrapped number.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return out;
}

// Each verb's reader fills the step from the rest of its line: "" when the
// rest is good, else what the verb needs (with its range).
using Reader = std::string (*)(std::string_view verb, std::string_view rest, ScriptStep& step);

std::string readClick(std::string_view verb, std::string_view rest, ScriptStep& s) {
  if (rest.empty()) return std::string(verb) + " needs a label or an object name";
  s.target = unquote(rest);
  return "";
}

std::string readKey(std::string_view, std::string_view rest, ScriptStep& s) {
  if (!scriptKeyNamed(rest)) return "unknown key '" + std::string(rest) + "'";
  // The name is stored, not the key code. Quotes are not removed for keys, so "up" in quotes is
  // unknown.
  s.target = rest;
  return "";
}

std::string readType(std::string_view, std::string_view rest, ScriptStep& s) {
  // An empty rest is accepted and leaves an empty target.
  s.target = unquote(rest);
  return "";
}

std::string readTilt(std::string_view, std::string_view rest, ScriptStep& s) {
  if (rest == "off") {
    s.off = true;
    return "";
  }
  auto x = finiteNumber(rest);
  if (!x || *x < -1.0 || *x > 1.0) return "tilt needs a number from -1 to 1, or off";
  s.number = *x;
  return "";
}

std::string readWait(std::string_view, std::string_view rest, ScriptStep& s) {
  auto seconds = finiteNumber(rest);
  // The limit in the message is written by hand: a change to the constant must be made there too.
  if (!seconds || *seconds < 0 || *seconds > kScriptLongestWaitSeconds) return "wait needs seconds from 0 to 3600";
  s.number = *seconds;
  return "";
}

std::string readWaitFrames(std::string_view, std::string_view rest, ScriptStep& s) {
  auto frames = wholeNumber(rest);
  if (!frames || *frames < 0 || *frames > kScriptMostWaitFrames)
    return "wait-frames needs a whole number of frames from 0 to 216000";
  s.number = static_cast<double>(*frames);
  return "";
}

std::string readWaitScene(std::string_view, std::string_view rest, ScriptStep& s) {
  auto [scene, timeout] = splitWord(rest);
  if (scene.empty()) return "wait-scene needs a build index or a scene name";
  // A number names a build index (the scene table holds 0..12); a name is
  // looked up when the run is checked.
  if ((std::isdigit(static_cast<unsigned char>(scene[0])) || scene[0] == '-')) {
    // A first digit or minus commits the word to being an index, so "-1" gets the range message
    // and a scene name cannot start with a digit.
    auto index = wholeNumber(scene);
    if (!index || *index < 0 || *index > scene::LastIndex) return "wait-scene's build index must be a whole number from 0 to 12";
  }
  s.target = scene;
  // The default stands unless a second word replaces it: "wait-scene 3" waits up to 60 seconds,
  // "wait-scene 3 20" up to 20. The scene stays text in target even when it is an index.
  s.number = kScriptSceneWaitSeconds;
  if (timeout.empty()) return "";
  auto seconds = finiteNumber(timeout);
  if (!seconds || *seconds <= 0 || *seconds > kScriptLongestWaitSeconds)
    return "wait-scene's time-out must be seconds above 0 and at most 3600";
  s.number = *seconds;
  return "";
}

std::string readExpect(std::string_view verb, std::string_view rest, ScriptStep& s) {
  auto [name, want] = splitWord(rest);
  if (name.empty()) return std::string(verb) + " needs a label name and a text";
  s.target = name;
  // A missing text is not an error: it means an empty expected text. The name ends at the first
  // blank, so it cannot contain one.
  s.text = unquote(want);
  return "";
}

std::string readScreenshot(std::string_view, std::string_view rest, ScriptStep& s) {
  if (rest.empty()) return "screenshot needs a file name";
  s.target = rest;
  return "";
}

std::string readNothing(std::string_view verb, std::string_view rest, ScriptStep&) {
  return rest.empty() ? "" : std::string(verb) + " takes nothing after it";
}

// The verbs a script may use. A new step is a row here, a Kind and its case in
// ScriptRunner::run().
constexpr struct {
  std::string_view verb;
  Kind kind;
  Reader read;
} kVerbs[] = {
    {"click", Kind::Click, readClick},
    {"press", Kind::Press, readKey},
    {"touch", Kind::Touch, readClick},
    {"touch-if-shown", Kind::TouchIfShown, readClick},
    {"lift", Kind::Lift, readClick},
    {"hold", Kind::Hold, readKey},
    {"release", Kind::Release, readKey},
    {"type", Kind::Type, readType},
    {"tilt", Kind::Tilt, readTilt},
    {"wait", Kind::Wait, readWait},
    {"wait-frames", Kind::WaitFrames, readWaitFrames},
    {"wait-scene", Kind::WaitScene, readWaitScene},
    {"expect", Kind::Expect, readExpect},
    {"expect-contains", Kind::ExpectContains, readExpect},
    {"screenshot", Kind::Screenshot, readScreenshot},
    {"background", Kind::Background, readNothing},
    {"foreground", Kind::Foreground, readNothing},
    {"low-memory", Kind::LowMemory, readNothing},
    {"quit", Kind::Quit, readNothing},
};

// Why one line is not a step ("" when it is one, or a blank or comment line,
// which leaves `step` without a source).
std::string readLine(std::string_view raw, ScriptStep& step) {
  // Runs on the raw line before comments are dropped, so a bad byte inside a comment also refuses
  // the script. Columns count bytes from 1: a bad byte after "wait " is at offset 5, column 6.
  if (auto at = firstUnreadable(raw))
    return "a control character or a byte that is not UTF-8 at column " + std::to_string(*at + 1);
  std::string_view line = trimmed(raw);
  if (line.empty() || line.front() == '#') return "";
  // Set only past the blank and comment test, because parseScriptSteps keeps a step only if it has
  // a source.
  step.source = line;
  auto [verb, rest] = splitWord(line);
  for (const auto& v : kVerbs) {
    if (v.verb != verb) continue;
    step.kind = v.kind;
    return v.read(verb, rest, step);
  }
  return "unknown step '" + std::string(verb) + "'";
}

}  // namespace

std::optional<int> scriptKeyNamed(std::string_view name) {
  for (const auto& k : kScriptKeys)
    if (name == k.name) return k.key;
  return std::nullopt;
}

std::string describeScriptLine(int line, std::string_view source) {
  return "line " + std::to_string(line) + " \"" + escapeControls(source) + "\"";
}

std::optional<std::vector<ScriptStep>> parseScriptSteps(std::string_view text, std::string& error) {
  // Exactly kScriptMostBytes still passes. readScriptFile relies on this check to refuse the
  // oversized text it stops reading.
  if (text.size() > kScriptMostBytes) {
    error = "the script is longer than 1 MB";
    return std::nullopt;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  std::vector<ScriptStep> steps;
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // Without a newline the rest is the last line. A final newline leaves nothing behind, so it
    // adds no extra line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // CRLF
    ++lineNo;
    ScriptStep step;
    step.line = lineNo;
    if (std::string why = readLine(raw, step); !why.empty()) {
      error = describeScriptLine(lineNo, raw) + ": " + escapeControls(why);  // a tab may be quoted
      return std::nullopt;
    }
    if (!step.source.empty()) steps.push_back(std::move(step));
  }
  // A script without steps gives an empty list, which differs from nullopt; error is left
  // untouched on success.
  return steps;
}

std::optional<std::vector<ScriptStep>> readScriptFile(const std::string& file, std::string& error) {
  std::error_code ec;
  // Tested first because on Linux a folder can be opened for reading and fails only later. The
  // error-code overload does not throw, so a missing file goes on to fail at the open.
  if (std::filesystem::is_directory(file, ec)) {
    error = "it is a folder, not a file of steps";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read it";
    return std::nullopt;
  }
  std::string all;
  char chunk[1 << 14];
  // The last short read sets the fail state yet still delivers bytes, hence gcount: 20000 bytes
  // arrive as 16384 and then 3616.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    all.append(chunk, static_cast<size_t>(in.gcount()));
    // Bounds memory to the limit plus at most one chunk, however long the input is.
    if (all.size() > kScriptMostBytes) break;
  }
  // Reaching the end sets fail and eof in normal use, so only bad marks a real read error.
  if (in.bad()) {
    error = "cannot read it";
    return std::nullopt;
  }
  return parseScriptSteps(all, error);
}

}  // namespace bl
