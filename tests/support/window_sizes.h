#pragma once
// The window sizes the screens are held to: the desktop sizes a player opens,
// and a wide phone. Add a row (a phone, with its safe-area insets) and every
// check over this table covers it.
#include <array>

#include "platform/ui/safe_area.h"

namespace bl::test {

struct WindowSize {
  const char* name;
  int width, height;
  SafeAreaInsets safeArea{};
};

// A notch in landscape: 100 px off the left edge.
inline constexpr SafeAreaInsets kLeftNotch{.left = 100};

inline constexpr std::array kWindowSizes{
    WindowSize{"640x360", 640, 360},
    WindowSize{"1280x720", 1280, 720},
    WindowSize{"1920x1080", 1920, 1080},
    // Phones in landscape (20:9, 19.5:9, 20:9 small, 16:10 tablet, 4:3 tablet),
    // each also with a notch.
    WindowSize{"2400x1080", 2400, 1080},
    WindowSize{"2400x1080 notch", 2400, 1080, kLeftNotch},
    WindowSize{"2340x1080", 2340, 1080},
    WindowSize{"2340x1080 notch", 2340, 1080, kLeftNotch},
    WindowSize{"1600x720", 1600, 720},
    WindowSize{"1600x720 notch", 1600, 720, kLeftNotch},
    WindowSize{"1280x800", 1280, 800},
    WindowSize{"1280x800 notch", 1280, 800, kLeftNotch},
    WindowSize{"2048x1536", 2048, 1536},
    WindowSize{"2048x1536 notch", 2048, 1536, kLeftNotch},
};

}  // namespace bl::test
