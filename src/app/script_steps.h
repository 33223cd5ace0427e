#pragma once
/// The steps of a `--script FILE` and the reader that turns any bytes into
/// them or into one message naming the bad line. Nothing here touches the game:
/// a script is read whole, and refused whole, before the run creates anything.
///
/// Reading rules: lines end with LF or CRLF; a UTF-8 byte-order mark at the
/// start is skipped; spaces and tabs around a line are ignored; a line may hold
/// no control character but the tab and must be valid UTF-8; numbers are
/// finite and each verb states its range (script_runner.h lists the verbs).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct ScriptStep {
  enum class Kind {
    Click,
    Touch,
    TouchIfShown,
    Lift,
    Press,
    Hold,
    Release,
    Type,
    Tilt,
    Wait,
    WaitFrames,
    WaitScene,
    Expect,
    ExpectContains,
    Screenshot,
    Background,
    Foreground,
    LowMemory,
    Quit
  };
  Kind kind = Kind::Quit;
  int line = 0;
  std::string source;   ///< the line as written, for messages
  std::string target;   ///< label or name, key, text, file, scene
  std::string text;     ///< expected text
  double number = 0.0;  ///< seconds, frames, tilt, time-out
  bool off = false;     ///< "tilt off"
};

/// Ranges of the numbers a script may hold.
inline constexpr double kScriptLongestWaitSeconds = 3600.0;  ///< wait, wait-scene's time-out
inline constexpr long kScriptMostWaitFrames = 216000;        ///< wait-frames: an hour at 60 fps
inline constexpr double kScriptSceneWaitSeconds = 60.0;      ///< wait-scene's default time-out
inline constexpr size_t kScriptMostBytes = 1 << 20;          ///< a longer file is not a script

/// The steps of `text`; on the first bad line nothing, with `error` naming it
/// (`line 3 "wait nan": wait needs ...`).
std::optional<std::vector<ScriptStep>> parseScriptSteps(std::string_view text, std::string& error);
/// The same for a file (refused when it is a folder, unreadable or too long).
std::optional<std::vector<ScriptStep>> readScriptFile(const std::string& file, std::string& error);
/// `line N "TEXT"`, the text escaped: how every message names a step.
std::string describeScriptLine(int line, std::string_view source);
/// The SDL key code of a key name a script may press (escape, return, ...).
std::optional<int> scriptKeyNamed(std::string_view name);

}  // namespace bl
