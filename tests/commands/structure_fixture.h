// The structural commands' tests: cells by address, values and edit texts
// as the user sees them, the store's and the dependency index's own checks,
// and a snapshot of every cell for the oracles.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "command_fixture.h"
#include "commands/structure_change.h"
#include "store/cell_record.h"
#include "store/number_text.h"

namespace planix {

// Texts joined (GCC 12 warns falsely on chains of string +).
inline std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

struct StructureFixture : CommandFixture {
  static CellRef A(std::string_view address) {
    const ParsedAddress a = ParseCellAddress(address);
    EXPECT_EQ(a.status, AddressStatus::kOk) << address;
    return a.cell;
  }
  static RangeRef R(std::string_view first, std::string_view last) {
    return RangeRef::Of(A(first), A(last));
  }

  // A number, a formula (starting + - @ ( or a digit with operators) or a
  // label, as typed.
  void Enter(std::string_view address, std::string_view text) {
    context.hooks = {};
    ASSERT_TRUE(EnterAsTyped(context, text, A(address))) << address << ": " << text;
  }

  // "-" no cell, "blank", "ERR", a number in General form, a text in quotes.
  std::string Value(std::string_view address) {
    const NodeHandle node = store.FindNode(A(address));
    if (node == 0 || store.NodeRecord(node) == 0) return "-";
    const CellReading c = engine.sheet().Read(node);
    if (c.error) return "ERR";
    if (c.kind == CellKind::kStringFormula || c.kind == CellKind::kLabel) {
      std::string quoted = "\"";
      return quoted.append(c.text).append("\"");
    }
    if (c.kind == CellKind::kBlank) return "blank";
    return GeneralText(c.number);
  }

  // What the edit line would start from.
  std::string Edit(std::string_view address) {
    const BlockHandle rec = store.FindCell(A(address));
    if (rec == 0) return "";
    switch (store.KindOfRecord(rec)) {
      case CellKind::kLabel:
        return std::string(store.LabelText(rec));
      case CellKind::kRealNumber:
      case CellKind::kIntegerNumber:
        return GeneralText(store.ValueOf(rec));
      case CellKind::kNumberFormula:
      case CellKind::kStringFormula:
        return engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(rec)), false);
      case CellKind::kBlank:
        return "";
    }
    return "";
  }

  void ExpectHealthy() {
    EXPECT_EQ(store.CheckStore(), "");
    EXPECT_EQ(engine.dependencies().Check(), "");
  }
  // Whether the dependents lists hold a cycle (a circular reference, whose
  // values depend on where a recalculation starts).
  bool HasCycle() {
    std::map<NodeHandle, int> color;  // 1 on the path, 2 done
    std::vector<std::pair<NodeHandle, std::vector<NodeHandle>>> stack;
    auto dependents_of = [&](NodeHandle n) {
      std::vector<NodeHandle> out;
      engine.dependencies().ForEachDependent(n, [&](NodeHandle d) { out.push_back(d); });
      return out;
    };
    bool cycle = false;
    store.ForEachInRange(RangeRef{0, 0, 255, 8191}, [&](CellRef, NodeHandle start) {
      if (color[start] != 0) return true;
      color[start] = 1;
      stack.emplace_back(start, dependents_of(start));
      while (!stack.empty() && !cycle) {
        auto& [node, next] = stack.back();
        if (next.empty()) {
          color[node] = 2;
          stack.pop_back();
          continue;
        }
        const NodeHandle d = next.back();
        next.pop_back();
        if (color[d] == 1) cycle = true;
        if (color[d] == 0) {
          color[d] = 1;
          stack.emplace_back(d, dependents_of(d));
        }
      }
      return !cycle;
    });
    return cycle;
  }

  // What the command recalculated is what a full recalculation gives. A
  // sheet that holds a circular reference is not judged.
  void ExpectRecalculated() {
    if (HasCycle()) return;
    const Image incremental = Snapshot();
    engine.Recalculate();
    EXPECT_EQ(Diff(incremental, Snapshot()), "") << "as the command left it vs recalculated";
  }

  // Every cell with a record: its position, kind and error bit, format,
  // value, label text, code bytes (references are node handles, so equal
  // bytes mean the same cells) and dependents.
  struct CellImage {
    int kind = 0;
    int format = 0;
    std::string value;
    std::string label;
    std::vector<uint8_t> code;
    std::vector<NodeHandle> dependents;
    friend bool operator==(const CellImage&, const CellImage&) = default;
  };
  using Image = std::map<std::pair<int, int>, CellImage>;
  // `values` false: values left out (ranges entered by their corners only
  // leave them to the order of recalculation).
  Image Snapshot(RangeRef area = RangeRef{0, 0, 255, 8191}, bool values = true) {
    Image out;
    store.ForEachInRange(area, [&](CellRef cell, NodeHandle node) {
      const BlockHandle rec = store.NodeRecord(node);
      if (rec == 0) return true;
      CellImage image;
      image.kind = store.KindByteOf(rec) & 0x0F;
      image.format = store.FormatOf(rec);
      if (values) image.value = Value(CellAddressText(cell));
      image.label = std::string(store.LabelText(rec));
      const auto code = store.FormulaCodeOf(rec);
      image.code.assign(code.begin(), code.end());
      store.ForEachDependent(rec, [&](NodeHandle d) {
        image.dependents.push_back(d);
        return true;
      });
      std::sort(image.dependents.begin(), image.dependents.end());
      out[{cell.row, cell.column}] = std::move(image);
      return true;
    });
    return out;
  }

  // "" when the images agree, else the first cell where they differ.
  static std::string Diff(const Image& got, const Image& want) {
    auto describe = [](const CellImage& c) {
      std::string text = "kind ";
      text.append(std::to_string(c.kind)).append(" format ").append(std::to_string(c.format));
      text.append(" value ").append(c.value).append(" label '").append(c.label).append("' code");
      for (uint8_t b : c.code) text.append(" ").append(std::to_string(b));
      text.append(" dependents");
      for (NodeHandle d : c.dependents) text.append(" ").append(std::to_string(d));
      return text;
    };
    auto where = [](std::pair<int, int> at) {
      return CellAddressText(
          CellRef{static_cast<int16_t>(at.second), static_cast<int16_t>(at.first)});
    };
    for (const auto& [at, cell] : want) {
      auto it = got.find(at);
      if (it == got.end()) return where(at) + " is missing (" + describe(cell) + ")";
      if (!(it->second == cell)) {
        return where(at) + ": " + describe(it->second) + "; wanted " + describe(cell);
      }
    }
    for (const auto& [at, cell] : got) {
      if (want.find(at) == want.end()) return where(at) + " is extra (" + describe(cell) + ")";
    }
    return "";
  }

  // A range kept outside the cells, in the store's registry.
  struct KeptRanges {
    explicit KeptRanges(RangeRegistry& registry) : registry_(registry) {
      id_ = registry_.Register([this](const RangeRegistry::Visitor& visit) {
        for (RangeRef& r : ranges) visit(r);
      });
    }
    ~KeptRanges() { registry_.Unregister(id_); }
    std::vector<RangeRef> ranges;

   private:
    RangeRegistry& registry_;
    int id_ = 0;
  };
};

}  // namespace planix
