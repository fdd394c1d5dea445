// The readable source of the help file and its translation into the coded
// file (help_file.h). The source is UTF-8 text:
//
//   Lines before the first topic are notes for the writer; they are skipped.
//   == NAME      starts a topic: a name of at most 12 characters, no blanks
//   any line     a text line of the topic, shown as written
//
// Topics are listed in the order they appear. Trailing blanks and trailing
// empty lines of a topic are dropped. The coded file gets one more index
// entry, kHelpEndEntryName, which only marks where the last text ends.
//
// Refused, with the source line named: characters outside code page 437, or
// with no coded form (tabs, the PC's pictures 1..31, whose bytes stand for
// blanks, and 255), lines of more than 80 characters, topics of more than
// 173 lines, bad or repeated names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace planix {

inline constexpr char kHelpTopicMark[] = "== ";
inline constexpr char kHelpEndEntryName[] = "(END)";

struct HelpSourceFile {
  std::string name;  // for messages
  std::string text;  // UTF-8
};

struct HelpTopicSource {
  std::string name;                // CP437
  std::vector<std::string> lines;  // CP437
};

struct HelpBuild {
  std::vector<HelpTopicSource> topics;
  std::string coded;                // the help file's bytes; empty on errors
  std::vector<std::string> errors;  // "file:line: message"
};

// Reads the sources in order, as one list of topics, and codes them.
HelpBuild BuildHelpFile(const std::vector<HelpSourceFile>& sources);

// The coded file of already checked topics (CP437 names and lines).
std::string CodeHelpFile(const std::vector<HelpTopicSource>& topics);

}  // namespace planix
