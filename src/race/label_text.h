#pragma once
/// Writing a label: the race's labels are objects carrying a Text (on the object
/// itself or, for buttons, on a child). A missing label or Text is a no-op.
#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

/// Sets the text of `label`'s Text; does nothing when there is none.
void showText(const Ref<GameObject>& label, const std::string& text);
/// The Text of `label`, on it or below it (inactive children too), or nullptr.
class Text;
Text* labelText(const Ref<GameObject>& label);

}  // namespace bl
