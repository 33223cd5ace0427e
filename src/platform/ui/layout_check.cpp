/*
 * Measures the UI as it would be drawn at a given window size and reports text that is too small
 * or leaves its panel, controls outside the safe area, and items that collide. checkLayout() first
 * records the rects of all elements, then checks labels and controls one by one while gathering
 * them as items, and last compares the items pairwise. Panels that are hidden at the time are
 * covered by showing them in turn and checking just their subtree. Text is judged by the box
 * around its visible glyphs, not by its label's rect.
 */
#include "layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "canvas.h"
#include "font_atlas.h"
#include "image.h"
#include "platform/core/object.h"
#include "selectable.h"
#include "text_layout.h"
#include "ui_registry.h"

namespace bl {

namespace {

// Rounding of glyph boxes and anchors leaves a pixel either way.
constexpr float kSlackPx = 1.0f;
// A fill fainter than this is a hit area or a shade, not a panel text sits on.
constexpr float kPanelAlpha = 0.25f;

// An object counts as within itself. The walk goes up the parents, so its cost depends on depth
// and not on the size of the tree.
bool isWithin(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

std::string rectText(const ScreenRect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
  return buf;
}

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both directions must share more than the slack: boxes spanning 0 to 50 and 49.5 to 90 share
  // half a pixel and do not overlap.
  return w > kSlackPx && h > kSlackPx;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x - kSlackPx && inner.y >= outer.y - kSlackPx &&
         inner.x + inner.width <= outer.x + outer.width + kSlackPx &&
         inner.y + inner.height <= outer.y + outer.height + kSlackPx;
}

void grow(ScreenRect& box, bool& any, float x0, float y0, float x1, float y1) {
  // The first glyph sets the box. Joining it to an empty rect instead would stretch the box to the
  // window's origin.
  if (!any) {
    box = {x0, y0, x1 - x0, y1 - y0};
    any = true;
    return;
  }
  // Right and bottom are taken before x and y move, because width and height count from the old
  // corner. A box from 10 to 30 joined with a glyph from 25 to 40 becomes x 10, width 30.
  float right = std::max(box.x + box.width, x1), bottom = std::max(box.y + box.height, y1);
  box.x = std::min(box.x, x0);
  box.y = std::min(box.y, y0);
  box.width = right - box.x;
  box.height = bottom - box.y;
}

// The glyph boxes of a label laid out in `rect` as drawUi() draws it.
TextInk inkOf(const Text& label, const ScreenRect& rect, float scale) {
  TextInk ink;
  TextStyle style = drawnTextStyle(label, scale);
  ink.pixelSize = style.pixelSize;
  // The pixel size is filled in even when nothing is drawn; the box then stays empty, which
  // callers take as no ink.
  if (label.text().empty() || label.color.a <= 0.0f) return ink;
  TextLayout layout = layoutText(label.text(), style, rect);
  // A scroll offset of 10 reference pixels at scale 1.5 moves the lines up by 15 window pixels.
  float shift = label.clipToRect ? std::round(label.scrollOffset * scale) : 0.0f;
  bool any = false;
  for (const TextLayout::Line& line : layout.lines) {
    // Lines scrolled out of a clipping label are not seen, so they must not count as letters past
    // the panel.
    if (label.clipToRect && !clippedLineShows(layout, line, rect, shift)) continue;
    for (size_t i = line.firstGlyph; i < line.endGlyph && i < layout.glyphs.size(); ++i) {
      const PlacedGlyph& g = layout.glyphs[i];
      if (g.glyph.width <= 0) continue;
      float x0 = g.penX + g.glyph.x0, y0 = g.baselineY - shift + g.glyph.y0;
      grow(ink.box, any, x0, y0, x0 + g.glyph.width, y0 + g.glyph.height);
    }
  }
  return ink;
}

bool isPanel(const GameObject& o) {
  auto* img = o.getComponent<Image>();
  if (!img || !img->enabled()) return false;
  // Fill and tint alphas multiply: 0.5 with a tint of 0.4 gives 0.2, too faint for a panel unless
  // the outline is strong enough.
  return img->color.a * img->tint.a >= kPanelAlpha || (img->outlineWidth > 0 && img->outlineColor.a >= kPanelAlpha);
}

// One object can yield two items, one for its text and one for its control.
struct Item {
  const GameObject* object;
  ScreenRect box;  // text: its letters; control: its drawn rect
  bool control;
};

// State of one checkLayout() run. It holds the rules by reference, so they must outlive it;
// `rects` has to be filled before checkText(), since panelOf() looks panels up there.
struct Checker {
  const LayoutRules& rules;
  const GameObject* within;
  ScreenRect safe;
  std::unordered_map<const GameObject*, ScreenRect> rects;
  std::vector<Item> items;
  std::vector<LayoutFault> faults;

  void fault(LayoutFault::Kind kind, std::string where, std::string detail) {
    faults.push_back({kind, std::move(where), std::move(detail)});
  }

  // The rect of the panel a label lies on: its nearest ancestor with a
  // visible Image inside the checked subtree, else the safe area.
  std::pair<ScreenRect, std::string> panelOf(const GameObject& label) const {
    // Starts at the label's own object, so a label with a visible Image beside it is held to its
    // own rect.
    for (const GameObject* o = &label; o; o = o->parent()) {
      if (within && !isWithin(o, within)) break;
      auto found = rects.find(o);
      if (found != rects.end() && isPanel(*o)) return {found->second, o->name()};
    }
    return {safe, "the safe area"};
  }

  void checkText(const Text& label, const UiElement& e) {
    TextInk ink = inkOf(label, e.rect, e.scale);
    // Empty, transparent, blank or fully scrolled-out labels end here and take no part in the pair
    // checks.
    if (ink.box.width <= 0) return;
    const GameObject& o = label.gameObject();
    // Half a pixel is forgiven: size 11 against a minimum of 12 is still reported, as 11.5 falls
    // short.
    if (ink.pixelSize + 0.5f < rules.minTextPx)
      fault(LayoutFault::Kind::TextTooSmall, pathOf(o),
            "drawn at " + std::to_string(ink.pixelSize) + " px, \"" + label.text().substr(0, 40) + "\"");
    auto [panel, panelName] = panelOf(o);
    if (!inside(ink.box, panel))
      fault(LayoutFault::Kind::TextOutsidePanel, pathOf(o),
            "letters " + rectText(ink.box) + " past " + panelName + " " + rectText(panel));
    else if (!inside(ink.box, safe))
      fault(LayoutFault::Kind::TextOutsidePanel, pathOf(o),
            "letters " + rectText(ink.box) + " past the safe area " + rectText(safe));
    items.push_back({&o, ink.box, false});
  }

  void checkControl(const GameObject& o, const UiElement& e) {
    if (!inside(e.rect, safe))
      fault(LayoutFault::Kind::TouchTarget, pathOf(o), rectText(e.rect) + " outside the safe area " + rectText(safe));
    items.push_back({&o, e.rect, true});
  }

  void checkPairs() {
    // Each pair is compared once, so 4 items make 6 comparisons; the work grows with the square of
    // the item count.
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j) checkPair(items[i], items[j]);
  }

  void checkPair(const Item& a, const Item& b) {
    if (a.object == b.object) return;
    // Two labels are compared even when one is nested under the other; only a pair with a control
    // in it is excused by kinship.
    bool related = isWithin(a.object, b.object) || isWithin(b.object, a.object);
    // A control's own label and parts belong to it.
    if (related && (a.control || b.control)) return;
    std::string where = pathOf(*a.object) + " vs " + pathOf(*b.object);
    if (overlaps(a.box, b.box)) {
      fault(LayoutFault::Kind::Overlap, where, rectText(a.box) + " and " + rectText(b.box));
      // Controls whose drawn rects already overlap are not reported a second time for their touch
      // areas.
      return;
    }
    if (a.control && b.control) {
      // Small controls may be drawn apart and still collide once each is brought up to the minimum
      // touch size.
      ScreenRect pa = a.box.atLeast(rules.minTouchPx), pb = b.box.atLeast(rules.minTouchPx);
      if (overlaps(pa, pb))
        fault(LayoutFault::Kind::TouchTarget, where,
              "pressable areas " + rectText(pa) + " and " + rectText(pb) + " share pixels");
    }
  }
};

}  // namespace

const char* faultKindName(LayoutFault::Kind kind) {
  switch (kind) {
    case LayoutFault::Kind::TextTooSmall: return "TextTooSmall";
    case LayoutFault::Kind::TextOutsidePanel: return "TextOutsidePanel";
    case LayoutFault::Kind::Overlap: return "Overlap";
    case LayoutFault::Kind::TouchTarget: return "TouchTarget";
    case LayoutFault::Kind::NoFont: return "NoFont";
  }
  return "?";
}

std::string describe(const LayoutFault& f) { return std::string(faultKindName(f.kind)) + ": " + f.where + " (" + f.detail + ")"; }

TextInk measureTextInk(const Text& label, glm::vec2 windowPx) {
  auto* rect = label.gameObject().getComponent<UIRect>();
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  // A label without a UIRect or outside a canvas has no place on screen, so it measures as empty.
  if (!rect || !canvas) return {};
  return inkOf(label, rect->screenRect(windowPx), canvas->scaleFactor(windowPx));
}

std::vector<DrawnLabel> drawnLabels(glm::vec2 windowPx, const GameObject* within) {
  std::vector<DrawnLabel> out;
  for (const UiElement& e : collectUiElements(windowPx)) {
    if (within && !isWithin(e.object, within)) continue;
    auto* t = e.object->getComponent<Text>();
    if (!t || !t->enabled()) continue;
    TextInk ink = inkOf(*t, e.rect, e.scale);
    if (ink.box.width > 0) out.push_back({t, ink});
  }
  return out;
}

std::vector<LayoutFault> checkLayout(glm::vec2 windowPx, const LayoutRules& rules, const GameObject* within) {
  Checker c{rules, within, safe_area::rectIn(windowPx), {}, {}, {}};
  std::vector<UiElement> elements = collectUiElements(windowPx);
  // Filled from all elements before any label is checked, so a panel is found whatever order the
  // elements come in.
  for (const UiElement& e : elements) c.rects[e.object] = e.rect;
  bool anyText = false;
  for (const UiElement& e : elements) {
    if (within && !isWithin(e.object, within)) continue;
    if (auto* t = e.object->getComponent<Text>(); t && t->enabled() && !t->text().empty()) {
      anyText = true;
      c.checkText(*t, e);
    }
    if (auto* s = e.object->getComponent<Selectable>(); s && s->enabled()) c.checkControl(*e.object, e);
  }
  // Without a font every glyph is empty and each label would pass unmeasured, so the missing font
  // is reported as a fault of its own.
  if (anyText && !FontAtlas::instance().ready())
    c.fault(LayoutFault::Kind::NoFont, fontPath(false), "no font: no text could be measured");
  c.checkPairs();
  return c.faults;
}

std::vector<GameObject*> hiddenPanels(const GameObject* root) {
  std::vector<GameObject*> out;
  auto walk = [&out](auto& self, GameObject& o) -> void {
    for (GameObject* child : o.children()) {
      // A nested canvas is skipped with its subtree; when no root is given, it gets its own walk
      // from the list of enabled canvases.
      if (!child->getComponent<UIRect>() || child->getComponent<Canvas>()) continue;
      // The walk stops at a hidden object, so panels hidden inside it are not listed until it is
      // shown. The root itself is not tested.
      if (!child->activeSelf())
        out.push_back(child);
      else
        self(self, *child);
    }
  };
  if (root) {
    walk(walk, const_cast<GameObject&>(*root));
  } else {
    for (Canvas* c : sortedCanvases()) walk(walk, c->gameObject());
  }
  return out;
}

namespace {

void showEachIn(const GameObject* root, const std::function<void(GameObject&)>& visit) {
  // The list is complete before anything is toggled. If hidden A holds hidden B, and C is hidden
  // beside A, the visits are A, B with A still shown, then C with both hidden again.
  for (GameObject* panel : hiddenPanels(root)) {
    panel->setActive(true);
    visit(*panel);
    showEachIn(panel, visit);
    panel->setActive(false);
  }
}

}  // namespace

void forEachHiddenPanelShown(const std::function<void(GameObject& panel)>& visit) { showEachIn(nullptr, visit); }

std::vector<LayoutFault> checkLayoutWithPanels(glm::vec2 windowPx, const LayoutRules& rules) {
  std::vector<LayoutFault> out = checkLayout(windowPx, rules);
  forEachHiddenPanelShown([&](GameObject& panel) {
    // Limited to the shown panel's subtree, so faults already found elsewhere are not repeated and
    // the panel is not compared with what lies behind it.
    for (LayoutFault& f : checkLayout(windowPx, rules, &panel)) {
      f.where = "[" + panel.name() + " shown] " + f.where;
      out.push_back(std::move(f));
    }
  });
  return out;
}

}  // namespace bl
