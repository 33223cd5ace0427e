#pragma once
/// The places inside the game a house ad may open, and the link form that
/// names them:
///
///   brisklane://garage      the garage (car-choice screen), as the menu's Garage
///   brisklane://game-mode   the game-mode screen
///   brisklane://ground/N    a single race on ground N (1 Winter .. 4 Summer),
///                           as that ground's button on the ground-choice screen
///
/// The table is fixed: any other brisklane:// link is logged and ignored, and
/// none of them is ever handed to the URI opener (the SDK keeps the two apart).
#include <optional>
#include <string_view>

namespace bl {

/// The scheme of the game's own places in an ad's link.
inline constexpr std::string_view kInGameLinkScheme = "brisklane";

struct InGamePlace {
  enum class Kind { Garage, GameMode, Ground };
  Kind kind;
  int ground = 0;  ///< 1..4 for Kind::Ground
};

/// The place a link names, or nothing for a link outside the table.
std::optional<InGamePlace> inGamePlace(std::string_view link);

/// Opens the place a link names through the screens' own loaders. False, with
/// a log line, for a link outside the table, during a race (an ad never ends
/// one) and while another screen is loading (the finish screen behind the
/// end-of-race ad must run first, it stores the race).
bool openInGamePlace(std::string_view link);

}  // namespace bl
