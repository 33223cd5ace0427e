#pragma once
/// The game's colours, one home for every scene builder: the colour helper,
/// the screens' palette (menus, garage, race HUD) and the colours shared by
/// the car meshes. A colour only one mesh uses may stay beside that mesh,
/// under a name that says what it paints.
#include <glm/glm.hpp>

namespace bl::palette {

/// An RGB colour with its alpha (opaque unless said).
constexpr glm::vec4 rgba(glm::vec3 c, float alpha = 1.0f) { return {c, alpha}; }

// The full-screen menus (title, choices, settings, finish) and the garage.
inline constexpr glm::vec4 kBackdrop{0.06f, 0.09f, 0.16f, 1.0f};
inline constexpr glm::vec4 kCard{0.11f, 0.15f, 0.25f, 0.96f};
inline constexpr glm::vec4 kRowLine{0.2f, 0.26f, 0.4f, 1.0f};
inline constexpr glm::vec4 kMuted{0.72f, 0.78f, 0.9f, 1.0f};
inline constexpr glm::vec4 kWarning{1.0f, 0.78f, 0.35f, 1.0f};  // a fault the player should know of
inline constexpr glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1.0f};
// Fills that carry white text are dark enough for 4.5:1 against it (WCAG);
// tests/layout/screen_contrast_test.cpp measures every screen.
inline constexpr glm::vec4 kAccent{0.10f, 0.48f, 0.28f, 1.0f};
inline constexpr glm::vec4 kSecondary{0.22f, 0.3f, 0.48f, 1.0f};
inline constexpr glm::vec4 kSnow{0.86f, 0.92f, 1.0f, 1.0f};
/// The dimming layer behind "Loading...".
inline constexpr glm::vec4 kLoadingShade{0.0f, 0.0f, 0.0f, 0.7f};
/// The ground tiles, one colour a season, each dark enough for white text.
inline constexpr glm::vec4 kWinterTile{0.20f, 0.38f, 0.70f, 1.0f};
inline constexpr glm::vec4 kAutumnTile{0.66f, 0.32f, 0.08f, 1.0f};
inline constexpr glm::vec4 kSpringTile{0.16f, 0.48f, 0.22f, 1.0f};
inline constexpr glm::vec4 kSummerTile{0.60f, 0.41f, 0.04f, 1.0f};
/// The menu button picked with the keys or a pad.
inline constexpr glm::vec4 kSelectedFill{1.0f, 0.86f, 0.4f, 1.0f};
inline constexpr glm::vec4 kSelectedOutline{1.0f, 0.9f, 0.5f, 1.0f};
/// The garage's attachment tiles and the shade behind its panels.
inline constexpr glm::vec4 kTile{0.16f, 0.2f, 0.31f, 0.95f};
inline constexpr glm::vec4 kPanelShade{0.0f, 0.0f, 0.0f, 0.62f};

// The race HUD.
inline constexpr glm::vec4 kHudPanel{0.06f, 0.09f, 0.16f, 0.8f};  // a bright sky shows through only a little
inline constexpr glm::vec4 kHudCaption{0.70f, 0.85f, 1.0f, 1.0f};
inline constexpr glm::vec4 kHudValue{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kHudCard{0.08f, 0.12f, 0.22f, 0.96f};
inline constexpr glm::vec4 kHudOutline{0.55f, 0.75f, 1.0f, 0.9f};
inline constexpr glm::vec4 kHudButton{0.1f, 0.12f, 0.18f, 0.72f};
inline constexpr glm::vec4 kHudNitro{0.72f, 0.30f, 0.04f, 0.92f};

// The car meshes.
inline constexpr glm::vec4 kTireRubber{0.09f, 0.09f, 0.10f, 1.0f};
inline constexpr glm::vec4 kGlass{0.16f, 0.24f, 0.33f, 1.0f};
inline constexpr glm::vec4 kChrome{0.80f, 0.82f, 0.86f, 1.0f};
inline constexpr glm::vec4 kDarkMetal{0.22f, 0.22f, 0.25f, 1.0f};
inline constexpr glm::vec4 kUnderbody{0.12f, 0.12f, 0.13f, 1.0f};
inline constexpr glm::vec4 kHeadlight{1.0f, 0.97f, 0.85f, 1.0f};
inline constexpr glm::vec4 kTaillight{0.85f, 0.06f, 0.05f, 1.0f};

}  // namespace bl::palette
