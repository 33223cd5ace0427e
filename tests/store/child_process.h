#pragma once
// Runs a check in a forked child (for what must happen in another process, or
// without root's right to ignore file permissions) and brings its failures back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace bl::test {

/// Collects failures inside the child; the parent reports them.
struct ChildChecks {
  std::string failures;
  void expect(bool ok, const std::string& what) {
    if (!ok) failures += what + "\n";
  }
};

/// The user id a child takes to run without root's permission override.
inline constexpr uid_t kNobody = 65534;

/// Forks; the child runs `body` (after becoming `nobody` when asked and running
/// as root) and exits. Returns the child's failures ("" when all held).
inline std::string inChild(const std::function<void(ChildChecks&)>& body, bool asNobody = false) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    ChildChecks checks;
    if (asNobody && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
      checks.expect(false, "cannot become nobody");
    else
      body(checks);
    if (!checks.failures.empty() && write(fds[1], checks.failures.data(), checks.failures.size()) < 0) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    out += "child ended with status " + std::to_string(status) + "\n";
  return out;
}

/// Forks a child that calls `writeOnce(i)` for i = 1, 2, ... and reports each
/// one that returned true as acknowledged; kills it with SIGKILL after about
/// `acks` acknowledgements, at whatever it is doing then. Returns the last
/// acknowledged i (0 when the child never got that far or was not killed).
inline int32_t killWriterAfter(int acks, const std::function<bool(int32_t)>& writeOnce) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid < 0) return 0;
  if (pid == 0) {
    close(fds[0]);
    for (int32_t i = 1;; ++i) {
      if (!writeOnce(i)) _exit(3);
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(fds[1]);
  int32_t last = 0, v = 0;
  for (int n = 0; n < acks && read(fds[0], &v, sizeof v) == sizeof v; ++n) last = v;
  kill(pid, SIGKILL);
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? last : 0;
}

}  // namespace bl::test
