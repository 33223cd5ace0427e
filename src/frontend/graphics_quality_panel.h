#pragma once
/// GraphicsQualityPanel: the settings screen's graphics row, one button a
/// choice (automatic, low, medium, high) with a mark under the chosen one,
/// kept in step with the store (graphics_quality.h).
#include <array>

#include "frontend/graphics_quality.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class GraphicsQualityPanel : public Behaviour {
 public:
  /// Shown while its choice is made, by GraphicsQuality value (0 automatic .. 3 high).
  std::array<Ref<GameObject>, 4> chosenMarks;

  /// Stores the choice; the window draws with it from the next frame.
  void choose(GraphicsQuality q);
  /// Shows what the store holds.
  void refresh();

 protected:
  void start() override { refresh(); }
};

}  // namespace bl
