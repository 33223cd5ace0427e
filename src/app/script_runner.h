#pragma once
/// ScriptRunner: `--script FILE` drives the real game from a plain text file,
/// in a window or headless, one step a line ('#' starts a comment):
///
///   click LABEL|NAME        tap the button (or toggle, text field)
///                           whose label reads LABEL or whose object is NAME,
///                           through the pointer path a finger takes; waits until
///                           it can be reached
///   touch LABEL|NAME        a finger of its own goes down on that control and
///                           stays (waits until it can be reached); several
///                           fingers may be down at once
///   touch-if-shown L|NAME   the same if the control can be reached now, else
///                           nothing (a fire button shown only with a weapon)
///   lift LABEL|NAME         the finger on that control comes up (a tap when it
///                           is still over it); nothing when none is down
///   press KEY               down and up again a frame later (escape, return,
///                           up, down, left, right, space, tab, p, s, r, c, n, a, d)
///   hold KEY / release KEY  keep a key down, let it go
///   type TEXT               types TEXT into the focused text field
///   tilt X | tilt off       tilt reading x (-1 to 1), or back to the devices
///   wait S                  S seconds (0 to 3600) of game time; while the game
///                           is paused each frame counts its real length, so a
///                           wait ends on a paused game too
///   wait-frames N           N frames (a whole number, 0 to 216000)
///   wait-scene N|NAME [S]   until that scene is on (build index 0..12 or name; at
///                           most S s of wall time, above 0 to 3600, default 60)
///   expect NAME TEXT        the label NAME reads exactly TEXT (waits up to 600 frames)
///   expect-contains NAME T  the label NAME contains T
///   screenshot FILE.png     a screenshot of the window (headless: noted and skipped)
///   background              the app leaves the screen as a phone's home button
///                           sends it (SDL's will- and did-enter-background)
///   foreground              the app comes back (will- and did-enter-foreground)
///   low-memory              the system warns of low memory
///   quit                    ends the run (the end of the file does too)
///
/// The whole file is read and checked before the run creates anything
/// (script_steps.h gives the reading rules): a bad line ends the run with one
/// line naming it and status 2. A step that cannot complete fails the run: the
/// line and the reason are logged and the game exits with status 1.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/script_fingers.h"
#include "app/script_steps.h"

namespace bl {

class Engine;
class FrameHost;

class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  /// Reads a script; on a bad line returns nothing and sets `error`
  /// (`line N "TEXT": why`).
  static std::optional<ScriptRunner> load(const std::string& file, std::string& error);
  static std::optional<ScriptRunner> parse(const std::string& text, std::string& error);
  /// Why a step names a scene the scene table does not build ("" when none does).
  std::string unknownScene() const;

  /// Before each engine frame, after the host polled its events.
  void beforeFrame(Engine& engine, FrameHost& host);
  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  bool run(const ScriptStep& s, Engine& engine, FrameHost& host);  // true: step done
  // The steps that take several frames; each true when done.
  bool runClick(const ScriptStep& s, Engine& engine);
  bool runTouch(const ScriptStep& s, Engine& engine);
  bool runWait(Engine& engine);
  bool runExpect(const ScriptStep& s, Engine& engine);
  void fail(const ScriptStep& s, const std::string& why);
  void next();

  std::vector<ScriptStep> steps_;
  ScriptFingers fingers_;
  size_t at_ = 0;
  bool finished_ = false, failed_ = false;
  // Progress of the current step.
  bool begun_ = false;
  int phase_ = 0;
  double until_ = 0.0;          // game time at which a wait ends
  double pausedCredit_ = 0.0;   // real seconds of paused frames, counted towards a wait
  double lastGameTime_ = 0.0;   // game time at the previous frame of this step
  long framesLeft_ = 0;
  double wallStart_ = 0.0;
  glm::vec2 pressAt_{0.0f};
};

}  // namespace bl
