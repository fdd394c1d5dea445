/*
 * Loads SDL at run time and fills a table of function pointers, which Sdl() hands out by
 * reference.
 */
#include "platform/sdl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace planix {
namespace {

constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

SdlLibrary OpenSdlLibrary() {
  void* handle = dlopen(kSdlSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    throw std::runtime_error(std::string("cannot open a window (") + kSdlSoname +
                             " is not installed)");
  }
  SdlLibrary sdl;
#define PLANIX_SDL_LOOKUP(name)                                                           \
  sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(handle, "SDL_" #name));           \
  if (sdl.name == nullptr) {                                                              \
    throw std::runtime_error(std::string("cannot open a window (") + kSdlSoname +         \
                             " has no SDL_" #name ")");                                   \
  }
  // One list declares the members and drives this lookup, so a name added there gets both: Init
  // becomes sdl.Init, found as "SDL_Init".
  PLANIX_SDL_FUNCTIONS(PLANIX_SDL_LOOKUP)
#undef PLANIX_SDL_LOOKUP
  return sdl;
}

}  // namespace

const SdlLibrary& Sdl() {
  // When opening throws, the static stays uninitialised and the next call tries again.
  static const SdlLibrary sdl = OpenSdlLibrary();
  return sdl;
}

}  // namespace planix
