/*
 * Each builder starts from a zeroed SDL_Event and fills in the type and a few fields, so tests
 * need no window or device. Nothing is put on SDL's queue; the caller hands the event on.
 */
#pragma once
/// Builders for synthesised SDL events, as the window host would pass them on.
#include <SDL.h>

namespace bl::test {

// Only the key code is set; the scancode stays zero, so a handler reading scancodes would not see
// this key.
inline SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  return e;
}

inline SDL_Event padButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Moves only the left stick sideways. The raw value runs from -32768 to 32767.
inline SDL_Event stickEvent(SDL_JoystickID pad, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value;
  return e;
}

inline SDL_Event mouseButtonEvent(int x, int y, bool down, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

/// Touch at a position given in window pixels of a viewport of size w x h.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, float w, float h,
                             SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  // SDL gives touch positions as fractions of the window: 800 of 1000 pixels becomes 0.8.
  e.tfinger.x = x / w;
  e.tfinger.y = y / h;
  return e;
}

inline SDL_Event textEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed-size buffer; longer text is cut to fit and still ends in a null.
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

}  // namespace bl::test
