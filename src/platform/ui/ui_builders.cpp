/*
 * Builds ready-wired UI objects for scene code. UiLayout values describe a placement in reference
 * pixels, and applyTo copies one onto a UIRect. The control builders all go through makeUiObject,
 * so the UIRect exists before graphics and behaviour are added, and larger controls are composed
 * from makePanel and makeLabel children. Each control keeps Ref handles to the children it drives,
 * while the returned reference is to a component on the new object.
 */
#include "ui_builders.h"

#include "icons.h"

#include "platform/core/engine.h"

namespace bl {

// The anchor doubles as the pivot, so the element's own corner is what sits at the inset point.
// Anchor {1, 1} with inset {40, 40} gives position {-40, -40}; on an axis anchored at 0.5 the
// inset has no effect.
UiLayout UiLayout::corner(glm::vec2 anchor, glm::vec2 inset, glm::vec2 size) {
  UiLayout l;
  l.anchorMin = l.anchorMax = l.pivot = anchor;
  // Inwards: away from the edge the anchor sits on (none on a centred axis).
  auto inwards = [](float a) { return a < 0.5f ? 1.0f : (a > 0.5f ? -1.0f : 0.0f); };
  l.position = {inset.x * inwards(anchor.x), inset.y * inwards(anchor.y)};
  l.size = size;
  return l;
}

UiLayout UiLayout::centered(glm::vec2 offset, glm::vec2 size) {
  UiLayout l;
  l.position = offset;
  l.size = size;
  return l;
}

// With the anchors stretched, size is what is added to the parent's size, hence negative for
// insets. The position shifts the centre pivot by half the difference: fill(4, 4, 4, 0) gives size
// {-8, -4} and position {0, 2}, leaving 4 at the bottom and nothing at the top.
UiLayout UiLayout::fill(float left, float bottom, float right, float top) {
  UiLayout l;
  l.anchorMin = {0.0f, 0.0f};
  l.anchorMax = {1.0f, 1.0f};
  l.size = {-(left + right), -(bottom + top)};
  l.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  return l;
}

UiLayout UiLayout::wholeWindow(float left, float bottom, float right, float top) {
  UiLayout l = fill(left, bottom, right, top);
  l.fullWindow = true;
  return l;
}

// Overwrites each placement field of the rect, so a field added to UiLayout has to be copied here
// too or it is silently ignored.
void UiLayout::applyTo(UIRect& rect) const {
  rect.fullWindow = fullWindow;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.size = size;
}

GameObject& makeCanvas(const std::string& name, int sortOrder, CanvasScale scale) {
  GameObject& root = createObject(name);
  auto& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.scaleMode = scale;
  root.addComponent<UIRect>().stretch();
  return root;
}

GameObject& makeUiObject(GameObject& parent, const std::string& name, const UiLayout& layout) {
  GameObject& o = createObject(name, &parent);
  layout.applyTo(o.addComponent<UIRect>());
  return o;
}

Image& makePanel(GameObject& parent, const std::string& name, const UiLayout& layout, glm::vec4 color,
                 float cornerRadius) {
  auto& img = makeUiObject(parent, name, layout).addComponent<Image>();
  img.color = color;
  img.cornerRadius = cornerRadius;
  return img;
}

Text& makeLabel(GameObject& parent, const std::string& name, const UiLayout& layout, const std::string& text,
                float fontSize, glm::vec4 color, HAlign align) {
  auto& label = makeUiObject(parent, name, layout).addComponent<Text>();
  label.fontSize = fontSize;
  label.color = color;
  label.horizontal = align;
  label.setText(text);
  return label;
}

// The corner radius and font size are derived from layout.size, which is the button's real size
// only when both anchors coincide; for a stretched layout it holds the negated insets.
Button& makeButton(GameObject& parent, const std::string& name, const UiLayout& layout,
                   const std::string& label, std::string_view icon, glm::vec4 color) {
  GameObject& o = makeUiObject(parent, name, layout);
  auto& img = o.addComponent<Image>();
  img.color = color;
  img.cornerRadius = std::min(layout.size.x, layout.size.y) * 0.2f;
  img.icon = std::string(icon);
  auto& button = o.addComponent<Button>();
  button.targetGraphic = Ref<Image>(img);
  if (!label.empty()) {
    // With an icon the label sits under it; alone it fills the button.
    UiLayout where = icon.empty() ? UiLayout::fill(8, 4, 8, 4) : UiLayout::fill(4, 4, 4, 0);
    // Lowering the top anchor limits the label to the bottom 30% of the button. On a button 160
    // high the anchor box is 48 high, and after the bottom inset the label covers 4 to 48.
    if (!icon.empty()) {
      where.anchorMax.y = 0.3f;
      img.iconScale = 0.45f;
      img.icon = std::string(icon);
    }
    // A button 60 high gets a 25.2 label without an icon; 160 high would give 67.2 and is held at
    // 40. With an icon, 160 gives 25.6, held at 24.
    float fontSize = icon.empty() ? std::clamp(layout.size.y * 0.42f, 14.0f, 40.0f)
                                  : std::clamp(layout.size.y * 0.16f, 12.0f, 24.0f);
    Text& t = makeLabel(o, name + "Text", where, label, fontSize);
    button.targetLabel = Ref<Text>(t);
  }
  return button;
}

// The row object carries the Toggle and an invisible Image that receives presses. The visible box,
// its check mark and the label are descendants, and the row's height sets the box side and the
// label size.
Toggle& makeToggle(GameObject& parent, const std::string& name, const UiLayout& layout,
                   const std::string& label, bool isOn) {
  GameObject& o = makeUiObject(parent, name, layout);
  auto& hit = o.addComponent<Image>();
  hit.color = glm::vec4(0.0f);  // the whole row takes presses; only the box shows
  auto& toggle = o.addComponent<Toggle>();
  float box = layout.size.y;
  Image& frame = makePanel(o, name + "Box", UiLayout::corner({0.0f, 0.5f}, {0, 0}, {box, box}),
                           glm::vec4(0.12f, 0.14f, 0.2f, 0.9f), box * 0.2f);
  frame.outlineColor = glm::vec4(1.0f);
  frame.outlineWidth = 3.0f;
  // Presses on the box must reach the row's Image behind it, so neither the frame nor the mark is
  // a raycast target.
  frame.raycastTarget = false;
  // The mark is a panel with a transparent fill, so only its icon shows. Being a separate object
  // under the frame, it can be referenced as the checkmark on its own.
  Image& mark = makePanel(frame.gameObject(), name + "Checkmark", UiLayout::fill(), glm::vec4(0.0f), 0.0f);
  mark.icon = kCheckIcon;
  mark.iconColor = glm::vec4(0.4f, 1.0f, 0.5f, 1.0f);
  mark.raycastTarget = false;
  toggle.targetGraphic = Ref<Image>(frame);
  toggle.checkmark = Ref<GameObject>(mark.gameObject());
  if (!label.empty()) {
    // The left inset clears the box plus a gap of 16: in a row 60 high the label starts 76 from
    // the left edge.
    Text& t = makeLabel(o, name + "Label", UiLayout::fill(box + 16.0f, 0, 0, 0), label,
                        std::clamp(box * 0.5f, 14.0f, 40.0f), glm::vec4(1.0f), HAlign::Left);
    toggle.targetLabel = Ref<Text>(t);
  }
  // Set last, when the checkmark and label references are already in place.
  toggle.setIsOnWithoutNotify(isOn);
  return toggle;
}

InputField& makeInputField(GameObject& parent, const std::string& name, const UiLayout& layout,
                           const std::string& placeholder, bool multiLine) {
  GameObject& o = makeUiObject(parent, name, layout);
  auto& bg = o.addComponent<Image>();
  bg.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.95f);
  bg.cornerRadius = 10.0f;
  bg.outlineColor = glm::vec4(0.2f, 0.3f, 0.5f, 1.0f);
  bg.outlineWidth = 2.0f;
  auto& field = o.addComponent<InputField>();
  field.multiLine = multiLine;
  field.targetGraphic = Ref<Image>(bg);
  // A multi-line field's height says nothing about its line height, so its font is fixed; a
  // single-line field 60 high gets 30.
  float fontSize = multiLine ? 28.0f : std::clamp(layout.size.y * 0.5f, 14.0f, 36.0f);
  VAlign v = multiLine ? VAlign::Top : VAlign::Middle;
  // The placeholder and the typed text are siblings with the same insets, font size, alignment and
  // wrapping, so the first typed letter appears where the hint began. Change these settings in
  // both labels together.
  Text& hint = makeLabel(o, name + "Placeholder", UiLayout::fill(16, 8, 16, 8), placeholder, fontSize,
                         glm::vec4(0.36f, 0.36f, 0.40f, 1.0f), HAlign::Left);  // 4.5:1 on the field
  hint.vertical = v;
  hint.wrap = multiLine;
  Text& text = makeLabel(o, name + "Text", UiLayout::fill(16, 8, 16, 8), "", fontSize,
                         glm::vec4(0.08f, 0.08f, 0.1f, 1.0f), HAlign::Left);
  text.vertical = v;
  text.wrap = multiLine;
  field.placeholder = Ref<Text>(hint);
  field.textComponent = Ref<Text>(text);
  return field;
}

}  // namespace bl
