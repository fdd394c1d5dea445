// What DOS tells a program about itself: the directory it was started from
// (from /proc/self/exe, never argv[0]) and its environment block.
#pragma once

#include <string>

#include "platform/dos_files.h"

namespace planix {

// The directory holding the running program in DOS form, ending in "\";
// empty when it cannot be read or lies on no mapped drive.
std::string ProgramDirectory(const DosFiles& files);
// The process environment as a DOS environment block: "NAME=value" entries
// in code page 437, each followed by a NUL.
std::string HostEnvironmentBlock();

}  // namespace planix
