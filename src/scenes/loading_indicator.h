#pragma once
#include "platform/core/object.h"

namespace bl {

/// The loading indicator over a whole canvas: a dimming layer, "Loading..." and
/// a turning mark. Starts inactive; the scene's ClickEventsScript shows it.
GameObject& makeLoadingIndicator(GameObject& canvas);

}  // namespace bl
