/*
 * Tries the real operation on a path, an open for writing or a folder creation, and hands back the
 * system's reason when it fails.
 */
#include "app/run_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bl {

namespace fs = std::filesystem;

std::optional<std::string> whyNotWritable(const std::string& path) {
  struct stat st {};
  bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return "it is a folder";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  // Only a path that stat did not find is removed, so an earlier file stays.
  if (!existed) ::unlink(path.c_str());
  return std::nullopt;
}

std::optional<std::string> whyNotAFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(dir, ec)) return "not a folder";
  return std::nullopt;
}

}  // namespace bl
