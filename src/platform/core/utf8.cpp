#include "utf8.h"

namespace bl::utf8 {

namespace {
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

char32_t next(std::string_view text, size_t& pos) {
  auto b0 = static_cast<unsigned char>(text[pos]);
  int extra;
  char32_t cp;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + extra >= text.size()) {  // cut short by the end of the text
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    auto b = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(b)) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

size_t nextBoundary(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  next(text, pos);
  return pos;
}

size_t alignToBoundary(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  // Walk from the start so malformed bytes count as one code point each, the
  // same way next() reads them.
  size_t at = 0;
  while (at < text.size()) {
    size_t after = at;
    next(text, after);
    if (after > pos) return at;
    at = after;
  }
  return text.size();
}

size_t previousBoundary(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  return alignToBoundary(text, alignToBoundary(text, pos) == pos ? pos - 1 : pos);
}

size_t length(std::string_view text) {
  size_t n = 0;
  for (size_t pos = 0; pos < text.size(); ++n) next(text, pos);
  return n;
}

std::string_view prefix(std::string_view text, size_t maxCodePoints) {
  size_t pos = 0;
  for (size_t n = 0; n < maxCodePoints && pos < text.size(); ++n) next(text, pos);
  return text.substr(0, pos);
}

}  // namespace bl::utf8
