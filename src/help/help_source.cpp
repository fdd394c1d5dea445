/*
 * Turns readable UTF-8 help sources into the bytes of the coded help file. BuildHelpFile cuts each
 * source into lines, converts and checks them, and gathers topics and errors side by side, going
 * on after an error so that one run can report several. It calls CodeHelpFile only when no error
 * was found. CodeHelpFile codes the texts first, because the index in front of them must state
 * where each one begins.
 */
#include "help/help_source.h"

#include <set>

#include "help/help_coding.h"
#include "help/help_file.h"
#include "platform/cp437.h"

namespace planix {

namespace {

constexpr uint8_t kUnmapped = 0;  // Utf8ToCp437's mark for what has no byte

std::string Location(const HelpSourceFile& file, size_t line) {
  return file.name + ":" + std::to_string(line) + ": ";
}

// Also drops the CR that a source with CR LF line ends leaves after the split at LF.
void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
}

// CP437 text of a UTF-8 source line; an error when some character has no byte.
bool ToCp437(std::string_view utf8, std::string& out, std::string& error) {
  out = Utf8ToCp437(utf8, kUnmapped);
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<uint8_t>(out[i]);
    if (b == kUnmapped) {
      // The position is counted in the converted text, from 1, not in UTF-8 bytes.
      error = "character " + std::to_string(i + 1) + " is not in code page 437 (or not UTF-8)";
      return false;
    }
    if (b == '\t') {
      error = "tab at character " + std::to_string(i + 1) + ": use blanks";
      return false;
    }
  }
  return true;
}

std::string CheckName(const std::string& name) {
  if (name.empty()) return "topic without a name";
  if (name.size() > kMaxTopicNameChars) {
    return "topic name " + Cp437ToUtf8(name) + " is longer than " +
           std::to_string(kMaxTopicNameChars) + " characters";
  }
  for (char c : name) {
    auto b = static_cast<uint8_t>(c);
    if (b == ' ') return "topic name " + Cp437ToUtf8(name) + " holds a blank";
    if (b < 32 || b == 127 || b == 255) {
      return "topic name " + Cp437ToUtf8(name) + " holds a character the index cannot carry";
    }
  }
  return {};
}

std::string IndexText(const std::vector<HelpTopicSource>& topics,
                      const std::vector<size_t>& offsets) {
  std::string index = std::to_string(offsets.size()) + "\r\n";
  for (size_t i = 0; i < offsets.size(); ++i) {
    std::string name = i < topics.size() ? topics[i].name : kHelpEndEntryName;
    // Padding puts the number behind the fixed name field: "INTRO" gets 7 blanks, then a
    // separating blank and its offset.
    name.resize(kMaxTopicNameChars, ' ');
    index += name + " " + std::to_string(offsets[i]) + "\r\n";
  }
  return index;
}

}  // namespace

// The lines must already have passed EncodeHelpLine: its error is not looked at here, and a
// refused line would come out empty.
std::string CodeHelpFile(const std::vector<HelpTopicSource>& topics) {
  std::vector<std::string> texts;
  for (const HelpTopicSource& topic : topics) {
    std::string text;
    for (const std::string& line : topic.lines) text += EncodeHelpLine(line).bytes + "\r\n";
    texts.push_back(std::move(text));
  }
  // The index's length depends on the offsets it holds: grow it until the
  // offsets stop moving (the digits only ever get more).
  std::vector<size_t> offsets(topics.size() + 1, 0);
  std::string index;
  // One topic with 10 bytes of text: offsets 0 and 0 give an index of 3 + 2 * 16 = 35 bytes, so
  // the next offsets are 35 and 45. Two-digit offsets make the index 37 bytes, giving 37 and 47;
  // these leave its length alone, and the loop ends with an index that matches them.
  while (true) {
    index = IndexText(topics, offsets);
    std::vector<size_t> next;
    size_t at = index.size();
    for (const std::string& text : texts) {
      next.push_back(at);
      at += text.size();
    }
    next.push_back(at);
    if (next == offsets) break;
    offsets = std::move(next);
  }
  std::string coded = index;
  for (const std::string& text : texts) coded += text;
  return coded;
}

HelpBuild BuildHelpFile(const std::vector<HelpSourceFile>& sources) {
  HelpBuild build;
  // The end entry's name is taken from the start, so a topic using it is reported as a repeat.
  std::set<std::string> names{kHelpEndEntryName};
  auto fail = [&](const HelpSourceFile& file, size_t line, const std::string& message) {
    build.errors.push_back(Location(file, line) + message);
  };
  // Callers pass the header's line number, so a topic that is too long is reported where it
  // begins.
  auto close_topic = [&](const HelpSourceFile& file, size_t line) {
    if (build.topics.empty()) return;
    auto& lines = build.topics.back().lines;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > kMaxTopicLines) {
      fail(file, line,
           "topic " + Cp437ToUtf8(build.topics.back().name) + " has " +
               std::to_string(lines.size()) + " lines, at most " + std::to_string(kMaxTopicLines) +
               " are shown");
    }
  };

  for (const HelpSourceFile& file : sources) {
    // Starts afresh for each file: its opening notes are skipped instead of joining the last topic
    // of the file before.
    bool in_topic = false;
    size_t header_line = 0;
    size_t number = 0;
    size_t pos = 0;
    while (pos < file.text.size()) {
      size_t end = file.text.find('\n', pos);
      if (end == std::string::npos) end = file.text.size();
      std::string raw = file.text.substr(pos, end - pos);
      pos = end + 1;
      ++number;
      TrimRight(raw);
      std::string text;
      std::string error;
      // TrimRight has already cut a header without a name down to "==", which the mark with its
      // blank no longer matches.
      if (raw.rfind(kHelpTopicMark, 0) == 0 || raw == "==") {
        if (in_topic) close_topic(file, header_line);
        in_topic = true;
        header_line = number;
        std::string utf8_name = raw.size() > 3 ? raw.substr(3) : std::string();
        while (!utf8_name.empty() && utf8_name.front() == ' ') utf8_name.erase(0, 1);
        if (!ToCp437(utf8_name, text, error)) {
          fail(file, number, "topic name: " + error);
        } else if (std::string why = CheckName(text); !why.empty()) {
          fail(file, number, why);
        } else if (!names.insert(text).second) {
          fail(file, number, "topic " + utf8_name + " is named twice");
        }
        // A topic with a bad name is added too, so that its lines are still checked and have a
        // topic to go into.
        build.topics.push_back(HelpTopicSource{text, {}});
        continue;
      }
      if (!in_topic) continue;
      if (!ToCp437(raw, text, error)) {
        fail(file, number, error);
        continue;
      }
      HelpLineCode code = EncodeHelpLine(text);
      if (!code.error.empty()) {
        fail(file, number, code.error);
        continue;
      }
      build.topics.back().lines.push_back(std::move(text));
    }
    if (in_topic) close_topic(file, header_line);
  }
  if (build.topics.empty() && build.errors.empty()) {
    build.errors.push_back("no topics: a topic begins with a line \"== NAME\"");
  }
  // The extra one is the end entry, which takes a place in the index as well.
  if (build.topics.size() + 1 > kMaxIndexEntries) {
    build.errors.push_back("too many topics for the index");
  }
  if (build.errors.empty()) build.coded = CodeHelpFile(build.topics);
  return build;
}

}  // namespace planix
