// Fuzz target: the store's read path on any bytes, in memory (a file costs a
// millisecond of system calls an input; fuzz_store_file takes that road): the
// checks that decide whether the bytes are a store, then every row read.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/store/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
  auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
  if (size) std::memcpy(image, data, size);
  if (sqlite3_deserialize(db, "main", image, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  bl::prefs_file::Opened o = bl::prefs_file::checkConnection(db);
  if (o.verdict != bl::prefs_file::Verdict::Ours) return 0;  // closed by the check
  size_t rows = 0;
  bl::prefs_file::forEachRow(o.db, [&](const char* key, int, double) { rows += key[0] != 1; });
  sqlite3_close(o.db);
  return 0;
}
