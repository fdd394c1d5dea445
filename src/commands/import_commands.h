// The dBASE and text exchange commands: 43 the import menu "Values Text
// DbIII List " (text lines as values or as labels, a dBASE file, a directory
// listing, all placed at the cell pointer) and the "DbIII" item of the XPORT
// menu (command 42), which writes a range as a dBASE III file. Files go
// through the context's WorksheetFiles (its DOS file layer and its save);
// a context without files ends them at once.
//
// An import stops at the sheet's last row with a message rather than wrap
// into the next column, where a values import would overwrite the cells of
// earlier lines.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "commands/command_context.h"

namespace planix {

struct DbfTable;

namespace import_message {
inline constexpr std::string_view kNotFound = "File Not Found";
inline constexpr std::string_view kNotEnoughMemory = "Not Enough Memory";
inline constexpr std::string_view kSheetEdge = "Sheet Edge Reached: Import Stopped";
inline constexpr std::string_view kWriteError = "Write Error";
}  // namespace import_message

namespace import_prompt {
inline constexpr std::string_view kDbfImport = "IMPORT DbIII: File ? ";
inline constexpr std::string_view kDbfExport = "XPORT DbIII: File ? ";
inline constexpr std::string_view kDbfRange = "Define DBASE Range";
inline constexpr std::string_view kDbfMask = "*.DBF";
inline constexpr std::string_view kText = "IMPORT:Ascii File is ? ";
inline constexpr std::string_view kTextMask = "*.P??";
inline constexpr std::string_view kListMask = "Enter File Mask: ";
}  // namespace import_prompt

// Command 43.
MenuAfter ImportMenuCommand(CommandContext& context);
// The XPORT menu's "DbIII".
MenuAfter DbfExportCommand(CommandContext& context);

// The import menu's items; false when abandoned with ESC (the menu asks
// again).
bool ImportTextFile(CommandContext& context, bool values);
bool ImportDbfFile(CommandContext& context);
bool ImportDirectoryList(CommandContext& context);

// How StoreDbfTable ended.
enum class DbfImportEnd : uint8_t {
  kDone,
  kSheetEdge,     // a record past the last row
  kBreak,         // `poll` said stop
  kEntryFailed,   // a label could not be stored; its error box was shown
  kNumberFailed,  // a number could not be stored (protected); the error state says why
  kOutOfMemory,
};

// The fields of a scanned table at `start`: the names as labels in its row
// (each column as wide as its field, the field's format on every cell of
// it), then one row per record, a deleted record's row left empty. Numbers
// and dates are stored as numbers and every text as a label, by the entry
// rules. `poll` is called before each record with its number (from 1);
// false stops the import.
DbfImportEnd StoreDbfTable(CellStore& store, EntryStore& entry, std::span<const uint8_t> bytes,
                           const DbfTable& table, CellRef start,
                           const std::function<bool(uint32_t record)>& poll);

}  // namespace planix
