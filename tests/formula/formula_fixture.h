// A fresh sheet with a formula engine, and helpers to fill and read cells by
// their addresses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "formula/disassembler.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "store/number_text.h"

namespace planix {

struct Sheet {
  explicit Sheet(PoolOptions options = {})
      : memory(errors, options), store(memory, errors), engine(store, errors) {}

  static CellRef At(std::string_view address) {
    ParsedAddress a = ParseCellAddress(address);
    EXPECT_EQ(a.status, AddressStatus::kOk) << address;
    return a.cell;
  }
  NodeHandle Node(std::string_view address) { return store.FindNode(At(address)); }

  // Enters text as cell entry does: a formula when it starts like one,
  // otherwise a number, otherwise a label.
  void Enter(std::string_view address, std::string_view text) {
    errors.Clear();
    char c = text.empty() ? 0 : text[0];
    bool formula = c == '+' || c == '-' || c == '(' || c == '@' || c == '#' || c == '$' ||
                   c == '.' || (c >= '0' && c <= '9');
    if (formula) {
      StoreResult r = engine.EnterFormula(At(address), text);
      ASSERT_TRUE(r.ok()) << "entering " << text << " at " << address;
    } else {
      StoreResult r = store.StoreLabel(At(address), text);
      ASSERT_TRUE(r.ok());
      engine.AfterEntry(r.node);
    }
  }
  // Enters text as a formula whatever it starts with.
  void Formula(std::string_view address, std::string_view text) {
    errors.Clear();
    StoreResult r = engine.EnterFormula(At(address), text);
    ASSERT_TRUE(r.ok()) << "entering " << text << " at " << address;
  }
  void Number(std::string_view address, double value) {
    ASSERT_TRUE(engine.StoreNumber(At(address), value).ok());
  }

  // The value as a test reads it: "ERR", the number in General form, or the
  // string in double quotes; "-" for a position without a cell.
  std::string Value(std::string_view address) {
    BlockHandle rec = store.FindCell(At(address));
    if (rec == 0) return "-";
    CellReading c = engine.sheet().Read(store.FindNode(At(address)));
    if (c.error) return "ERR";
    if (c.kind == CellKind::kStringFormula || c.kind == CellKind::kLabel) {
      return std::string("\"").append(c.text).append("\"");
    }
    if (c.kind == CellKind::kBlank) return "blank";
    return GeneralText(c.number);
  }
  double Number(std::string_view address) { return store.ValueAt(At(address)); }

  std::string Disasm(const FormulaCode& code) {
    return Disassemble(code, engine.opcodes(), &engine.sheet());
  }
  FormulaCode CodeAt(std::string_view address) {
    FormulaCode code;
    EXPECT_TRUE(engine.sheet().FormulaCodeOf(Node(address), code)) << address;
    return code;
  }

  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
};

}  // namespace planix
