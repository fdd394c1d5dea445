// DOS file-name wildcards as find first/next applies them. Name and pattern
// are each split at their last dot into a base name and an extension, and
// the two parts are matched separately, without regard to case (DosUpper's
// code page 437 case):
//   "?"  matches any one character, or nothing once the name part has ended
//        ("AB??" matches "AB");
//   "*"  matches the rest of its part; what follows it in that part is
//        ignored, as DOS ignores it ("A*B" is "A*");
//   any other character matches itself.
// A pattern without a dot has an empty extension, so "*" and "*." both find
// only names without an extension; "*.*" finds every name. Parts are not cut
// to 8 and 3 characters, so long host names match as their full text reads.
#pragma once

#include <string_view>

namespace planix {

bool DosWildcardMatch(std::string_view pattern, std::string_view name);
bool HasDosWildcard(std::string_view text);

}  // namespace planix
