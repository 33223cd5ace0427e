#pragma once
// Runs a check in a forked child (for what must happen in another process, or
// without root's right to ignore file permissions) and brings its failures back.
#include <gtest/gtest.h>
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

}  // namespace bl::test
