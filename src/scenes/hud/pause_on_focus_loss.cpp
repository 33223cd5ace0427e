/*
 * Registers for focus changes and app events while enabled, and routes both to the bound pause
 * action.
 */
#include "scenes/hud/pause_on_focus_loss.h"

#include "platform/core/application.h"
#include "platform/core/handle.h"

namespace bl {

void PauseOnFocusLoss::onEnable() {
  Behaviour::onEnable();
  // A second enable without a disable in between must not register the listeners twice.
  if (focusListener_ >= 0) return;
  // The listeners outlive nothing: they check our life token before calling in.
  std::weak_ptr<LifeToken> token = lifeToken();
  auto pauseIfAlive = [this, token] {
    auto t = token.lock();
    if (t && t->alive && pause) pause();
  };
  focusListener_ = Application::addFocusListener([this, token, pauseIfAlive](bool focused) {
    auto t = token.lock();
    // The flag is read at each event, so it may be set after enabling.
    if (!focused && t && t->alive && followsWindowFocus) pauseIfAlive();
  });
  appEventListener_ = Application::addAppEventListener([pauseIfAlive](AppEvent e) {
    if (leavesTheScreen(e)) pauseIfAlive();
  });
}

void PauseOnFocusLoss::onDisable() {
  if (focusListener_ >= 0) Application::removeFocusListener(focusListener_);
  if (appEventListener_ >= 0) Application::removeAppEventListener(appEventListener_);
  // Back to -1, so the next enable registers again.
  focusListener_ = appEventListener_ = -1;
  Behaviour::onDisable();
}

}  // namespace bl
