/*
 * Copies a range cell by cell as values, transformed numbers or re-entered formula texts.
 * RunValueCopy asks for the factor, source and output, then CopyValues works in phases: check the
 * extent, turn the source records into Pieces through ReadPiece, check the targets' protection,
 * write, recalculate. Because the pieces hold their own numbers and texts, the source is not read
 * again once writing has begun. The screen is redrawn before an error is shown, since a copy
 * stopped by lack of memory keeps what it has written.
 */
#include "commands/value_copies.h"

#include <array>
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/number_text.h"
#include "store/real_number.h"

namespace planix {

namespace {

// In the order of ValueCopyKind, whose value is the index.
constexpr std::array<std::string_view, 5> kTitles{"VALUE", "TRANSPOSE", "SCALE", "INVERT",
                                                  "FORMULA"};

// One cell of the source as it is to be written.
struct Piece {
  // kNumber and kLabel go straight into the store; kEntry passes through EnterAsTyped and its
  // entry rules.
  enum class What : uint8_t { kNumber, kLabel, kEntry };
  // Counted from the output corner, with row and column already exchanged for TRANSPOSE.
  int column_offset = 0;
  int row_offset = 0;
  What what = What::kNumber;
  double number = 0;
  std::string text;
};

// The number a value copy writes for `value`; nullopt when the arithmetic
// fails.
std::optional<double> Transformed(ValueCopyKind kind, double value, double factor) {
  // With value 4, SCALE by 2.5 gives 10 and INVERT gives 0.25. Zero is turned away before the
  // division, and TidyNumber then decides whether the result can be held.
  double result = value;
  if (kind == ValueCopyKind::kScale) result = value * factor;
  if (kind == ValueCopyKind::kInvert) {
    if (value == 0) return std::nullopt;
    result = 1 / value;
  }
  const TidyResult tidy = TidyNumber(result);
  if (tidy.error) return std::nullopt;
  return tidy.value;
}

// Reads one source cell; false when it writes nothing.
bool ReadPiece(CommandContext& context, ValueCopyKind kind, double factor, BlockHandle rec,
               Piece& piece) {
  CellStore& store = context.store;
  const KindByte kind_byte = store.KindByteOf(rec);
  const CellKind cell_kind = KindOf(kind_byte);
  const bool err = (kind_byte & kKindErrorBit) != 0;
  if (kind == ValueCopyKind::kFormula) {
    piece.what = Piece::What::kEntry;
    switch (cell_kind) {
      case CellKind::kLabel:
        piece.text = std::string(store.LabelText(rec));
        return true;
      case CellKind::kRealNumber:
      case CellKind::kIntegerNumber:
        piece.text =
            ReadBackText(store.ValueOf(rec), context.engine.settings().chars.decimal_char());
        return true;
      case CellKind::kNumberFormula:
      case CellKind::kStringFormula:
        if (kind_byte & kKindFileFormBit) return false;
        piece.text = context.engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(rec)), false);
        return true;
      case CellKind::kBlank:
        return false;
    }
    return false;
  }
  // Returns true in both cases: a failed number still writes its cell, as the error label.
  auto number_or_err = [&](std::optional<double> value) {
    if (value) {
      piece.what = Piece::What::kNumber;
      piece.number = *value;
    } else {
      piece.what = Piece::What::kLabel;
      piece.text = std::string(kErrLabel);
    }
    return true;
  };
  switch (cell_kind) {
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      return number_or_err(Transformed(kind, store.ValueOf(rec), factor));
    case CellKind::kNumberFormula:
      // With the error bit set the stored value is not used; an empty optional leads to the label.
      if (err) return number_or_err(std::nullopt);
      return number_or_err(Transformed(kind, store.FormulaValue(rec), factor));
    case CellKind::kLabel:
      piece.what = Piece::What::kLabel;
      piece.text = std::string(store.LabelText(rec));
      return true;
    case CellKind::kStringFormula:
      if (err) return number_or_err(std::nullopt);
      // Leaves the output cell as it is rather than storing an empty label.
      if (store.FormulaString(rec).empty()) return false;
      piece.what = Piece::What::kLabel;
      piece.text = store.TextOf(rec);
      return true;
    case CellKind::kBlank:
      return false;
  }
  return false;
}

}  // namespace

std::string_view ValueCopyTitle(ValueCopyKind kind) {
  return kTitles[static_cast<size_t>(kind)];
}

StructureOutcome CopyValues(CommandContext& context, ValueCopyKind kind, RangeRef source,
                            CellRef output, double factor) {
  StructureOutcome outcome;
  if (!source.IsSet()) return outcome;
  CellStore& store = context.store;
  FormulaEngine& engine = context.engine;
  const RangeRef s = source.Normalized();
  const bool transpose = kind == ValueCopyKind::kTranspose;
  const int width = s.last_column - s.first_column + 1;
  const int height = s.last_row - s.first_row + 1;
  const int out_width = transpose ? height : width;
  const int out_height = transpose ? width : height;
  const RangeRef area{output.column, output.row,
                      static_cast<int16_t>(output.column + out_width - 1),
                      static_cast<int16_t>(output.row + out_height - 1)};
  // The whole extent counts, filled or not: a source 3 columns wide and 5 rows high needs 5
  // columns and 3 rows when transposed.
  if (!s.IsValid() || !output.IsValid() || output.column + out_width - 1 >= kColumnCount ||
      output.row + out_height - 1 >= kRowCount) {
    outcome.error = StructureError::kCopy;
    return outcome;
  }

  // All of the source is read first: the output may overlap it.
  std::vector<Piece> pieces;
  store.ForEachInRange(s, [&](CellRef cell, NodeHandle node) {
    const BlockHandle rec = store.NodeRecord(node);
    if (rec == 0) return true;
    Piece piece;
    if (!ReadPiece(context, kind, factor, rec, piece)) return true;
    const int dc = cell.column - s.first_column;
    const int dr = cell.row - s.first_row;
    // A cell 2 columns right of the source corner lands 2 rows below the output corner when
    // transposed.
    piece.column_offset = transpose ? dr : dc;
    piece.row_offset = transpose ? dc : dr;
    pieces.push_back(std::move(piece));
    return true;
  });
  auto target = [&output](const Piece& piece) {
    return CellAt(output.column + piece.column_offset, output.row + piece.row_offset);
  };
  // The targets are checked before the first write, so a refusal changes nothing. Only cells that
  // get a piece count; a protected cell opposite an empty source cell does not stop the copy.
  if (store.protection()) {
    for (const Piece& piece : pieces) {
      if (store.FormatAt(target(piece)) & kProtectedBit) {
        outcome.error = StructureError::kProtected;
        return outcome;
      }
    }
  }

  // Clears an earlier command's failure, which out_of_memory() below would otherwise report as
  // this one's.
  store.errors().Clear();
  std::vector<NodeHandle> stored;  // manual mode: the cells to evaluate
  for (const Piece& piece : pieces) {
    const CellRef cell = target(piece);
    if (piece.what == Piece::What::kEntry) {
      // Only lack of memory ends the copy. A text refused for another reason, such as a formula
      // that does not compile, is passed over and the next piece follows.
      if (!EnterAsTyped(context, piece.text, cell) && store.errors().out_of_memory()) {
        outcome.error = StructureError::kCopy;
        break;
      }
      continue;
    }
    const StoreResult r = piece.what == Piece::What::kNumber ? store.StoreNumber(cell, piece.number)
                                                             : store.StoreLabel(cell, piece.text);
    if (!r.ok()) {
      if (r.status == StoreStatus::kNoMemory || store.errors().out_of_memory()) {
        outcome.error = StructureError::kCopy;
        break;
      }
      continue;
    }
    stored.push_back(r.node);
  }
  // Set after a break as well, because the cells already written stay and need recalculating.
  outcome.changed = area;
  // Manual mode evaluates just the cells stored directly here; FORMULA entries are not in the
  // list, as StoreEntry has already seen to them.
  if (engine.manual()) {
    for (NodeHandle node : stored) engine.AfterEntry(node);
  } else {
    engine.RecalcRange(area);
  }
  return outcome;
}

namespace {

MenuAfter RunValueCopy(CommandContext& context, ValueCopyKind kind) {
  const std::string title(ValueCopyTitle(kind));
  double factor = 1;
  if (kind == ValueCopyKind::kScale &&
      !context.dialogue.AskNumber(title + " factor is: ", factor)) {
    return MenuAfter::kClose;
  }
  RangeRef source;
  if (!context.dialogue.AskRange(title, source)) return MenuAfter::kClose;
  RangeRef output;
  if (!context.dialogue.PointRange(kOutputRangePrompt, false, output)) return MenuAfter::kClose;
  // Only the top-left corner of the pointed range is used; the size comes from the source.
  const StructureOutcome outcome =
      CopyValues(context, kind, source, output.Normalized().First(), factor);
  context.window.RedrawScreen();
  ReportStructureOutcome(context, outcome);
  return MenuAfter::kClose;
}

}  // namespace

MenuAfter ValueCopyCommand(CommandContext& context) {
  return RunValueCopy(context, ValueCopyKind::kValue);
}
MenuAfter TransposeCopyCommand(CommandContext& context) {
  return RunValueCopy(context, ValueCopyKind::kTranspose);
}
MenuAfter ScaleCopyCommand(CommandContext& context) {
  return RunValueCopy(context, ValueCopyKind::kScale);
}
MenuAfter InvertCopyCommand(CommandContext& context) {
  return RunValueCopy(context, ValueCopyKind::kInvert);
}
MenuAfter FormulaCopyCommand(CommandContext& context) {
  return RunValueCopy(context, ValueCopyKind::kFormula);
}

}  // namespace planix
