#pragma once
// What the main menu tells the player when the save file is not working as it
// should: the store says so in the log, but a player only reads the screen.
#include <string>

#include "platform/store/prefs.h"

namespace bl {

/// One line for the player, or "" when progress is being saved normally.
/// `movedAside` is where a damaged save file was kept ("" when none was).
std::string storeNoticeText(Prefs::Status status, const std::string& movedAside);

}  // namespace bl
