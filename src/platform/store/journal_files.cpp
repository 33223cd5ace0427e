/*
 * Inspects and repairs the two journal files beside a store. journalProblem() and
 * journalHoldsChanges() only look, using lstat so that a link counts as a link and not as its
 * target. repairJournals() changes the disk, mildest step first: it restores the mode, and only if
 * that fails and the caller says it is alone does it remove the -shm or swap the -wal for a copy.
 */
#include "journal_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"

namespace bl::prefs_file {

namespace {

// The -wal comes first because its repair probes the lock on the -shm, which the second round may
// remove.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

// Expects the mode of something other than a regular file: whatever matches none of the tests is
// called a device.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

bool canReadAndWrite(const std::string& path) { return access(path.c_str(), R_OK | W_OK) == 0; }

// Any process's lock on the file: SQLite's connections hold one on the -shm
// for as long as they are open.
bool lockedByAnyone(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // nobody can use a -shm we cannot open either
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  // F_GETLK takes no lock; it sets l_type to F_UNLCK when nothing conflicts. A write lock
  // conflicts with readers and writers alike, and the zeroed start and length cover the whole
  // file. A failed query counts as locked.
  bool locked = fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

bool readFile(const std::string& path, std::vector<char>& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  ::close(fd);
  // Zero means the end of the file was reached; a read error leaves -1, so a partial read is not
  // taken for the whole.
  return n == 0;
}

// Writes `bytes` to a new file beside `path` and renames it over `path`, so
// the journal is never half there.
bool replaceWithCopy(const std::string& path, mode_t mode, std::string& why) {
  std::vector<char> bytes;
  if (!readFile(path, bytes)) {
    why = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  // The copy sits in the same folder because rename() cannot cross file systems. A leftover from
  // an interrupted run is unlinked first, or O_EXCL would make the open fail.
  const std::string fresh = path + ".repair";
  ::unlink(fresh.c_str());
  int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    why = std::string("cannot make a copy: ") + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that a crash cannot leave the journal's name on data that never
  // reached the disk.
  bool ok = done == bytes.size() && fsync(fd) == 0;
  // close() stands first so that it runs even when the write has already failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(fresh.c_str(), path.c_str()) == 0) return true;
  why = std::string("cannot write the copy: ") + std::strerror(errno);
  ::unlink(fresh.c_str());
  return false;
}

}  // namespace

std::string journalProblem(const std::string& file) {
  for (const char* suffix : kJournalSuffixes) {
    const std::string path = file + suffix;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return path + " is " + kindOf(st.st_mode) + ", not a file: remove it so progress can be saved";
  }
  return "";
}

bool journalHoldsChanges(const std::string& file) {
  struct stat st {};
  return lstat((file + "-wal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

void repairJournals(const std::string& file, bool alone) {
  struct stat store {};
  if (stat(file.c_str(), &store) != 0 || !canReadAndWrite(file)) return;
  // Keeps only the permission bits and adds read and write for the owner: a store of 0464 gives
  // 0664.
  const mode_t mode = (store.st_mode & 0777) | S_IRUSR | S_IWUSR;
  for (const char* suffix : kJournalSuffixes) {
    const std::string path = file + suffix;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || canReadAndWrite(path)) continue;
    // SQLite opens a journal file it cannot write read-only, and then refuses
    // every write to the store ("attempt to write a readonly database").
    if (chmod(path.c_str(), mode) == 0 && canReadAndWrite(path)) {
      logInfo("prefs: ", path, " could not be written; its mode is the store's again");
      continue;
    }
    // The steps below put a different file under the name, while a process that has the old one
    // open would go on using the old one.
    if (!alone) {
      logWarning("prefs: ", path, " cannot be written, and another copy of the game has the folder open");
      continue;
    }
    if (std::string(suffix) == "-shm") {
      if (lockedByAnyone(path)) {
        logWarning("prefs: ", path, " cannot be written and another program has it open");
      } else if (::unlink(path.c_str()) == 0) {
        logInfo("prefs: removed ", path, ", which could not be written; SQLite makes it anew");
      } else {
        logWarning("prefs: cannot remove ", path, ": ", std::strerror(errno));
      }
      continue;
    }
    std::string why;
    if (lockedByAnyone(file + "-shm"))
      logWarning("prefs: ", path, " cannot be written and another program has the store open");
    else if (replaceWithCopy(path, mode, why))
      logInfo("prefs: ", path, " could not be written; replaced by a copy of it that can");
    else
      logWarning("prefs: ", path, " cannot be written (", why, ")");
  }
}

}  // namespace bl::prefs_file
