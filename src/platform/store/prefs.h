#pragma once
/// The preferences store: int and float values under text keys, on SQLite.
///
/// - An absent key reads 0 / 0.0; a key read as the other type also reads 0.
/// - Every write outside a transaction is committed (WAL journal,
///   synchronous=FULL) before the call returns, so a later read sees it and
///   killing the process never loses it.
/// - Writes that belong together (a race's scores and money, a purchase) go in
///   one `Prefs::Transaction`: they reach the file together when it commits, or
///   not at all (rolled back, or the process dies first). Reads inside it see its
///   pending writes. Transactions nest: an inner one joins the outer, and the
///   outer commits only if no inner one was abandoned.
/// - A stored integer outside the int32 range reads as the nearest limit.
/// - addInt() adds inside the write: the file's value is read and the sum
///   stored in one SQLite transaction, so two copies of the game on one folder
///   (SQLite's WAL locking lets both write) each add their own races.
/// - A file that is not a valid store is moved aside as
///   "<file>.corrupt-YYYYMMDD-HHMMSS[-N]" (never deleted, never over an earlier
///   one, never while another copy has the folder), one error line is logged,
///   and the store starts empty. A valid file that cannot be used now is never
///   moved: one that cannot be written (read-only, a full disk, a journal that
///   is not a file) is read, and its writes kept and tried again; one that
///   cannot be read (locked by another program, no permission) plays in memory.
/// - The game thread never waits for a lock: a write that meets one is kept and
///   tried again by retrySaving() (once a frame) until it lands.
/// - Until open() is called, the store lives in memory (tests, tools).
/// - One thread at a time: the game thread, or a phone's life-cycle handler
///   on another thread while the game loop waits for it (saveNow()).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace bl {

struct Prefs {
  using Value = std::variant<int32_t, float>;

  /// How far writes get.
  enum class Status {
    Memory,     ///< no file was asked for (tests, tools)
    Saving,     ///< every write reaches the file before the call returns
    Retrying,   ///< the file is read but refuses writes (disk full, read-only,
                ///< locked for long): they are kept for this run and tried again
    NotSaving,  ///< the file cannot be read (locked by another program, no
                ///< permission, damaged and not movable): this run plays in memory
  };

  /// Opens (creating when needed) "<dir>/prefs.db", waiting up to
  /// `waitSeconds` for another program's lock on it (start-up only).
  /// False when the store plays in memory for this run: the file cannot be read
  /// (it is kept as it is), or no fresh file can be made. A file that SQLite
  /// calls not a database or corrupt, or whose table has another shape, is
  /// moved aside (never overwriting an earlier one).
  static bool open(const std::string& dir, double waitSeconds = 2.0);
  /// Closes the file (trying the unsaved writes a last time, waiting up to 1 s
  /// for a lock); an open transaction is dropped.
  static void close();
  /// Tries the writes the file refused again, at most every 0.25 s and without
  /// waiting for a lock. Called once a frame.
  static void retrySaving();
  /// Writes what the file refused so far at once, not at the next retry,
  /// waiting up to `waitSeconds` for a lock: the app is leaving the screen and
  /// may be killed without another frame. True when nothing is left unsaved.
  /// (Inside a transaction it does nothing: the batch is not done yet.)
  static bool saveNow(double waitSeconds = 0.25);
  /// Path of the open file ("" in memory).
  static std::string path();
  /// Where the last open() moved a bad file to ("" when it did not).
  static std::string movedAsidePath();
  static Status status();
  /// Writes kept in memory because the file refused them.
  static size_t unsavedCount();

  static int32_t getInt(const std::string& key);
  static float getFloat(const std::string& key);
  static void setInt(const std::string& key, int32_t value);
  static void setFloat(const std::string& key, float value);
  /// Adds `delta` to an int key, saturating at the int32 limits instead of
  /// wrapping; returns the stored value.
  static int32_t addInt(const std::string& key, int64_t delta);
  /// Every stored key with its value (reports, tests).
  static std::map<std::string, Value> all();
  /// Empties the store (tests).
  static void clearAll();

  /// A scoped batch of writes. Commit with commit(); leaving the scope without
  /// committing rolls every write of the batch back.
  ///
  ///   Prefs::Transaction t;
  ///   Prefs::setInt(keys::TotalScore, money - price);
  ///   Prefs::setInt("LCoupe_v1", 1);
  ///   t.commit();
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Stores the batch. True when it is on disk (or, nested, when the outer
    /// transaction can still commit). A second call answers the first's result.
    bool commit();
    /// Drops the batch (also what the destructor does without commit()).
    void rollback();

   private:
    bool finish(bool keep);
    uint64_t generation_;  ///< the store's open count when this began
    bool done_ = false;
    bool committed_ = false;
  };
  /// Runs `fn` in a transaction and commits it; true when it is stored.
  static bool transaction(const std::function<void()>& fn);
};

/// The data directory: --data-dir when given, else $XDG_DATA_HOME/brisklane,
/// else ~/.local/share/brisklane. Created when missing.
std::optional<std::string> resolveDataDir(const std::string& override);

}  // namespace bl
