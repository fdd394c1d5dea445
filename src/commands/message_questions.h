// Which entries of the message table describe the words of which option
// question. Each question reads consecutive entries, one per word in the
// order of its words, from its own first entry; the entries are the lines of
// PLANIX.msg (data/PLANIX.msg.txt, which marks where each question starts).
//
// `words` names the words as the question's option text has them; the
// command builds the real OptionText, which may show current values beside
// the words ("Rows   :" and the border range) or fill characters. A
// separator word of an option box takes no entry. Entry 0 of the table is
// "User menu " and belongs to no question.
//
// Header-only with no planix includes, so any layer can take descriptions
// from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace planix {

inline constexpr int kMessageEntries = 189;  // entries 1..189 of MessageTable

enum class OptionQuestion : uint8_t {
  kQuit,               // command 11
  kInsert,             // command 13
  kEraseWorksheet,     // command 14
  kDelete,             // command 16
  kRecorder,           // command 18
  kRecorderStep,       // command 18, Step
  kSearch,             // command 21
  kAudit,              // command 22
  kFormat,             // commands 25, 82, the graph scale Format
  kDateFormat,         // the Date word of kFormat
  kRangeProtect,       // command 26
  kRangeNames,         // command 27
  kLabelPrefix,        // commands 28, 83
  kQuery,              // command 32
  kSort,               // command 33
  kWhatIf,             // command 34
  kGoalSeek,           // command 35
  kRegression,         // command 36
  kSaveExisting,       // commands 40, 42 Wks
  kMergeWhat,          // command 41
  kMergeHow,           // command 41
  kMergeCombine,       // command 41
  kExport,             // command 42
  kDbfExisting,        // command 42 DbIII
  kImport,             // command 43
  kFileKind,           // commands 44, 45
  kDataLabels,         // command 57
  kLabelPosition,      // command 57
  kGraphReset,         // command 59
  kNamedGraphs,        // command 60
  kGraphOutput,        // command 62
  kGraphImage,         // command 62 Image
  kGraphOutputFormat,  // command 62 Output
  kPrintBorders,       // command 68
  kRecalc,             // command 85
  kZeroDisplay,        // command 87
  kNegativeColour,     // command 88
  kGraphLineFormat,    // command 91
  kGraphDepth,         // command 91 Depth
  kGraphScaleAxis,     // command 93
  kGraphScale,         // command 93
  kGraphGrid,          // command 94
  kGraphLineStyle,     // command 126
  kPrinterPort,        // commands 158, 62 Device
};

struct OptionQuestionEntry {
  OptionQuestion question;
  std::string_view words;  // each followed by a blank
  int first_entry;         // MessageTable index of the first word's description
  int word_count;
};

inline constexpr std::array kOptionQuestions{
    OptionQuestionEntry{OptionQuestion::kQuit, "No Yes ", 1, 2},
    OptionQuestionEntry{OptionQuestion::kInsert, "Column Row Page ", 3, 3},
    OptionQuestionEntry{OptionQuestion::kEraseWorksheet, "No Yes ", 6, 2},
    OptionQuestionEntry{OptionQuestion::kDelete, "Column Row ", 8, 2},
    OptionQuestionEntry{OptionQuestion::kRecorder, "Compose Execute Step Quit ", 10, 4},
    OptionQuestionEntry{OptionQuestion::kRecorderStep, "No Yes ", 14, 2},
    OptionQuestionEntry{OptionQuestion::kSearch, "Find Replace Justify Word ", 16, 4},
    OptionQuestionEntry{OptionQuestion::kAudit, "Trace CrossRef OverView Quit ", 20, 4},
    OptionQuestionEntry{
        OptionQuestion::kFormat,
        "Fixed Science , Currency General Date Percent +/- Text Hide Reset Eng Label Box ", 24, 14},
    OptionQuestionEntry{OptionQuestion::kDateFormat,
                        "1)D-M-Y 2)D-M 3)M-Y 4)MM/DD/YY 5)DD/MM/YY 6)H:M:S 7)H:M ", 38, 7},
    OptionQuestionEntry{OptionQuestion::kRangeProtect, "Yes No ", 45, 2},
    OptionQuestionEntry{OptionQuestion::kRangeNames, "Create Delete Reset Table Build ", 47, 5},
    OptionQuestionEntry{OptionQuestion::kLabelPrefix, "Left Center Right Dot:L... Dot:...R ", 52,
                        5},
    OptionQuestionEntry{OptionQuestion::kQuery,
                        "InpRange OutRange Criteria FindRec Extract Reset Quit ", 57, 7},
    OptionQuestionEntry{OptionQuestion::kSort,
                        "D-Range P(1-key S(2-key T(3-key F(4-key Reset Go Quit ", 64, 8},
    OptionQuestionEntry{OptionQuestion::kWhatIf, "1-Column 2-Table ", 72, 2},
    OptionQuestionEntry{OptionQuestion::kGoalSeek, "Input Output Desire Quit ", 74, 4},
    OptionQuestionEntry{OptionQuestion::kRegression, "XData Ydata Output Quit ", 78, 4},
    OptionQuestionEntry{OptionQuestion::kSaveExisting, "Cancel Replace Backup ", 82, 3},
    OptionQuestionEntry{OptionQuestion::kMergeWhat, "All Range ", 85, 2},
    OptionQuestionEntry{OptionQuestion::kMergeHow, "Value Formula ", 87, 2},
    OptionQuestionEntry{OptionQuestion::kMergeCombine, "Replace Sum Diff ", 89, 3},
    OptionQuestionEntry{OptionQuestion::kExport, "Wks DbIII ", 92, 2},
    OptionQuestionEntry{OptionQuestion::kDbfExisting, "Cancel Replace Backup ", 94, 3},
    OptionQuestionEntry{OptionQuestion::kImport, "Values Text DbIII List ", 97, 4},
    OptionQuestionEntry{OptionQuestion::kFileKind, "W?? P?? Other ", 101, 3},
    OptionQuestionEntry{OptionQuestion::kDataLabels, "A B C D E F Reset Quit ", 104, 8},
    OptionQuestionEntry{OptionQuestion::kLabelPosition, "Above Below Left Right None ", 112, 5},
    OptionQuestionEntry{OptionQuestion::kGraphReset, "Graph X A B C D E F Quit ", 117, 9},
    OptionQuestionEntry{OptionQuestion::kNamedGraphs, "Use Create Delete Merge Split Insert Reset ",
                        126, 7},
    OptionQuestionEntry{OptionQuestion::kGraphOutput, "Image Output Device Eject GO Quit ", 133, 6},
    OptionQuestionEntry{OptionQuestion::kGraphImage, "High Wide Portrait Landscape Draft NLQ Quit ",
                        139, 7},
    OptionQuestionEntry{OptionQuestion::kGraphOutputFormat, "1)Print 2)PIC ", 146, 2},
    OptionQuestionEntry{OptionQuestion::kPrintBorders, "Rows Columns None ", 148, 3},
    OptionQuestionEntry{OptionQuestion::kRecalc, "Manual Auto ", 151, 2},
    OptionQuestionEntry{OptionQuestion::kZeroDisplay, "No Yes ", 153, 2},
    OptionQuestionEntry{OptionQuestion::kNegativeColour, "No Yes ", 155, 2},
    OptionQuestionEntry{OptionQuestion::kGraphLineFormat, "None Lines Symbols Both Depth ", 157, 5},
    OptionQuestionEntry{OptionQuestion::kGraphDepth, "No Yes ", 162, 2},
    OptionQuestionEntry{OptionQuestion::kGraphScaleAxis, "X-Scale Y-Scale Quit ", 164, 3},
    OptionQuestionEntry{OptionQuestion::kGraphScale,
                        "Auto Manual Upper Lower Format Step Div Exp Normal Quit ", 167, 10},
    OptionQuestionEntry{OptionQuestion::kGraphGrid, "Horizon Vertical Both Clear Dot Solid Minor ",
                        177, 7},
    OptionQuestionEntry{OptionQuestion::kGraphLineStyle, "Solid Dotted Dashed ", 184, 3},
    OptionQuestionEntry{OptionQuestion::kPrinterPort, "1)Lpt1 2)Lpt2 3)File ", 187, 3},
};

constexpr const OptionQuestionEntry& FindOptionQuestion(OptionQuestion question) {
  return kOptionQuestions[static_cast<size_t>(question)];
}

namespace message_questions_detail {

constexpr int CountWords(std::string_view words) {
  int n = 0;
  bool in_word = false;
  for (char c : words) {
    if (c == ' ') {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++n;
    }
  }
  return n;
}

// The table is in enum order, its entries follow one another from 1 without
// a gap, every question has one entry per word, and all 189 are used.
constexpr bool TableIsWhole() {
  int next = 1;
  for (size_t i = 0; i < kOptionQuestions.size(); ++i) {
    const OptionQuestionEntry& q = kOptionQuestions[i];
    if (static_cast<size_t>(q.question) != i) return false;
    if (q.first_entry != next || q.word_count != CountWords(q.words)) return false;
    next += q.word_count;
  }
  return next == kMessageEntries + 1;
}

static_assert(TableIsWhole());

}  // namespace message_questions_detail

}  // namespace planix
