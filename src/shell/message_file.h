// MessageTable, read from PLANIX.msg at start-up, and the reading of the two
// user files beside the program (PLANIX.msg and PLANIX.prt). The stored form
// of the message file is in shell/message_file_codec.h; which entries belong
// to which question is in commands/message_questions.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "commands/message_questions.h"
#include "shell/printer_setup.h"

namespace planix {

class MessageTable {
 public:
  static constexpr int kSize = kMessageEntries + 1;

  // Entry 0 is "User menu "; the others are empty until the file is read.
  MessageTable();

  // The entry, or an empty text for an index outside 0..189.
  const std::string& Entry(int index) const;
  void SetEntry(int index, std::string text);
  // The descriptions of a question's words, in word order.
  std::vector<std::string_view> Descriptions(OptionQuestion question) const;

 private:
  std::array<std::string, kSize> entries_;
};

// The 16-bit byte sum of the shipped message file and the value the sum
// starts from, both fixed by the build when it coded the file.
uint16_t ExpectedMessageSum();
uint16_t MessageSumStart();

enum class MessageFileStatus : uint8_t {
  kLoaded,
  kMissing,  // the file cannot be opened
  kChanged,  // its byte sum is not the expected one (or it could not be read whole)
};

struct MessageFileResult {
  MessageFileStatus status = MessageFileStatus::kMissing;
  uint16_t sum = 0;
  // For a missing or changed file: the line to write on the cleared screen
  // ("Require " + HomeDir + "PLANIX.MSG!", or 45, the sum and 31), and the
  // exit status, 1. The program ends without its banner, menus or loop.
  std::string report;
  int exit_status = 0;
};

// Reads home_dir + "PLANIX.msg" into entries 1..189 of `table`. The sum
// starts from `sum_start` and is checked against `expected_sum`.
MessageFileResult ReadMessageFile(DosFiles& files, std::string_view home_dir, MessageTable& table,
                                  uint16_t expected_sum = ExpectedMessageSum(),
                                  uint16_t sum_start = MessageSumStart());

struct UserFiles {
  MessageFileResult messages;
  PrinterSetupList printer_setups;
  // The program must end: print messages.report and exit with
  // messages.exit_status.
  bool quit() const { return messages.status != MessageFileStatus::kLoaded; }
};

// The message file, then (unless it is missing) the printer setup file, then
// the message file's integrity check, in that order.
UserFiles ReadUserFiles(DosFiles& files, std::string_view home_dir, MessageTable& table);

}  // namespace planix
