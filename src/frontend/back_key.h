#pragma once
/// BackKeyHold: "while the back key is held" for one screen.
///
/// A hold that began on an earlier screen does not count: Escape pressed once on
/// the ground-choice screen leads back to the garage, not on through the
/// garage's own back key to the main menu while the key is still down.
#include "platform/input/input.h"

namespace bl {

class BackKeyHold {
 public:
  /// True while the back key is held, once it has been up at least once since
  /// this screen began (or went down within it).
  bool held() {
    if (!Input::backKey() || Input::backKeyDown()) armed_ = true;
    return armed_ && Input::backKey();
  }
  /// This hold has done its job (it closed a dialog): it counts again only
  /// once the key is let go and pressed anew.
  void disarm() { armed_ = false; }

 private:
  bool armed_ = false;
};

}  // namespace bl
