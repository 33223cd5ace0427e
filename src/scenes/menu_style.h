#pragma once
/// Colours shared by the full-screen menus (title screen, finish screen).
#include <glm/glm.hpp>

namespace bl::menu_style {

inline const glm::vec4 kBackdrop{0.06f, 0.09f, 0.16f, 1.0f};
inline const glm::vec4 kCard{0.11f, 0.15f, 0.25f, 0.96f};
inline const glm::vec4 kRowLine{0.2f, 0.26f, 0.4f, 1.0f};
inline const glm::vec4 kMuted{0.72f, 0.78f, 0.9f, 1.0f};
inline const glm::vec4 kWarning{1.0f, 0.78f, 0.35f, 1.0f};  // a fault the player should know of
inline const glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1.0f};
inline const glm::vec4 kAccent{0.16f, 0.62f, 0.38f, 1.0f};
inline const glm::vec4 kSecondary{0.22f, 0.3f, 0.48f, 1.0f};
inline const glm::vec4 kSnow{0.86f, 0.92f, 1.0f, 1.0f};
/// The dimming layer behind "Loading...".
inline const glm::vec4 kLoadingShade{0.0f, 0.0f, 0.0f, 0.7f};

}  // namespace bl::menu_style
