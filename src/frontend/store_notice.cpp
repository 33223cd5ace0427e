/*
 * Picks the one line that tells the player about trouble with the save file, or an empty string
 * when there is none.
 */
#include "frontend/store_notice.h"

namespace bl {

std::string storeNoticeText(Prefs::Status status, const std::string& movedAside) {
  switch (status) {
    case Prefs::Status::NotSaving:
      return "Progress is not being saved in this run: the save file is in use or cannot be opened.";
    case Prefs::Status::Retrying:
      return "Progress is not saved yet: the save file is read-only, locked or the disk is full. The game keeps trying.";
    case Prefs::Status::Memory:
    case Prefs::Status::Saving: break;
  }
  // Reached only for the two statuses that break out of the switch, so current trouble with saving
  // hides this notice.
  if (!movedAside.empty()) return "The save file was damaged: it was kept aside and a new one started.";
  return "";
}

}  // namespace bl
