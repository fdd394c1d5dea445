/*
 * Loads the message texts and checks them against the expected byte sum. ReadMessageFile passes
 * the file through a Decoder, fills the MessageTable from the decoded lines and only then judges
 * the sum. ReadUserFiles runs it first and reads the printer setups afterwards.
 */
#include "shell/message_file.h"

#include "message_sum.h"
#include "shell/message_file_codec.h"

namespace planix {

namespace {

constexpr std::string_view kUserMenuEntry = "User menu ";
constexpr std::string_view kMessageFileName = "PLANIX.msg";

// Entry returns a reference, so its answer for a bad index must be an object that outlives the
// call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

MessageTable::MessageTable() {
  entries_[0] = std::string(kUserMenuEntry);
}

const std::string& MessageTable::Entry(int index) const {
  if (index < 0 || index >= kSize) return EmptyText();
  return entries_[static_cast<size_t>(index)];
}

void MessageTable::SetEntry(int index, std::string text) {
  if (index < 0 || index >= kSize) return;
  entries_[static_cast<size_t>(index)] = std::move(text);
}

// The views point into the table's own strings, so a later SetEntry on one of these entries can
// leave them dangling. A question's words use consecutive entries: first_entry 20 with word_count
// 3 gives 20, 21 and 22.
std::vector<std::string_view> MessageTable::Descriptions(OptionQuestion question) const {
  const OptionQuestionEntry& q = FindOptionQuestion(question);
  std::vector<std::string_view> texts;
  texts.reserve(static_cast<size_t>(q.word_count));
  for (int i = 0; i < q.word_count; ++i) texts.push_back(Entry(q.first_entry + i));
  return texts;
}

uint16_t ExpectedMessageSum() {
  return kMessageSumExpected;
}
uint16_t MessageSumStart() {
  return kMessageSumStart;
}

MessageFileResult ReadMessageFile(DosFiles& files, std::string_view home_dir, MessageTable& table,
                                  uint16_t expected_sum, uint16_t sum_start) {
  MessageFileResult result;
  const std::string path = std::string(home_dir) + std::string(kMessageFileName);
  int handle = 0;
  if (files.Open(path, DosOpenMode::kRead, handle) != DosError::kNone) {
    result.status = MessageFileStatus::kMissing;
    result.report = "Require " + std::string(home_dir) + "PLANIX.MSG!";
    result.exit_status = 1;
    return result;
  }

  // The whole file counts in the sum, however long it is, so it is read in
  // pieces rather than at once.
  message_code::Decoder decoder(sum_start, kMessageEntries);
  bool read_whole = true;
  std::string buffer(16 * 1024, '\0');
  for (;;) {
    size_t done = 0;
    if (files.Read(handle, buffer.data(), buffer.size(), done) != DosError::kNone) {
      read_whole = false;
      break;
    }
    if (done == 0) break;
    decoder.Feed(std::string_view(buffer.data(), done));
  }
  files.Close(handle);
  // Closes a last line that had no line end; without this its text would be missing from lines().
  decoder.Finish();

  const std::vector<std::string>& lines = decoder.lines();
  for (int i = 1; i <= kMessageEntries; ++i) {
    const size_t line = static_cast<size_t>(i - 1);
    table.SetEntry(i, line < lines.size() ? lines[line] : std::string());
  }
  result.sum = decoder.sum();
  // The table is already filled at this point, even for a changed file, so callers must go by the
  // status.
  if (!read_whole || result.sum != expected_sum) {
    result.status = MessageFileStatus::kChanged;
    result.report = "45 " + std::to_string(result.sum) + " 31";
    result.exit_status = 1;
    return result;
  }
  result.status = MessageFileStatus::kLoaded;
  return result;
}

UserFiles ReadUserFiles(DosFiles& files, std::string_view home_dir, MessageTable& table) {
  UserFiles user;
  user.messages = ReadMessageFile(files, home_dir, table);
  // A changed file does not stop here: its printer setups are still read, though quit() is true.
  if (user.messages.status == MessageFileStatus::kMissing) return user;
  user.printer_setups = ReadPrinterSetupFile(files, home_dir);
  return user;
}

}  // namespace planix
