// Runs FormulaCode on a value stack.
//
// Each evaluation runs in a frame of its own: the code, the value slots and a
// string arena holding the texts of string slots in stack order. A cell's
// code runs where the store keeps it (no copy): nothing but a function body
// that may store cells (a user call, an add-in) changes the store while code
// runs, and before such a body the frame takes a copy of the code and runs
// on from that. Every opcode pushes at most one slot, so the slots of code of
// at most 240 bytes fit a fixed stack; the arena grows as needed; a string is
// cut to 240 characters. A function body may evaluate other code (a
// criterion, a user function): that runs in the next frame, so the caller's
// slots stay put, up to kMaxNesting frames deep (beyond that the inner
// evaluation is ERR).
//
// Type rules: strings count as 0 in arithmetic (a blank cell is the empty
// string); "&" joins texts, numbers in their read-back text (number_text.h),
// so that no digit of the stored number is lost; comparisons compare two
// strings by character codes and anything else by number; #AND#, #OR# work
// bitwise on small integers. An error operand makes every operator's result
// an error; every number result goes through TidyNumber, so a fault of the
// real arithmetic (1/0, overflow, a root of a negative number) is ERR.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/fn_environment.h"
#include "formula/formula_code.h"
#include "formula/formula_settings.h"
#include "formula/opcode_table.h"
#include "formula/recent_numbers.h"
#include "formula/sheet_view.h"

namespace planix {

class FunctionCall;
struct FunctionArg;
class StoreSheet;

class Evaluator {
 public:
  static constexpr int kMaxNesting = 32;

  Evaluator(const OpcodeTable& table, const FormulaSettings& settings, SheetView& sheet);
  ~Evaluator();
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  // Runs the code of the formula cell at `node` and stores its result.
  // Cells of other kinds, code still in file form and code whose byte n is
  // not the end opcode are left alone (false).
  bool EvaluateCell(NodeHandle node);
  // EvaluateCell on each node in turn (a recalculation's loop); how many
  // were evaluated.
  size_t EvaluateCells(std::span<const NodeHandle> nodes);

  // Runs code that belongs to no cell and returns its value. Re-entrant:
  // function bodies may call it. ERR beyond kMaxNesting nested evaluations.
  EvalValue EvaluateCode(const FormulaCode& code);

  // How opcode 255 (a range name called as a function) runs; the call
  // gives the arguments as numbers and the range. By default
  // UserFunctionCall (functions_reference.cpp); null: ERR.
  void set_user_call(FunctionBody body) { user_call_ = body; }

  // What the @functions take from outside the sheet (clock, seed, links)
  // and the state they keep between calls.
  FunctionEnvironment& functions() { return functions_; }

  const OpcodeTable& table() const { return table_; }
  const FormulaSettings& settings() const { return settings_; }
  SheetView& sheet() { return sheet_; }
  // The kind of the cell the most recent cell reference pushed; nullopt
  // before any, or when that position had no cell.
  std::optional<CellKind> last_cell_kind() const { return last_cell_kind_; }
  int depth() const { return depth_; }
  // The formula cell whose code the innermost EvaluateCell runs; 0 while
  // code that belongs to no cell runs (or none).
  NodeHandle current_cell() const { return current_cell_; }
  // Evaluations that met code running short of values or past its end.
  // Verified code never does; the evaluation then gives ERR.
  uint64_t malformed() const { return malformed_; }

  // The numbers of a range as SheetView::ReadNumbers gives them; false at
  // an ERR cell. Valid until the next call. Inside a batch the readings are
  // kept and shared by every formula that reads the same range, until a
  // result is stored into the range or a function that may store cells
  // (a user call, an add-in) runs.
  const std::vector<double>& RangeNumbers(const RangeRef& range, bool& ok);
  // The sum of RangeNumbers(range), added from 0 in reading order; false at
  // an ERR cell. A kept reading keeps its running sum too, so that running
  // totals over a growing range add only the rows they lack; the sum is the
  // same double as adding every number again.
  bool RangeSum(const RangeRef& range, double& sum);

  // A batch: a run of cell evaluations with no other change to the sheet
  // between them (a recalculation pass).
  void BeginBatch() { batch_ = true; }
  void EndBatch() {
    batch_ = false;
    ForgetRanges();
  }

  // The text of a number as "&" and text arguments write it.
  std::string NumberText(double value) const;

 private:
  friend class FunctionCall;
  struct Slot {
    double number = 0;
    uint32_t text_begin = 0;  // arena offset of the text (strings), or of where it would be
    uint16_t text_size = 0;
    ValueType type = ValueType::kNumber;
    bool error = false;
    uint8_t origin = 0;  // index in the code of the opcode that pushed the slot
  };
  struct Frame;

  bool Run(Frame& f);
  // Evaluates a formula cell whose code is made only of numbers, references
  // to number cells and the arithmetic and comparison operators, without a
  // frame: an error is NaN on the way, which every operator passes on as
  // the slot rules do. False, with nothing changed, for any other cell;
  // Run then takes it.
  bool EvaluateNumberCell(NodeHandle node);
  bool TryNumberCell(NodeHandle node);
  bool RunNumbers(const uint8_t* code, double& value);
  // EvaluateCell's general path: the code run by Run in a frame.
  bool EvaluateInFrame(NodeHandle node);
  // Runs the frame on from a copy of its code, so that the store may change.
  void KeepCopy(Frame& f);
  EvalValue TopValue(const Frame& f) const;
  void PushNumber(Frame& f, double value, bool error, int origin);
  void PushText(Frame& f, std::string_view text, bool error, int origin);
  void PushCell(Frame& f, NodeHandle node, int origin);
  void Pop(Frame& f, size_t count);
  std::string_view TextOf(const Frame& f, const Slot& s) const;
  void AppendText(const Frame& f, const Slot& s, std::string& out) const;
  bool Binary(Frame& f, uint8_t op, int origin);
  bool Call(Frame& f, uint8_t op, int argc, int origin, const FunctionDescriptor* d);
  bool RangeOfSlot(const Frame& f, const Slot& s, bool allow_cell, RangeRef& range);
  Frame& AcquireFrame();
  void ForgetRanges();
  void ForgetRangesHolding(NodeHandle node);

  struct RangeReading {
    RangeRef range;
    std::vector<double> numbers;
    bool ok = false;
    bool valid = false;
    uint64_t used = 0;
    size_t summed = 0;  // numbers[0, summed) add up to sum
    double sum = 0;
  };

  const OpcodeTable& table_;
  const FormulaSettings& settings_;
  SheetView& sheet_;
  // The same view when it is the store's: its per-cell paths without a
  // virtual call.
  StoreSheet* store_sheet_;
  FunctionBody user_call_ = UserFunctionCall;
  FunctionEnvironment functions_;
  std::vector<std::unique_ptr<Frame>> frames_;
  int depth_ = 0;
  NodeHandle current_cell_ = 0;
  std::optional<CellKind> last_cell_kind_;
  uint64_t malformed_ = 0;
  bool batch_ = false;
  int kept_ranges_ = 0;
  uint64_t range_clock_ = 0;
  std::array<RangeReading, 4> ranges_;
  // On only while EvaluateCells runs number formulas one after another.
  RecentNumbers recent_;
  bool recent_on_ = false;
  std::vector<double> range_scratch_;
};

}  // namespace planix
