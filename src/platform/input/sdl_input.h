#pragma once
/// The window host's door into Input: SDL events go in here and nowhere else, so
/// SDL types stay out of input.h and the game reads keys only by Key and name.
/// Included by the window host and by tests that fake device events.
union SDL_Event;

namespace bl::sdl_input {

/// Feeds one SDL event (keys, mouse, touch, gamepads, sensors, text input); it
/// counts from the next Input::beginFrame().
void handleEvent(const SDL_Event& event);
/// Opens the game controllers and the accelerometer (once; needs SDL's video).
/// The window host calls it a few frames after its first is on screen: SDL's
/// device scan takes a few milliseconds, and pads present then arrive as
/// SDL_CONTROLLERDEVICEADDED events all the same.
void openDevices();

}  // namespace bl::sdl_input
