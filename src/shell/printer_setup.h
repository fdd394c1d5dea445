// PrinterSetupList: named printer setup strings from PLANIX.prt, offered by
// the edit line under "Setup". The file is plain text: pairs of lines, a name
// then its setup text, the setup text written with the print job's backslash
// escapes ("\027E" is ESC E). Lines end in CR LF or LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace planix {

struct PrinterSetup {
  std::string name;   // at most 12 characters
  std::string setup;  // at most 90 characters as read
};

class PrinterSetupList {
 public:
  static constexpr size_t kMaxEntries = 40;
  static constexpr size_t kNameMax = 12;
  static constexpr size_t kSetupReadMax = 90;

  // Up to kMaxEntries pairs; a name is cut to kNameMax and a setup text to
  // kSetupReadMax characters. A name on the last line, without a setup text
  // after it, gets an empty one. A DOS end-of-file mark (1Ah) ends the text.
  static PrinterSetupList Parse(std::string_view text);

  const std::vector<PrinterSetup>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<PrinterSetup> entries_;
};

// Reads home_dir + "PLANIX.prt"; a missing, unreadable or over-large (above
// 64 KiB) file gives an empty list, without a message.
PrinterSetupList ReadPrinterSetupFile(const DosFiles& files, std::string_view home_dir);

}  // namespace planix
