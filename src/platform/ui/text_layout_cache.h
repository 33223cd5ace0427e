#pragma once
/// TextLayoutCache: keeps each label's laid-out glyphs between frames (internal).
///
/// Laying text out (line breaking, kerning, atlas lookups) every frame costs the
/// main thread milliseconds with a full race HUD, while labels rarely change. A
/// layout is reused until the label's text, style or rect changes, or the atlas
/// is refilled (its glyph boxes then move).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "text_layout.h"

namespace bl {

class TextLayoutCache {
 public:
  /// The layout of `text` in `box` for `label`, laid out again only when something changed.
  const TextLayout& layout(const void* label, std::string_view text, const TextStyle& style,
                           const ScreenRect& box);
  /// Forgets labels that asked for no layout since the previous call (gone or hidden).
  void endFrame();
  /// Layouts computed (not reused) since construction, for tests.
  uint64_t layoutsComputed() const { return computed_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    TextStyle style;
    ScreenRect box;
    uint64_t atlasGeneration = 0;
    TextLayout layout;
    bool used = false;
  };
  std::unordered_map<const void*, Entry> entries_;
  uint64_t computed_ = 0;
};

}  // namespace bl
