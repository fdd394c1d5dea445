// SDL2, opened when a window is asked for (--window) instead of linked:
// linking it pulls some 45 shared libraries (X11, Wayland, sound) into every
// start of the program, about 9 ms of a 15 ms start, for a front end most
// runs never open. The types and constants come from SDL's headers; the
// functions the window front end calls are looked up by name.
#pragma once

#include <SDL2/SDL.h>

namespace planix {

#define PLANIX_SDL_FUNCTIONS(X)                                                         \
  X(Init) X(Quit) X(SetHint) X(GetError) X(GetCurrentVideoDriver)                       \
  X(GetDesktopDisplayMode) X(CreateWindow) X(DestroyWindow) X(SetWindowMinimumSize)     \
  X(CreateRenderer) X(DestroyRenderer) X(GetRendererOutputSize) X(SetRenderDrawColor)   \
  X(RenderClear) X(RenderCopy) X(RenderPresent) X(CreateTexture) X(DestroyTexture)      \
  X(UpdateTexture) X(PollEvent) X(WaitEvent) X(WaitEventTimeout) X(StartTextInput)      \
  X(GetModState)

struct SdlLibrary {
#define PLANIX_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  PLANIX_SDL_FUNCTIONS(PLANIX_SDL_MEMBER)
#undef PLANIX_SDL_MEMBER
};

// The library, opened on first use and kept; throws std::runtime_error
// (what the window front end reports) when it or one of its functions
// cannot be had.
const SdlLibrary& Sdl();

}  // namespace planix
