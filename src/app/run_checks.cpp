#include "app/run_checks.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/core/scenes.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// A build index is a scene only when something builds it.
bool hasScene(int buildIndex) {
  const SceneInfo* s = sceneTable().byIndex(buildIndex);
  return s && s->build;
}

int resolveScene(const std::string& scene) {
  int idx = -1;
  auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), idx);
  if (ec == std::errc() && p == scene.data() + scene.size()) return hasScene(idx) ? idx : -1;
  const SceneInfo* s = sceneTable().byName(scene);
  return s && hasScene(s->buildIndex) ? s->buildIndex : -1;
}

// Files the kernel serves (/proc, /sys and their kin) look regular but take
// no report: they open for writing and fail at the write.
bool isKernelFile(const std::string& path) {
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC: return true;
    default: return false;
  }
}

}  // namespace

std::string checkRun(const Options& options, CheckedRun& run) {
  run.startScene = resolveScene(options.scene);
  if (run.startScene < 0)
    return "unknown scene '" + options.scene + "' (use a build index 0..12 that has a scene, or a scene name)";
  if (options.untilScene && !hasScene(*options.untilScene))
    return "--until-scene " + std::to_string(*options.untilScene) + " names no scene";
  if (!options.reportFile.empty())
    if (auto why = whyNotWritable(options.reportFile))
      return "cannot write the report to '" + options.reportFile + "': " + *why;
  if (options.screenshotAt && !options.headless)
    if (auto why = whyNotWritable(options.screenshotFile))
      return "cannot write the screenshot to '" + options.screenshotFile + "': " + *why;
  if (!options.dataDir.empty())
    if (auto why = whyNotAFolder(options.dataDir))
      return "cannot use the data folder '" + options.dataDir + "': " + *why;
  if (!options.scriptFile.empty()) {
    std::string error;
    run.script = ScriptRunner::load(options.scriptFile, error);
    if (run.script) error = run.script->unknownScene();
    if (!error.empty()) {
      run.script.reset();
      return "--script " + options.scriptFile + ": " + error;
    }
  }
  return "";
}

std::optional<std::string> whyNotWritable(const std::string& path) {
  struct stat st {};
  bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return "it is a folder";
  if (existed && !S_ISREG(st.st_mode)) return "it is not a regular file (a device, a pipe or a socket)";
  if (existed && isKernelFile(path)) return "it is a file of the kernel's, not a regular file";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return std::nullopt;
}

std::optional<std::string> whyNotAFolder(const std::string& dir) {
  // The folder itself, or the nearest part of its path that exists.
  fs::path at = dir;
  struct stat st {};
  while (::stat(at.empty() ? "." : at.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return "'" + at.string() + "': " + std::strerror(errno);
    if (!at.has_relative_path() || at.parent_path() == at) return "no part of it exists";
    at = at.parent_path();
  }
  const std::string where = at.empty() ? "." : at.string();
  if (!S_ISDIR(st.st_mode)) return where == dir ? "not a folder" : "'" + where + "' is not a folder";
  // Modes alone do not say it (root ignores them, a read-only mount does not):
  // make a file there and take it away again.
  const fs::path probe = fs::path(where) / (".brisklane-write-check-" + std::to_string(::getpid()));
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {  // left by a run of the same id that died at this line
    ::unlink(probe.c_str());
    fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    const std::string why = std::strerror(errno);
    return where == dir ? "cannot make files in it: " + why : "cannot make files in '" + where + "': " + why;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace bl
