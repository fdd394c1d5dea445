// vorda's screen: the topic list on the left, the selected topic's text on
// the right, the key help below, browsed with the cursor keys and a
// first-letter quick search.
//
//   columns 1..20, rows 1..23    " TOPIC" window (its left side, on the
//                                screen edge, is a scroll bar)
//   columns 20..80, rows 1..23   " HELP" window (right side: scroll bar)
//   row 24                       key help; row 25 the quick-search hint
//
// Positions in this file are the screen's 1-based columns and rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/help_file.h"

namespace planix {

class Machine;

// The command line: every parameter followed by one blank, joined. Options
// are found where a parameter begins:
//   /D=dir   the help file's directory, up to the next blank
//   /F=name  the file name: everything after "/F=" to the end (trailing
//            blanks dropped); each is a counted string of at most 255;
//            "/f" followed by any character does the same
//   /Q       no retrace waits (nothing to wait for here; accepted)
struct HelpOptions {
  bool has_file = false;  // "/F=" was given: started as planix's child
  bool quick_video = false;
  std::string directory;  // ends in "\", "/" or a drive's ":" when not empty
  std::string file_name;
  std::string Path() const { return directory + file_name; }
};

HelpOptions ParseHelpCommandLine(const std::vector<std::string>& args);

// The first entry after `selected` whose name begins with `key` (both
// upper-cased); `selected` itself when none does.
size_t QuickSearch(const std::vector<HelpIndexEntry>& entries, size_t selected, uint8_t key);

// Opens a help file by its DOS path; nullptr when it cannot be read.
using HelpFileOpener = std::function<std::unique_ptr<ByteSource>(const std::string& dos_path)>;

inline constexpr char kHelpTitle1[] = "VORDA  Help Viewer";
inline constexpr char kHelpTitle2[] = "for the PLANIX Spreadsheet";
inline constexpr char kChildProcessOnlyText[] = "Child Process Only!";

class HelpViewer {
 public:
  enum class Outcome { kDone, kChildProcessOnly, kUnreadable };

  // Without an opener the file is opened through the machine's DOS files.
  HelpViewer(Machine& machine, HelpOptions options, HelpFileOpener opener = {});

  // Runs until Escape. The exit status: 0, or 1 for both failures.
  int Run();
  Outcome outcome() const { return outcome_; }

  static int ExitStatus(Outcome outcome) { return outcome == Outcome::kDone ? 0 : 1; }

 private:
  enum class Focus { kList, kText };

  void Put(int col, int row, uint8_t ch, uint8_t attr);
  void Write(int col, int row, std::string_view text, uint8_t attr);
  void DrawFrames();
  void DrawTitleBox(int col, size_t number);
  void DrawList();
  void DrawText();
  void DrawMarks();
  void DrawHint();
  void LoadSelected();
  void HandleKey(uint8_t ascii, uint8_t scan);
  void KeepInWindow();
  void Finish();

  Machine& machine_;
  HelpOptions options_;
  HelpFileOpener opener_;
  Outcome outcome_ = Outcome::kDone;
  uint8_t normal_ = 0x03;
  std::unique_ptr<HelpFile> file_;
  size_t count_ = 0;     // index entries
  size_t selected_ = 0;  // 0-based; meaningless while count_ is 0
  size_t top_ = 0;       // first entry shown in the list
  Focus focus_ = Focus::kList;
  std::optional<size_t> loaded_;  // entry whose lines are in lines_
  std::vector<std::string> lines_;
  size_t text_pos_ = 0;  // first line shown, the current line
  uint16_t saved_cursor_ = 0;
  bool done_ = false;
};

}  // namespace planix
