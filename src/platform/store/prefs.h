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
/// - A file that is not a valid store is moved aside as
///   "<file>.corrupt-YYYYMMDD-HHMMSS[-N]" (never deleted, never over an earlier
///   one), one error line is logged, and the store starts empty. A valid file
///   that cannot be used now (locked, unreadable, disk full) is never moved.
/// - Until open() is called, the store lives in memory (tests, tools).
/// - Single-threaded: the game thread alone calls it.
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
    Retrying,   ///< the file is kept but writes fail (disk full, read-only): they are
                ///< kept in memory for this run and tried again at every write
    NotSaving,  ///< the file cannot be used (another copy of the game holds the
                ///< folder, unreadable, locked): this run plays in memory
  };

  /// Opens (creating when needed) "<dir>/prefs.db", after taking the folder's
  /// lock (waiting up to `lockWaitSeconds` for another copy of the game).
  /// False when the store plays in memory for this run: the folder is taken, the
  /// file cannot be used (it is kept as it is), or no fresh file can be made.
  /// A file that SQLite calls not a database or corrupt, or whose table has
  /// another shape, is moved aside (never overwriting an earlier one).
  static bool open(const std::string& dir, double lockWaitSeconds = 2.0);
  /// Closes the file and the folder lock; an open transaction is dropped.
  static void close();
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
