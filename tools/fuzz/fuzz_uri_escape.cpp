// Fuzz target: URI escaping. Every escaped text decodes back to itself, holds
// only safe characters, and makes a mailto URI the opener accepts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services/open_uri.h"

namespace {
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string escaped = bl::escapeUri(text);
  std::string decoded;
  for (size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c <= ' ' || c > '~') std::abort();  // nothing unsafe is left as it is
    if (c == '%') {
      if (i + 2 >= escaped.size()) std::abort();  // a cut-off escape
      int hi = hex(escaped[i + 1]), lo = hex(escaped[i + 2]);
      if (hi < 0 || lo < 0) std::abort();
      decoded.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      decoded.push_back(c);
    }
  }
  if (decoded != text) std::abort();
  if (!bl::isOpenableUri("mailto:someone@example.org?subject=" + escaped + "&body=" + escaped)) std::abort();
  return 0;
}
