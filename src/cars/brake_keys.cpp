/*
 * Passes button edges, not held state, to the BrakeTouch beside it, which remembers the hold
 * between press and release; without one, input is ignored.
 */
#include "cars/brake_keys.h"

#include "cars/brake_touch.h"
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace bl {

void BrakeKeys::update() {
  auto* touch = gameObject().getComponent<BrakeTouch>();
  if (!touch) return;
  if (Input::getButtonDown("Brake")) touch->BtnBrakeTouchClicked();
  if (Input::getButtonUp("Brake")) touch->brakeBtnRelease();
  if (Input::getButtonDown("Reverse")) touch->BtnBackTouchClicked();
  if (Input::getButtonUp("Reverse")) touch->BtnBackTouchReleased();
}

}  // namespace bl
