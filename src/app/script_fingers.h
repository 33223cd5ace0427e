#pragma once
/// The fingers a script keeps on the screen (`touch`, `lift`): each its own
/// SDL finger, so several are down at once as a player's are (brake and fire,
/// a steering button and nitro), independent of the taps `click` makes.
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace bl {

class ScriptFingers {
 public:
  ~ScriptFingers() { liftAll(); }
  /// A new finger goes down at `at` (window px) for the control `name`.
  void down(const std::string& name, glm::vec2 at);
  /// The finger on `name` comes up where it went down; false when none was down.
  bool lift(const std::string& name);
  bool isDown(const std::string& name) const { return byName_.count(name) > 0; }
  /// Every finger still down comes up (the script ended).
  void liftAll();

 private:
  struct Finger {
    long id;
    glm::vec2 at;
  };
  std::map<std::string, Finger> byName_;
  long nextId_ = 100;  // clear of the tap's finger
};

/// Sends one SDL finger event of the script's touch device (window px).
void sendScriptFinger(long fingerId, glm::vec2 at, bool down);

}  // namespace bl
