#pragma once
/// ScriptRunner: `--script FILE` drives the real game from a plain text file,
/// in a window or headless, one step a line ('#' starts a comment):
///
///   click LABEL|NAME        tap the button (or toggle, text field)
///                           whose label reads LABEL or whose object is NAME,
///                           through the pointer path a finger takes; waits until
///                           it can be reached
///   press KEY               down and up again a frame later (escape, return,
///                           up, down, left, right, space, tab, p, s, r, c, n, a, d)
///   hold KEY / release KEY  keep a key down, let it go
///   type TEXT               types TEXT into the focused text field
///   tilt X | tilt off       tilt reading x (-1..1), or back to the devices
///   wait S                  S seconds of game time
///   wait-frames N           N frames
///   wait-scene N|NAME [S]   until that scene is on (at most S s of wall time, default 60)
///   expect NAME TEXT        the label NAME reads exactly TEXT (waits up to 5 s)
///   expect-contains NAME T  the label NAME contains T
///   screenshot FILE.png     a screenshot of the window (headless: noted and skipped)
///   quit                    ends the run (the end of the file does too)
///
/// A step that cannot complete fails the run: the line and the reason are
/// logged and the game exits with status 1.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bl {

class Engine;
class FrameHost;

struct ScriptStep {
  enum class Kind {
    Click,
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
    Quit
  };
  Kind kind = Kind::Quit;
  int line = 0;
  std::string target;   ///< label or name, key, text, file, scene
  std::string text;     ///< expected text
  double number = 0.0;  ///< seconds, frames, tilt, time-out
  bool off = false;     ///< "tilt off"
};

class ScriptRunner {
 public:
  /// Reads a script; on a bad line returns nothing and sets `error` ("line N: ...").
  static std::optional<ScriptRunner> load(const std::string& file, std::string& error);
  static std::optional<ScriptRunner> parse(const std::string& text, std::string& error);

  /// Before each engine frame, after the host polled its events.
  void beforeFrame(Engine& engine, FrameHost& host);
  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  bool run(const ScriptStep& s, Engine& engine, FrameHost& host);  // true: step done
  void fail(const ScriptStep& s, const std::string& why);
  void next();

  std::vector<ScriptStep> steps_;
  size_t at_ = 0;
  bool finished_ = false, failed_ = false;
  // Progress of the current step.
  bool begun_ = false;
  int phase_ = 0;
  double until_ = 0.0;
  long framesLeft_ = 0;
  double wallStart_ = 0.0;
  glm::vec2 pressAt_{0.0f};
};

}  // namespace bl
