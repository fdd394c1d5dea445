/*
 * Turns the sheet in memory into worksheet files and back, reporting failures through the shared
 * error state. A save builds the whole file in memory, copies the old file to a backup if asked,
 * then opens, writes and commits. A retrieve reads and scans the whole file before it resets the
 * sheet, then loads the records, applies the flags and recalculates. The current name and the
 * saved mark change only after a completed save or a retrieve that reached the loading stage.
 */
#include "files/worksheet_files.h"

#include "files/wks_writer.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

WorksheetFiles::WorksheetFiles(CellStore& store, FormulaEngine& engine, ErrorState& errors,
                               DosFiles& files)
    : store_(store),
      engine_(engine),
      errors_(errors),
      files_(files),
      sheet_settings_(store, engine) {
  sheet_settings_.Register(registry_);
  windows_.Register(registry_);
  // The callback holds `this`, so this object must stay in place while the engine can evaluate
  // links. The page length is read at each lookup and so is the current one.
  engine_.evaluator().functions().link = [this](std::string_view file, CellRef cell) {
    return links_.Lookup(file, cell, engine_.settings().page_length);
  };
}

WorksheetFlags WorksheetFiles::flags() {
  WorksheetFlags f = hooks_.get_flags ? hooks_.get_flags() : kept_flags_;
  // The engine holds the page length in force, so its value replaces whatever the hook or the kept
  // copy says.
  f.page_length = engine_.settings().page_length;
  return f;
}

void WorksheetFiles::set_flags(const WorksheetFlags& flags) {
  kept_flags_ = flags;
  // The engine gets the page length before the hook runs, so a hook that looks at the engine finds
  // the new value.
  engine_.settings().page_length = flags.page_length;
  if (hooks_.set_flags) hooks_.set_flags(flags);
}

// --- Names ------------------------------------------------------------------------

std::string WorksheetFiles::CompleteName(std::string_view typed) const {
  size_t first = typed.find_first_not_of(' ');
  size_t last = typed.find_last_not_of(' ');
  std::string name = first == std::string_view::npos
                         ? std::string()
                         : DosUpper(typed.substr(first, last - first + 1));
  // The search for a dot starts after the last separator, so a dot in a directory name does not
  // pass for an extension: A:\X.Y\SALES still gets one.
  size_t base = name.find_last_of("\\/:");
  base = base == std::string::npos ? 0 : base + 1;
  if (name.find('.', base) == std::string::npos) {
    name += '.';
    name += DosUpper(default_extension_);
  }
  // A name with a backslash or a drive colon keeps its own location. Otherwise the directory is
  // put in front as it stands, so it must already end in a separator.
  if (name.find_first_of("\\:") == std::string::npos) {
    std::string dir = current_directory();
    name = dir + name;
  }
  return name;
}

bool WorksheetFiles::Exists(std::string_view path) const {
  DosDirEntry entry;
  return files_.GetFileInfo(path, entry) == DosError::kNone &&
         (entry.attributes & dos_attr::kDirectory) == 0;
}

// Only the last character changes: SALES.WKS gives SALES.WKB. A path that already ends in B gives
// itself, which WriteBytes refuses.
std::string WorksheetFiles::BackupName(std::string_view path) {
  std::string name(path);
  if (!name.empty()) name.back() = 'B';
  return name;
}

// --- Saving -----------------------------------------------------------------------

std::vector<uint8_t> WorksheetFiles::SaveBytes(std::optional<RangeRef> export_range) {
  WksWriteInput in{store_,       engine_.opcodes(), registry_,           flags(),
                   export_range, blank_cells_off_,  hooks_.cell_progress};
  return WriteWorksheet(in);
}

FileOutcome WorksheetFiles::WriteFile(std::string_view path, ExistingFile choice,
                                      std::optional<RangeRef> export_range) {
  // Checked here as well as in WriteBytes, so that a cancelled save shows no status line and
  // builds no bytes.
  if (choice == ExistingFile::kCancel) return FileOutcome::kCancelled;
  Status("Writing >> " + std::string(path));
  const std::vector<uint8_t> bytes = SaveBytes(export_range);
  return WriteBytes(path, choice, bytes);
}

FileOutcome WorksheetFiles::WriteBytes(std::string_view path, ExistingFile choice,
                                       std::span<const uint8_t> bytes) {
  if (choice == ExistingFile::kCancel) return FileOutcome::kCancelled;
  if (choice == ExistingFile::kBackup && Exists(path)) {
    std::string backup = BackupName(path);
    // With equal names the new file would overwrite the backup just made, leaving no old copy.
    // Case is ignored because DOS names differing only in case are the same file.
    if (DosEqualNoCase(backup, path)) {
      errors_.Fail(file_message::kBackupIsTarget);
      return FileOutcome::kFailed;
    }
    // The old bytes are copied, not moved: the original stays where it is
    // until the new file has safely replaced it.
    std::vector<uint8_t> old;
    // The backup is written only once the old file has been read in full, and a failure of either
    // step returns before the target is opened.
    if (files_.ReadFile(path, old) != DosError::kNone ||
        files_.SaveFile(backup, std::span<const uint8_t>(old)) != DosError::kNone) {
      errors_.Fail(file_message::kDiskError);
      return FileOutcome::kFailed;
    }
  }

  int handle = -1;
  if (files_.OpenSave(path, handle) != DosError::kNone) {
    errors_.Fail(file_message::kDiskError);
    return FileOutcome::kFailed;
  }
  size_t done = 0;
  DosError written = files_.Write(handle, bytes.data(), bytes.size(), done);
  // Called even after a failed write, since returning early would leave the handle open; the
  // results are judged together below.
  DosError committed = files_.CommitSave(handle);  // closes the handle whatever happened
  // The count is compared too, because a DOS write to a full disk can report no error and yet
  // write fewer bytes.
  if (written != DosError::kNone || done != bytes.size() || committed != DosError::kNone) {
    errors_.Fail(file_message::kUnableToClose);
    return FileOutcome::kFailed;
  }
  return FileOutcome::kDone;
}

FileOutcome WorksheetFiles::Save(std::string_view path, ExistingFile choice) {
  FileOutcome outcome = WriteFile(path, choice, std::nullopt);
  // A failed or cancelled save leaves the name and the saved mark as they were. Export goes
  // straight to WriteFile and so never changes them.
  if (outcome == FileOutcome::kDone) {
    current_name_ = std::string(path);
    saved_ = true;
  }
  return outcome;
}

FileOutcome WorksheetFiles::Export(std::string_view path, ExistingFile choice, RangeRef range) {
  // A cancelled choice skips the range check, so it ends as cancelled without an error message
  // even when the range is invalid.
  if (choice != ExistingFile::kCancel && !range.IsValid()) {
    errors_.Fail("Out of Range");
    return FileOutcome::kFailed;
  }
  return WriteFile(path, choice, range);
}

// --- Retrieving -------------------------------------------------------------------

void WorksheetFiles::NewWorksheet() {
  // The hook replaces the whole built-in reset of cells, column widths and label prefix; the steps
  // after it run either way.
  if (hooks_.new_worksheet) {
    hooks_.new_worksheet();
  } else {
    engine_.ClearSheet();
    store_.column_widths().ResetAll();
    store_.set_default_label_prefix('\'');
  }
  windows_.ResetKept();
  links_.Clear();
  default_extension_ = std::string(kDefaultExtension);
  set_flags(WorksheetFlags{});
}

FileOutcome WorksheetFiles::LoadBytes(std::span<const uint8_t> bytes) {
  // The scan comes before the reset, so a file refused here leaves the present sheet untouched.
  WksScan scan = ScanWorksheet(bytes);
  if (!scan.ok()) {
    errors_.Fail(scan.status == WksScanStatus::kNotWorksheet ? file_message::kNotWorksheet
                                                             : file_message::kDamaged);
    return FileOutcome::kFailed;
  }
  NewWorksheet();
  errors_.Clear();
  WorksheetFlags loaded_flags;
  WksLoadInput in{store_,           engine_,       registry_,           loaded_flags,
                  blank_cells_off_, hooks_.status, hooks_.cell_progress};
  last_load_ = LoadWorksheet(bytes, scan, in);
  // The flags must be in place before the recalculation, because link lookups take the page length
  // from the engine's settings.
  set_flags(loaded_flags);
  engine_.Recalculate();

  // One message, the weightiest: errors met on the way (a dependency link
  // that could not be had) are summed up by it.
  errors_.Clear();
  // The first match wins: a load with unlinked formulas and three damaged entries reports only the
  // unlinked ones. The outcome is still kDone, as the old sheet has already been replaced.
  if (last_load_.memory_stopped) {
    errors_.OutOfMemory(file_message::kOutOfMemory);
  } else if (last_load_.unlinked) {
    errors_.Fail(file_message::kUnlinked);
  } else if (last_load_.damaged > 0) {
    errors_.Fail(file_message::kDamagedEntries);
  }
  return FileOutcome::kDone;
}

FileOutcome WorksheetFiles::Retrieve(std::string_view path) {
  DosDirEntry entry;
  if (files_.GetFileInfo(path, entry) != DosError::kNone ||
      (entry.attributes & dos_attr::kDirectory) != 0) {
    errors_.Fail(file_message::kNotFound);
    return FileOutcome::kFailed;
  }
  // The whole file is read before anything else happens; it must fit in
  // what the sheet could hold.
  const size_t limit = store_.memory().TotalFree();
  if (entry.size > limit) {
    errors_.Fail(file_message::kTooLarge);
    return FileOutcome::kFailed;
  }
  LargeVector<uint8_t> bytes;
  // The limit is passed again because the size checked above came from a separate call; the read
  // itself must keep to it too.
  DosError read = files_.ReadFile(path, bytes, limit);
  if (read == DosError::kNotEnoughMemory) {
    errors_.Fail(file_message::kTooLarge);
    return FileOutcome::kFailed;
  }
  if (read != DosError::kNone) {
    errors_.Fail(read == DosError::kFileNotFound || read == DosError::kPathNotFound
                     ? file_message::kNotFound
                     : file_message::kDiskError);
    return FileOutcome::kFailed;
  }
  Status(" Loading > " + std::string(path));
  if (LoadBytes(bytes) != FileOutcome::kDone) return FileOutcome::kFailed;
  // A load cut short by memory holds only part of the file, so the sheet is not tied to that name
  // and does not count as saved.
  if (last_load_.memory_stopped) {
    current_name_.clear();
    saved_ = false;
  } else {
    current_name_ = std::string(path);
    saved_ = true;
  }
  return FileOutcome::kDone;
}

FileOutcome WorksheetFiles::AutoLoad(std::string_view name) {
  std::string path = CompleteName(name);
  // A missing file counts as cancelled and raises no error, where Retrieve would report it as not
  // found.
  if (!Exists(path)) return FileOutcome::kCancelled;
  return Retrieve(path);
}

bool WorksheetFiles::RunAutoStart() {
  if (!hooks_.find_name || !auto_start_.start_macro) return false;
  std::optional<RangeRef> macro = hooks_.find_name(kAutoStartName);
  if (!macro || !macro->IsSet()) return false;
  // With trust_macros off, the macro starts only if a confirm callback is set and answers yes;
  // with it on, nothing is asked.
  if (!auto_start_.trust_macros && !(auto_start_.confirm && auto_start_.confirm())) return false;
  auto_start_.start_macro(*macro);
  return true;
}

}  // namespace planix
