/*
 * Brings outside data into the sheet at the pointer, and writes a range out as a dBASE file. The
 * menu command runs one of three importers; an importer returns false only when its name or mask
 * prompt was abandoned, which shows the menu again, and true once it has gone further, even if it
 * then failed. The file importers read everything into memory first and then store cells one by
 * one through the entry store. Cells stored before an error or a break stay in the sheet. The
 * shared error state is cleared before the steps whose outcome it reports, and again when a
 * command ends.
 */
#include "commands/import_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/message_questions.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "files/dbf_reader.h"
#include "files/dbf_writer.h"
#include "files/text_import.h"
#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"
#include "store/date_serial.h"
#include "store/error_state.h"

namespace planix {

namespace {

// Rows and columns count from 0, so the last valid index is one below the count.
constexpr int kImportLastRow = kRowCount - 1;
constexpr int kImportLastColumn = kColumnCount - 1;

// Uses context.files without a test, so the commands must check it for null before any helper here
// is called.
void ImportStatus(CommandContext& context, std::string_view text) {
  const auto& status = context.files->hooks().status;
  if (status) status(text);
}

// Asks for a file name and completes it with `extension` when the typed
// name has none; empty after ESC or an empty answer.
std::string AskImportName(CommandContext& context, std::string_view prompt, std::string_view mask,
                          std::string_view extension) {
  std::string typed;
  // An empty result covers both ESC and a blank answer; the importers take it as a return to the
  // menu.
  if (context.dialogue.ChooseFile(prompt, typed, mask) == dialogue_key::kEsc) return {};
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // The tail is cut first because that does not move the start of the text, so the position in
  // first still holds.
  typed.erase(typed.find_last_not_of(' ') + 1);
  typed.erase(0, first);
  // The dot is looked for only after the last separator, so one in a directory name does not count
  // as an extension. With "PRN", "C:\DATA.V1\SALES" becomes "C:\DATA.V1\SALES.PRN", while
  // "SALES.TXT" stays as typed.
  size_t base = typed.find_last_of("\\/:");
  base = base == std::string::npos ? 0 : base + 1;
  if (typed.find('.', base) == std::string::npos) typed.append(".").append(extension);
  return context.files->CompleteName(typed);
}

// The whole file, or empty with the error box shown.
bool ReadImportFile(CommandContext& context, const std::string& path, std::vector<uint8_t>& bytes) {
  DosFiles& dos = context.files->dos_files();
  DosDirEntry entry;
  // A directory of that name is reported as not found, and nothing is read.
  if (dos.GetFileInfo(path, entry) != DosError::kNone ||
      (entry.attributes & dos_attr::kDirectory) != 0) {
    context.dialogue.ShowError(import_message::kNotFound);
    return false;
  }
  // The free memory of the cell store is the size limit for the read, and exceeding it has its own
  // message, apart from other read errors.
  const DosError read = dos.ReadFile(path, bytes, context.store.memory().TotalFree());
  if (read == DosError::kNotEnoughMemory) {
    context.dialogue.ShowError(import_message::kNotEnoughMemory);
    return false;
  }
  if (read != DosError::kNone) {
    context.dialogue.ShowError(read == DosError::kFileNotFound ? import_message::kNotFound
                                                               : dbf_message::kUnableToLoad);
    return false;
  }
  return true;
}

// Narrows to 16 bits without a check, so callers test the row and column against the sheet's edges
// first.
CellRef ImportCell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// The cell's format byte becomes `format`, its protection bit kept.
void SetImportFormat(CellStore& store, CellRef cell, uint8_t format) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return;
  // Bit 7 comes from the cell and the low seven bits from the argument: a protected cell given 22h
  // ends as A2h, an unprotected one as 22h.
  store.SetFormat(
      record, static_cast<FormatByte>((store.FormatOf(record) & kProtectedBit) | (format & 0x7F)));
}

// With a label prefix in front, a line such as "12+3" is entered as text and not as a number or
// formula.
std::string WithDefaultPrefix(CommandContext& context, std::string_view text) {
  std::string entry(1, static_cast<char>(context.store.default_label_prefix()));
  entry += text;
  return entry;
}

// The error of a store that failed without its own error box.
void ShowStoreError(CommandContext& context) {
  ErrorState& errors = context.store.errors();
  // Lack of memory takes precedence over any stored message, and the general text is used only
  // when there is no message.
  context.dialogue.ShowError(errors.out_of_memory()     ? import_message::kNotEnoughMemory
                             : errors.message().empty() ? kUnableToAllocateCell
                                                        : errors.message());
}

}  // namespace

// The loop repeats only while an importer returns false; ESC in the menu itself leaves at once,
// without the clearing and redraw below.
MenuAfter ImportMenuCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  for (;;) {
    const int choice =
        AskQuestion(context.dialogue, OptionQuestion::kImport, "Values Text DbIII List ", 1);
    bool done = true;
    switch (choice) {
      case 1:
        done = ImportTextFile(context, true);
        break;
      case 2:
        done = ImportTextFile(context, false);
        break;
      case 3:
        done = ImportDbfFile(context);
        break;
      case 4:
        done = ImportDirectoryList(context);
        break;
      default:
        return MenuAfter::kClose;
    }
    context.window.ClearControlPanel();
    if (done) break;
  }
  // Drops whatever error the import left behind, so that later commands do not find it. Its
  // message has had its chance to be shown by now.
  context.store.errors().Clear();
  context.window.RedrawWindow();
  return MenuAfter::kClose;
}

// --- Text files -------------------------------------------------------------

bool ImportTextFile(CommandContext& context, bool values) {
  const std::string path =
      AskImportName(context, import_prompt::kText, import_prompt::kTextMask, "PRN");
  if (path.empty()) return false;
  std::vector<uint8_t> bytes;
  if (!ReadImportFile(context, path, bytes)) return true;
  ImportStatus(context, "Loading File: " + path);

  ErrorState& errors = context.store.errors();
  const CellRef start = context.window.CurrentCell();
  TextLineReader reader(bytes);
  std::string line;
  int row = start.row;
  while (reader.Next(line)) {
    // Tested only after another line has been read, so a file whose last line lands exactly on the
    // last row ends without the edge message.
    if (row > kImportLastRow) {
      context.dialogue.ShowError(import_message::kSheetEdge);
      break;
    }
    if (context.jobs.BreakRequested()) break;
    // Cleared for each line, so the test after StoreTextLine sees only errors of this line.
    errors.Clear();
    if (values) {
      context.entry.StoreTextLine(line, row, start.column);
      // A field that failed has shown its error box already.
      if (errors.error() || errors.out_of_memory()) break;
    } else if (context.entry.StoreEntry(WithDefaultPrefix(context, line),
                                        ImportCell(start.column, row)) != EntryOutcome::kStored) {
      break;
    }
    // Progress is shown on every eighth line only, to keep screen updates from slowing a long
    // import.
    if (reader.lines() % 8 == 0) {
      context.window.ShowProgress(ImportCell(start.column, row));
      ImportStatus(context, "Lines:" + std::to_string(reader.lines()));
    }
    ++row;
  }
  context.window.EndProgress();
  return true;
}

// --- dBASE files ------------------------------------------------------------

bool ImportDbfFile(CommandContext& context) {
  const std::string path =
      AskImportName(context, import_prompt::kDbfImport, import_prompt::kDbfMask, "DBF");
  if (path.empty()) return false;
  std::vector<uint8_t> bytes;
  if (!ReadImportFile(context, path, bytes)) return true;
  const DbfTable table = ScanDbf(bytes);
  // An unreadable table gives just a beep; the other scan failures have a message of their own.
  if (table.status == DbfScanStatus::kUnreadable) {
    context.jobs.Beep();
    return true;
  }
  if (!table.ok()) {
    context.dialogue.ShowError(table.Message());
    return true;
  }
  ImportStatus(context, path);
  const DbfImportEnd end =
      StoreDbfTable(context.store, context.entry, bytes, table, context.window.CurrentCell(),
                    [&](uint32_t record) {
                      // Status appears at every fourth record, but a break is looked for at each
                      // one; returning false makes StoreDbfTable stop with kBreak.
                      if (record % 4 == 0) {
                        ImportStatus(context, "Total: " + std::to_string(table.record_count) +
                                                  ", Read:" + std::to_string(record));
                      }
                      return !context.jobs.BreakRequested();
                    });
  // Called however the import ended, because the widths were set with the field names, before any
  // record was stored.
  context.window.ColumnWidthsChanged();
  switch (end) {
    case DbfImportEnd::kSheetEdge:
      context.dialogue.ShowError(import_message::kSheetEdge);
      break;
    // A failed number shows no box of its own, so it is reported here. A failed label has already
    // shown one, which is why kEntryFailed falls to the default along with a break.
    case DbfImportEnd::kNumberFailed:
      ShowStoreError(context);
      break;
    case DbfImportEnd::kOutOfMemory:
      context.dialogue.ShowError(dbf_message::kUnableToLoad);
      break;
    case DbfImportEnd::kDone:
      // A truncated file is reported only after the records that could be read have been stored.
      if (table.truncated) context.dialogue.ShowError(dbf_message::kUnableToLoad);
      break;
    default:
      break;
  }
  return true;
}

// The start row receives the field names and record r goes to row start.row + 1 + r. From row 4,
// record 0 lands on row 5; if record 1 is deleted, row 6 stays empty and record 2 still goes to
// row 7. The formats worked out for the header are kept and reused for every record, and a failure
// returns at once with the cells so far left in place.
DbfImportEnd StoreDbfTable(CellStore& store, EntryStore& entry, std::span<const uint8_t> bytes,
                           const DbfTable& table, CellRef start,
                           const std::function<bool(uint32_t record)>& poll) {
  ErrorState& errors = store.errors();
  const std::string prefix(1, static_cast<char>(store.default_label_prefix()));
  // Fields past the last column are left out.
  const size_t fields = std::min<size_t>(table.fields.size(),
                                         static_cast<size_t>(kImportLastColumn - start.column + 1));
  std::vector<uint8_t> formats(fields);
  for (size_t i = 0; i < fields; ++i) {
    const DbfField& f = table.fields[i];
    const int column = start.column + static_cast<int>(i);
    const CellRef cell = ImportCell(column, start.row);
    formats[i] = DbfFieldFormat(f);
    if (entry.StoreEntry(prefix + f.name, cell) != EntryOutcome::kStored) {
      return DbfImportEnd::kEntryFailed;
    }
    // The format is set after the entry because SetImportFormat does nothing for a cell that does
    // not exist yet.
    SetImportFormat(store, cell, formats[i]);
    store.column_widths().SetWidth(column, static_cast<uint8_t>(DbfFieldWidth(f)));
  }

  std::string label;
  for (uint32_t r = 0; r < table.record_count; ++r) {
    const int row = start.row + 1 + static_cast<int>(r);
    // Comes before the poll and before the deleted test, so a record past the edge ends the import
    // even if it is marked deleted.
    if (row > kImportLastRow) return DbfImportEnd::kSheetEdge;
    // The poll gets a count from 1, and hears deleted records too.
    if (poll && !poll(r + 1)) return DbfImportEnd::kBreak;
    // A deleted record leaves its row empty.
    if (DbfRecordDeleted(bytes, table, r)) continue;
    for (size_t i = 0; i < fields; ++i) {
      const DbfValue value = DbfFieldValue(bytes, table, r, i);
      // An empty field stores nothing, so a cell already at that place keeps its old contents.
      if (value.kind == DbfValue::Kind::kEmpty) continue;
      const CellRef cell = ImportCell(start.column + static_cast<int>(i), row);
      errors.Clear();
      if (value.kind == DbfValue::Kind::kNumber) {
        if (!entry.StoreNumber(value.number, cell)) return DbfImportEnd::kNumberFailed;
      } else {
        // Records always get the apostrophe, whatever default label prefix the field names used.
        label.assign(1, '\'');
        label += value.text;
        // A failure has shown its error box.
        if (entry.StoreEntry(label, cell) != EntryOutcome::kStored) {
          return DbfImportEnd::kEntryFailed;
        }
      }
      // Checked even after a store that succeeded, since the error state can report lack of memory
      // separately from the return value.
      if (errors.out_of_memory()) return DbfImportEnd::kOutOfMemory;
      SetImportFormat(store, cell, formats[i]);
    }
  }
  return DbfImportEnd::kDone;
}

// All questions come first, and the complete file is built in memory before the disk is written,
// so ESC at any prompt leaves an existing file untouched.
MenuAfter DbfExportCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  Dialogue& dialogue = context.dialogue;
  const std::string path =
      AskImportName(context, import_prompt::kDbfExport, import_prompt::kDbfMask, "DBF");
  if (path.empty()) return MenuAfter::kClose;
  ExistingFile choice = ExistingFile::kReplace;
  if (files.Exists(path)) {
    const int word = AskQuestion(dialogue, OptionQuestion::kDbfExisting, file_prompt::kExisting, 1);
    if (word == 2) {
      choice = ExistingFile::kReplace;
    } else if (word == 3) {
      choice = ExistingFile::kBackup;
    } else {
      // The first word, which is preselected, and ESC both end here, so Enter alone never
      // overwrites a file.
      return MenuAfter::kClose;
    }
  }
  RangeRef range = RangeRef::Of(context.window.CurrentCell());
  if (!dialogue.AskRange(import_prompt::kDbfRange, range)) return MenuAfter::kClose;
  range = range.Normalized();

  // Flooring drops the time of day from the serial, so 45000.75 becomes 45000. If the serial has
  // no calendar date, 1 January 2000 is written instead.
  const double today = std::floor(context.engine.evaluator().functions().Now());
  DbfWriteInput in{context.store, range, DateOfSerial(today).value_or(CalendarDate{2000, 1, 1}),
                   [&](int total, int record) {
                     ImportStatus(context, "Total: " + std::to_string(total) +
                                               ", Write:" + std::to_string(record));
                   }};
  const std::vector<uint8_t> bytes = WriteDbf(in);
  ErrorState& errors = context.store.errors();
  // Cleared just before the write, so that a message found afterwards belongs to it.
  errors.Clear();
  const FileOutcome outcome = files.WriteBytes(path, choice, bytes);
  context.window.ClearControlPanel();
  if (outcome == FileOutcome::kFailed) {
    // With no message, or only the one about closing, the general write error is shown; any other
    // message is more exact and is shown as it is.
    dialogue.ShowError(errors.message().empty() || errors.message() == file_message::kUnableToClose
                           ? import_message::kWriteError
                           : errors.message());
  }
  errors.Clear();
  return MenuAfter::kClose;
}

// --- Directory listing ------------------------------------------------------

bool ImportDirectoryList(CommandContext& context) {
  // The last mask is offered again.
  static std::string last_mask = "*.*";
  // The mask is static, so it lasts for the whole run of the program and is not part of the
  // command state. ESC leaves it unchanged, and an empty answer resets it to "*.*".
  std::string mask = last_mask;
  if (context.dialogue.AskText(import_prompt::kListMask, mask) == dialogue_key::kEsc) return false;
  if (mask.empty()) mask = "*.*";
  last_mask = mask;
  DosFiles& dos = context.files->dos_files();
  std::string pattern = mask;
  // A mask without a drive or backslash is joined directly to the current directory: "*.TXT" is
  // searched there, while "C:\*.TXT" is used as typed.
  if (pattern.find_first_of("\\:") == std::string::npos) pattern = dos.CurrentDirectory() + pattern;

  std::vector<DosDirEntry> entries;
  {
    // The busy scope ends with this block, before the first cell is stored.
    BusyScope busy(context.jobs, kWaitIndicator);
    ImportStatus(context, "Loading Directory");
    dos.ListDirectory(pattern,
                      dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory |
                          dos_attr::kReadOnly | dos_attr::kArchive,
                      entries);
  }
  EntryStore& entry = context.entry;
  const CellRef start = context.window.CurrentCell();
  int row = start.row;
  int count = 0;
  for (const DosDirEntry& e : entries) {
    if (row > kImportLastRow) {
      context.dialogue.ShowError(import_message::kSheetEdge);
      break;
    }
    const ListingRow listing = ListingRowOf(e);
    const auto at = [&](int offset) { return ImportCell(start.column + offset, row); };
    // Name, attributes, size, date and time go into five neighbouring columns. The chain tests
    // each column against the edge before its cell is formed, so from the second-last column only
    // name and attributes are stored and the row still counts as done. The first store that fails
    // ends the listing, and the cells already written in that row remain.
    const bool stored =
        entry.StoreEntry(WithDefaultPrefix(context, listing.name), at(0)) ==
            EntryOutcome::kStored &&
        (start.column + 1 > kImportLastColumn || entry.StoreNumber(listing.attributes, at(1))) &&
        (start.column + 2 > kImportLastColumn || entry.StoreNumber(listing.size, at(2))) &&
        (start.column + 3 > kImportLastColumn ||
         entry.StoreEntry(WithDefaultPrefix(context, listing.date), at(3)) ==
             EntryOutcome::kStored) &&
        (start.column + 4 > kImportLastColumn ||
         entry.StoreEntry(WithDefaultPrefix(context, listing.time), at(4)) ==
             EntryOutcome::kStored);
    if (!stored) break;
    if (++count % 8 == 0) {
      context.window.ShowProgress(at(0));
      ImportStatus(context, "Files:" + std::to_string(count));
    }
    ++row;
  }
  context.window.EndProgress();
  return true;
}

}  // namespace planix
