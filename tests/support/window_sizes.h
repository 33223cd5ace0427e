#pragma once
// The window sizes the screens are held to: the desktop sizes a player opens,
// and a wide phone. Add a row (a phone, with its safe-area insets) and every
// check over this table covers it.
#include <array>

#include "platform/ui/layout_check.h"

namespace bl::test {

struct WindowSize {
  const char* name;
  int width, height;
  SafeAreaInsets safeArea{};
};

inline constexpr std::array kWindowSizes{
    WindowSize{"640x360", 640, 360},
    WindowSize{"1280x720", 1280, 720},
    WindowSize{"1920x1080", 1920, 1080},
    WindowSize{"2400x1080", 2400, 1080},
};

}  // namespace bl::test
