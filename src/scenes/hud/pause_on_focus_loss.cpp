#include "scenes/hud/pause_on_focus_loss.h"

#include "platform/core/application.h"
#include "platform/core/handle.h"

namespace bl {

void PauseOnFocusLoss::onEnable() {
  Behaviour::onEnable();
  if (listenerId_ >= 0) return;
  // The listener outlives nothing: it checks our life token before calling in.
  std::weak_ptr<LifeToken> token = lifeToken();
  listenerId_ = Application::addFocusListener([this, token](bool focused) {
    auto t = token.lock();
    if (focused || !t || !t->alive || !pause) return;
    pause();
  });
}

void PauseOnFocusLoss::onDisable() {
  if (listenerId_ >= 0) Application::removeFocusListener(listenerId_);
  listenerId_ = -1;
  Behaviour::onDisable();
}

}  // namespace bl
