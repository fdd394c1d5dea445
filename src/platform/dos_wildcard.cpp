#include "platform/dos_wildcard.h"

#include "platform/dos_path.h"

namespace planix {

namespace {

char Upper(char c) {
  return DosUpperChar(c);
}

bool MatchPart(std::string_view pattern, std::string_view name) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (i >= name.size()) {
      // Past the end of the name only "?" (and a final "*") still match,
      // as they match the blanks DOS pads a name with.
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && Upper(p) != Upper(name[i])) return false;
  }
  return i >= name.size();
}

struct Parts {
  std::string_view base;
  std::string_view ext;
};

Parts Split(std::string_view text) {
  size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  Parts p = Split(pattern);
  Parts n = Split(name);
  return MatchPart(p.base, n.base) && MatchPart(p.ext, n.ext);
}

bool HasDosWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace planix
