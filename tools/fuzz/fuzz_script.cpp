// Fuzz target: the --script reader on any bytes. Besides not crashing, every
// script it takes keeps its numbers finite and in range, and every refusal is
// one printable line.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/script_steps.h"

namespace {

bool inRange(const bl::ScriptStep& s) {
  using Kind = bl::ScriptStep::Kind;
  if (!std::isfinite(s.number)) return false;
  switch (s.kind) {
    case Kind::Tilt: return s.off || (s.number >= -1.0 && s.number <= 1.0);
    case Kind::Wait: return s.number >= 0.0 && s.number <= bl::kScriptLongestWaitSeconds;
    case Kind::WaitFrames:
      return s.number >= 0.0 && s.number <= static_cast<double>(bl::kScriptMostWaitFrames) &&
             s.number == std::floor(s.number);
    case Kind::WaitScene: return !s.target.empty() && s.number > 0.0 && s.number <= bl::kScriptLongestWaitSeconds;
    case Kind::Press:
    case Kind::Hold:
    case Kind::Release: return bl::scriptKeyNamed(s.target).has_value();
    default: return true;
  }
}

bool oneInertLine(const std::string& text) {
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return false;
  }
  return !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto steps = bl::parseScriptSteps(text, error);
  if (!steps) {
    if (!oneInertLine(error)) __builtin_trap();
    return 0;
  }
  for (const bl::ScriptStep& s : *steps)
    if (!inRange(s) || s.line <= 0 || s.source.empty()) __builtin_trap();
  return 0;
}
