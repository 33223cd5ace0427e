#include "text_layout_cache.h"

namespace bl {

namespace {

bool sameStyle(const TextStyle& a, const TextStyle& b) {
  return a.pixelSize == b.pixelSize && a.bold == b.bold && a.horizontal == b.horizontal &&
         a.vertical == b.vertical && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

bool sameBox(const ScreenRect& a, const ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

const TextLayout& TextLayoutCache::layout(const void* label, std::string_view text, const TextStyle& style,
                                          const ScreenRect& box) {
  Entry& e = entries_[label];
  e.used = true;
  // The inputs are compared rather than trusted by address alone: a new label
  // may live where a removed one did.
  FontAtlas& atlas = FontAtlas::instance();
  if (e.layout.pixelSize > 0 && e.text == text && sameStyle(e.style, style) && sameBox(e.box, box) &&
      e.atlasGeneration == atlas.generation())
    return e.layout;
  uint64_t before = atlas.generation();
  e.layout = layoutText(text, style, box);
  // A refill while laying out leaves the first glyphs with stale boxes; keep
  // the old generation then, so the next frame lays it out again.
  e.atlasGeneration = before;
  e.text.assign(text);
  e.style = style;
  e.box = box;
  ++computed_;
  return e.layout;
}

void TextLayoutCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace bl
