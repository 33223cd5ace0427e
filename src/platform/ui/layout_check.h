#pragma once
/// The layout check: what a player would see wrong in the live canvases at a
/// given window size, measured on the UI's own layout (the rects drawUi()
/// uses, the text laid out by the real glyph atlas at the size it is drawn).
/// Needs no GL: tests run it headless over every scene, at every window size.
///
/// Faults it finds:
///   TextTooSmall     a label drawn under rules.minTextPx
///   TextOutsidePanel a label's letters reach past the panel it lies on (the
///                    nearest ancestor with a visible Image), or past the
///                    window's safe area (safe_area.h: the UI's own)
///   Overlap          two labels, two controls, or a label and a control it
///                    does not belong to, cover the same pixels
///   TouchTarget      a control's pressable area (at least rules.minTouchPx
///                    each way about its centre, as Ui::hitTest gives it)
///                    reaches another control, so a fingertip cannot tell them
///                    apart; or the control lies outside the safe area
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "safe_area.h"
#include "text.h"
#include "ui_rect.h"
#include "ui_system.h"

namespace bl {

class GameObject;

struct LayoutRules {
  float minTextPx = Text::kMinPixelSize;  ///< window pixels (em height as drawn)
  float minTouchPx = Ui::kMinTouchPx;     ///< window pixels
};

struct LayoutFault {
  enum class Kind { TextTooSmall, TextOutsidePanel, Overlap, TouchTarget, NoFont };
  Kind kind;
  std::string where;   ///< the object path(s) at fault, "Canvas/Card/Label"
  std::string detail;  ///< sizes and rects in window pixels
};

const char* faultKindName(LayoutFault::Kind kind);
/// One line: "Overlap: A/B vs A/C (details)".
std::string describe(const LayoutFault& fault);

/// Checks every live canvas as it stands. With `within`, only the elements of
/// that subtree are checked (a dialog shown over a screen is not at fault for
/// what it covers).
std::vector<LayoutFault> checkLayout(glm::vec2 windowPx, const LayoutRules& rules = {},
                                     const GameObject* within = nullptr);

/// Checks the screen as it stands, then each panel it keeps hidden (every
/// inactive UI object whose parent is shown: pause, purchase and other
/// dialogs), shown one at a time on its own and checked within itself,
/// panels nested in those likewise. Every panel is hidden again afterwards;
/// the faults of a panel name it in `where`.
std::vector<LayoutFault> checkLayoutWithPanels(glm::vec2 windowPx, const LayoutRules& rules = {});

/// Shows every hidden panel of the live canvases in turn (nested ones inside
/// their shown parent), calls `visit` with it shown, and hides it again.
void forEachHiddenPanelShown(const std::function<void(GameObject& panel)>& visit);

/// The hidden UI objects directly under shown ones, inside `root` (or in
/// every live canvas), in tree order.
std::vector<GameObject*> hiddenPanels(const GameObject* root = nullptr);

/// The letters of a label as drawn at this window size: the union of its
/// glyph boxes (window px), and the pixel size they are drawn at. Empty
/// (width 0) for an empty label or without a font.
struct TextInk {
  ScreenRect box;
  int pixelSize = 0;
};
TextInk measureTextInk(const Text& label, glm::vec2 windowPx);

/// Every label drawn at this window size (live, non-empty, not transparent),
/// with its letters' box, in draw order; with `within`, only that subtree's.
struct DrawnLabel {
  const Text* label;
  TextInk ink;
};
std::vector<DrawnLabel> drawnLabels(glm::vec2 windowPx, const GameObject* within = nullptr);

}  // namespace bl
