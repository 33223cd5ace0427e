#pragma once
/// The store's journal files ("<file>-wal", "<file>-shm") as SQLite finds them
/// on disk: what makes them unusable, and the repairs that are safe to make
/// before SQLite opens them. Internal to the store.
#include <string>

namespace bl::prefs_file {

/// Why the journal files beside `file` cannot be used, for the log ("" when
/// they can): one that exists but is not a regular file (a folder, a link).
/// SQLite reports a -wal folder as "unable to open database file" but opens a
/// -shm folder read-only and then refuses every write without saying why.
std::string journalProblem(const std::string& file);

/// True when "<file>-wal" is a regular file holding journal pages: changes
/// not yet copied into the file itself.
bool journalHoldsChanges(const std::string& file);

/// Makes -wal/-shm usable again when `file` itself can be written: a journal
/// file left unwritable (an older run on a read-only store made them with its
/// mode) is given the store's mode back. When that is not ours to change (another
/// user's file) and `alone` (no other copy of the game has the folder): a -shm
/// that no process has locked is removed (it holds nothing SQLite cannot rebuild
/// from the -wal), and a -wal is replaced by a copy of itself that we own
/// (its pages are the player's latest changes, so it is never just removed).
void repairJournals(const std::string& file, bool alone);

}  // namespace bl::prefs_file
