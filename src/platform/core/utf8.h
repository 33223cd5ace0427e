#pragma once
/// UTF-8 helpers for labels, text fields and the log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bl::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point at `pos` and moves `pos` past it; a malformed sequence
/// gives U+FFFD and moves one byte.
char32_t next(std::string_view text, size_t& pos);
/// As next(), and whether the bytes read were a code point: false for a
/// malformed byte, which next() reads as U+FFFD (a real U+FFFD is true).
inline bool nextIsValid(std::string_view text, size_t& pos, char32_t& cp) {
  const size_t start = pos;
  cp = next(text, pos);
  return cp != kReplacement || pos - start == 3;
}
/// C0 controls, DEL and C1 controls: what no line of text should carry raw.
constexpr bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }
/// Byte offset of the code point before `pos` (0 stays 0).
size_t previousBoundary(std::string_view text, size_t pos);
/// Byte offset after the code point at `pos` (end stays end).
size_t nextBoundary(std::string_view text, size_t pos);
/// Moves `pos` back onto a code point boundary.
size_t alignToBoundary(std::string_view text, size_t pos);
/// Number of code points.
size_t length(std::string_view text);
/// `text` cut to at most `maxCodePoints` code points, never splitting one.
std::string_view prefix(std::string_view text, size_t maxCodePoints);

}  // namespace bl::utf8
