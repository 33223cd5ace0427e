#pragma once
/// SDL2, opened the first time something needs it. A headless run never asks, so
/// it starts without loading SDL and the forty-odd libraries SDL pulls in (about
/// 10 ms of every start). Types and constants still come from SDL's headers.
#include <SDL.h>

#include <string>

namespace bl::sdl {

// Every SDL function the game calls. Add a name here to call it as api().Name.
#define BL_SDL_FUNCTIONS(X) \
  X(AddEventWatch) X(CreateWindow) X(DelEventWatch) \
  X(DestroyWindow) X(GL_CreateContext) X(GL_DeleteContext) X(GL_GetDrawableSize) X(GL_MakeCurrent) \
      X(GL_SetAttribute) X(GL_SetSwapInterval) X(GL_SwapWindow) X(GameControllerClose) \
          X(GameControllerGetJoystick) X(GameControllerName) X(GameControllerOpen) X(GetCurrentVideoDriver) \
              X(GetDisplayOrientation) X(GetError) X(GetPerformanceCounter) X(GetPerformanceFrequency) \
                  X(GetTicks) X(GetWindowFlags) X(GetWindowFromID) X(GetWindowSize) X(InitSubSystem) \
                      X(JoystickInstanceID) X(NumSensors) X(OpenURL) X(PollEvent) X(PushEvent) X(QuitSubSystem) \
                          X(SensorGetDeviceType) X(SensorGetInstanceID) X(SensorGetName) X(SensorOpen) \
                              X(SetHint) X(SetTextInputRect) X(SetWindowFullscreen) X(StartTextInput) \
                                  X(StopTextInput) X(WasInit)

/// SDL's functions, by their names without the "SDL_" prefix.
struct Api {
#define BL_SDL_POINTER(name) decltype(&::SDL_##name) name;
  BL_SDL_FUNCTIONS(BL_SDL_POINTER)
#undef BL_SDL_POINTER
};

/// Opens SDL on first use; null when it cannot (loadError() says why).
const Api* load();
/// SDL's functions for code that only runs once load() has succeeded (a window
/// exists); stops the program with a message if SDL is missing after all.
const Api& api();
/// Why opening SDL failed; empty when it has not failed.
const std::string& loadError();
/// Subsystems SDL has running (SDL_WasInit); 0 while SDL is not even loaded, and
/// asking never loads it.
Uint32 wasInit(Uint32 flags);

}  // namespace bl::sdl
