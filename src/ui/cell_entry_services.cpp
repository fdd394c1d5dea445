/*
 * Builds the edit line, range pointing, the entry store and cell entry over one engine and its
 * cell store, then fills in the hooks through which they reach the engine, keyboard and display.
 * The hooks hold plain pointers to the constructor's arguments, so those objects must outlive this
 * one.
 */
#include "ui/cell_entry_services.h"

#include "formula/formula_engine.h"
#include "store/number_text.h"
#include "ui/key_input.h"
#include "ui/worksheet_display.h"

namespace planix {

// pointer_ and entry_ take references to members declared before them, so the order of declaration
// in the class matters.
CellEntryServices::CellEntryServices(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display,
                                     FormulaEngine& engine, ErrorState& errors)
    : edit_line_(keys, screen, display),
      pointer_(keys, screen, display, engine.store(), edit_line_),
      store_(engine.store(), engine, errors),
      entry_(keys, screen, display, engine, edit_line_, pointer_, store_) {
  FormulaEngine* formulas = &engine;
  EditLineHooks& line = edit_line_.hooks();
  line.evaluate = [formulas](std::string_view text) -> std::optional<std::string> {
    const EvalValue value = formulas->EvaluateText(text);
    if (value.error) return std::nullopt;
    if (value.is_string()) return value.text;
    std::string number = ReadBackText(value.number, formulas->settings().chars.decimal_char());
    // Blanks from the number's read-back text are dropped, so only the number itself goes back to
    // the edit line.
    std::erase(number, ' ');
    return number;
  };
  line.function_items = [formulas]() {
    return FunctionPickItems(formulas->opcodes(), formulas->settings().chars.argument_separator());
  };
  pointer_.hooks().range_of_name = [formulas](std::string_view name) -> std::optional<RangeRef> {
    // Read at each call, so a name lookup attached to the engine later is still found.
    const NameHooks& names = formulas->settings().names;
    if (!names.range_of_name) return std::nullopt;
    return names.range_of_name(name);
  };
  WorksheetDisplay* shown = &display;
  KeyInput* input = &keys;
  EntryStoreHooks& hooks = store_.hooks();
  hooks.pane_default_format = [shown]() {
    return static_cast<uint8_t>(shown->pane().default_format & 0xFF);
  };
  hooks.beep = [input]() { input->ErrorBeep(); };
  hooks.international = [shown]() { return shown->settings().international; };
}

}  // namespace planix
