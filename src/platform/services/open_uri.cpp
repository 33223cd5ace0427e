/*
 * Checks a URI against a short list of schemes before SDL passes it to the system, and
 * percent-encodes text that is to become part of one. openUri() relies on isOpenableUri() for the
 * whole decision, so a new scheme is added there.
 */
#include "open_uri.h"

#include "platform/sdl/sdl_library.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace bl {

namespace {

// Only `text` is lowercased, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool isOpenableUri(std::string_view uri) {
  // A space or control byte would let the URI be read as something else by the
  // handler; escaped URIs never contain them.
  bool clean = std::none_of(uri.begin(), uri.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b <= 32 || b == 127;
  });
  if (!clean) return false;
  // The size test refuses a bare scheme: "mailto:" is 7 bytes, so at least one more must follow.
  if (startsWithNoCase(uri, "mailto:")) return uri.size() > 7;
  if (startsWithNoCase(uri, "https://")) return uri.size() > 8;
  if (startsWithNoCase(uri, "http://")) return uri.size() > 7;
  return false;
}

bool openUri(const std::string& uri) {
  if (!isOpenableUri(uri)) {
    logWarning("openUri: refused \"", uri.substr(0, 80), "\" (only mailto:, https: and http:)");
    return false;
  }
  if (sdl::api().OpenURL(uri.c_str()) != 0) {
    logWarning("openUri: the system could not open the URI: ", sdl::api().GetError());
    return false;
  }
  // Logs the scheme up to its colon, which keeps the mail address or page out of the log.
  logDiag("openUri: opened ", uri.substr(0, uri.find(':') + 1), " URI");
  return true;
}

std::string escapeUri(std::string_view text) {
  static constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Worst case: each byte becomes three.
  out.reserve(text.size() * 3);
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b == ' ') {
      out += "%20";
    } else if (b < 32 || b > 126 || kEscaped.find(c) != std::string_view::npos) {
      // Works byte by byte: '@' is 0x40 and gives "%40", and a two-byte UTF-8 letter gives two
      // escapes.
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace bl
