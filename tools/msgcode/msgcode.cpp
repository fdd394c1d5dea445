// msgcode: turns the readable sources of the two user files into the files
// the program reads beside itself.
//
//   msgcode messages SOURCE OUTPUT HEADER SUM_START
//     Codes data/PLANIX.msg.txt into PLANIX.msg (each character plus 128,
//     CR LF after each line) and writes HEADER with the file's byte sum and
//     the value the sum starts from (decimal or 0x hexadecimal).
//   msgcode printers SOURCE OUTPUT
//     Writes data/PLANIX.prt.txt as the plain text PLANIX.prt.
//
// Sources are UTF-8; each character must exist in code page 437. Lines
// starting with "#" are comments, blank lines are skipped. In the message
// source a line "@ Name: words" starts a question whose entries follow, one
// per word; the tool checks the count. Characters whose coded byte would be a
// line end or the DOS end-of-file mark, and control characters, are refused.
// On any error nothing is written, each error is reported with its line, and
// the status is 1.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "shell/message_file_codec.h"
#include "tool_files.h"

namespace {

using planix::tools::Errors;
using planix::tools::ReadAll;
using planix::tools::WriteAll;

constexpr size_t kMessageEntries = 189;
constexpr size_t kMaxPrinterPairs = 40;
constexpr size_t kPrinterNameMax = 12;
constexpr size_t kPrinterSetupMax = 90;

struct SourceLine {
  int number = 0;
  std::string text;  // code page 437
};



// One UTF-8 sequence at `at`; U+FFFD for a malformed one.
char32_t NextCodePoint(std::string_view s, size_t& at) {
  return planix::NextUtf8CodePoint(s, at).value_or(0xFFFD);
}

// The source's lines in code page 437, comments and blank lines dropped.
std::vector<SourceLine> ReadSource(std::string_view utf8, bool coded, Errors& errors) {
  std::vector<SourceLine> lines;
  int number = 0;
  while (!utf8.empty()) {
    size_t end = utf8.find('\n');
    std::string_view raw = utf8.substr(0, end);
    utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.empty() || raw.front() == '#') continue;
    SourceLine line{number, {}};
    for (size_t at = 0; at < raw.size();) {
      char32_t cp = NextCodePoint(raw, at);
      std::optional<uint8_t> ch = cp == 0xFFFD ? std::nullopt : planix::UnicodeToCp437(cp);
      if (!ch) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        errors.At(number, std::string("character ") + hex + " is not in code page 437");
        continue;
      }
      if (*ch < 0x20 || *ch == 0x7F) {
        errors.At(number, "control character " + std::to_string(*ch));
        continue;
      }
      if (coded && !planix::message_code::Codable(*ch)) {
        errors.At(number, "character " + std::to_string(*ch) +
                              " would code to a line end or the end-of-file mark");
        continue;
      }
      line.text += static_cast<char>(*ch);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

int CodeMessages(const char* source_path, const std::string& output, const std::string& header,
                 const char* sum_start_text) {
  Errors errors(source_path);
  std::string source;
  if (!ReadAll(source_path, source)) {
    std::fprintf(stderr, "%s: cannot read\n", source_path);
    return 1;
  }
  char* end = nullptr;
  unsigned long sum_start = std::strtoul(sum_start_text, &end, 0);
  if (end == sum_start_text || *end != '\0' || sum_start > 0xFFFF) {
    std::fprintf(stderr, "msgcode: bad sum start %s\n", sum_start_text);
    return 1;
  }

  std::vector<std::string> entries;
  struct Question {
    int line;
    std::string name;
    size_t words;
    size_t entries = 0;
  };
  std::vector<Question> questions;
  for (SourceLine& line : ReadSource(source, true, errors)) {
    if (line.text.empty()) continue;  // every character was refused
    if (line.text.front() == '@') {
      size_t colon = line.text.find(':');
      if (colon == std::string::npos) {
        errors.At(line.number, "a question line reads \"@ Name: words\"");
        continue;
      }
      std::string name = line.text.substr(1, colon - 1);
      questions.push_back({line.number, name, SplitWords(line.text.substr(colon + 1)).size()});
      continue;
    }
    if (line.text.size() > planix::message_code::kLineStoreLimit) {
      errors.At(line.number, "entry of " + std::to_string(line.text.size()) +
                                 " characters; at most 78 are shown");
    }
    if (questions.empty()) {
      errors.At(line.number, "entry before the first question");
    } else {
      ++questions.back().entries;
    }
    entries.push_back(std::move(line.text));
  }
  for (const Question& q : questions) {
    if (q.entries != q.words) {
      errors.At(q.line, "question " + q.name + " has " + std::to_string(q.words) + " words but " +
                            std::to_string(q.entries) + " entries");
    }
  }
  if (entries.size() != kMessageEntries) {
    errors.At(0, std::to_string(entries.size()) + " entries; the message table holds exactly " +
                     std::to_string(kMessageEntries));
  }
  if (errors.count() > 0) return 1;

  std::string coded;
  planix::message_code::CodeLines(entries, coded);
  // The sum as the program's reader will count it.
  planix::message_code::Decoder decoder(static_cast<uint16_t>(sum_start), kMessageEntries);
  decoder.Feed(coded);
  decoder.Finish();
  char text[512];
  std::snprintf(text, sizeof text,
                "// Generated by msgcode from data/PLANIX.msg.txt: the byte sum of the shipped\n"
                "// PLANIX.msg and the value the sum starts from.\n"
                "#pragma once\n\n"
                "#include <cstdint>\n\n"
                "namespace planix {\n\n"
                "inline constexpr uint16_t kMessageSumStart = 0x%04lX;\n"
                "inline constexpr uint16_t kMessageSumExpected = 0x%04X;\n\n"
                "}  // namespace planix\n",
                sum_start, static_cast<unsigned>(decoder.sum()));
  if (!WriteAll(output, coded) || !WriteAll(header, text)) {
    std::fprintf(stderr, "msgcode: cannot write %s or %s\n", output.c_str(), header.c_str());
    return 1;
  }
  return 0;
}

int WritePrinters(const char* source_path, const std::string& output) {
  Errors errors(source_path);
  std::string source;
  if (!ReadAll(source_path, source)) {
    std::fprintf(stderr, "%s: cannot read\n", source_path);
    return 1;
  }
  std::vector<SourceLine> lines = ReadSource(source, false, errors);
  if (lines.size() % 2 != 0) errors.At(lines.back().number, "a name without its setup text");
  if (lines.size() / 2 > kMaxPrinterPairs) errors.At(0, "more than 40 printer setups");
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t limit = i % 2 == 0 ? kPrinterNameMax : kPrinterSetupMax;
    if (lines[i].text.size() > limit) {
      errors.At(lines[i].number, "longer than " + std::to_string(limit) + " characters");
    }
    text += lines[i].text;
    text += "\r\n";
  }
  if (errors.count() > 0) return 1;
  if (!WriteAll(output, text)) {
    std::fprintf(stderr, "msgcode: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "messages" && argc == 6) return CodeMessages(argv[2], argv[3], argv[4], argv[5]);
  if (mode == "printers" && argc == 4) return WritePrinters(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: msgcode messages SOURCE OUTPUT HEADER SUM_START\n"
               "       msgcode printers SOURCE OUTPUT\n");
  return 2;
}
