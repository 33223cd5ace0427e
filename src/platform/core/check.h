#pragma once
/// BL_CHECK: a programmer-mistake check that holds in every build type (assert
/// vanishes in Release). On failure it prints the condition, the message and the
/// place, then aborts: going on would touch freed or wrong memory.
#include <cstdio>
#include <cstdlib>

namespace bl::detail {
[[noreturn]] inline void checkFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}
}  // namespace bl::detail

#define BL_CHECK(condition, message) \
  ((condition) ? static_cast<void>(0) : ::bl::detail::checkFailed(#condition, message, __FILE__, __LINE__))
