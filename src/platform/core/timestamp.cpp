/*
 * Formats the current local time to whole seconds, so two calls within one second return the same
 * text.
 */
#include "timestamp.h"

#include <ctime>

namespace bl {

std::string localTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace bl
