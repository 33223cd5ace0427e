#pragma once
/// Small helpers the garage behaviours share: the Text of a scene object.
#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl::garage {

/// Sets the text of the Text on `object` (or its first one below); a missing
/// object or label is skipped.
void setTextOf(const Ref<GameObject>& object, const std::string& text);
/// The text shown by `object` ("" when it has no label).
std::string textOf(const Ref<GameObject>& object);
/// Switches `object` on or off when it exists.
void setActiveIf(const Ref<GameObject>& object, bool active);

}  // namespace bl::garage
