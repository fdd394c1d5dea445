// The worksheet file commands: save, range export, retrieve and the
// automatic load at start, with the file state they share (current file
// name, default extension, the blank-cells toggle, whether the sheet is
// saved).
//
// The menu commands ask their questions (file name, "Cancel Replace Backup ",
// the range to export) through the prompts of the screen layer; the
// functions here take the answers. A save never writes the target in place:
// the file is built in memory, written to a temporary file beside the
// target, flushed, closed and renamed over it (DosFiles::OpenSave); on any
// failure the old file is untouched, the error is shown and the sheet is not
// marked saved. A backup copies the old file's bytes to the backup name
// (the name with its last character replaced by "B") before the new file
// goes in; when the two names are the same the save is refused rather than
// the original erased.
//
// A retrieve reads the whole file and checks it (its size against free
// memory, its first record, the framing of its standard part) before the
// current sheet is erased; a file that fails leaves the sheet as it was.
// After loading, the sheet is recalculated and the "\0" macro, when the
// sheet has one, is offered to the auto-start hook.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/link_store.h"
#include "files/settings_name.h"
#include "files/sheet_settings_group.h"
#include "files/window_settings_group.h"
#include "files/wks_merge.h"
#include "files/wks_reader.h"
#include "files/wks_settings.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class DosFiles;
class ErrorState;
class FormulaEngine;

namespace file_message {
inline constexpr std::string_view kNotFound = "File Not Found";
inline constexpr std::string_view kTooLarge = "File to large to Load";
inline constexpr std::string_view kNotWorksheet = "Not a Worksheet File";
inline constexpr std::string_view kDamaged = "File Damaged or Truncated: Not Loaded";
inline constexpr std::string_view kDamagedEntries = "Damaged Entries in File Were Skipped";
inline constexpr std::string_view kOutOfMemory = "Out of Memory/File may be truncated";
inline constexpr std::string_view kUnlinked = "UNLINKED: Recalc might not be Possible";
inline constexpr std::string_view kDiskError = "Disk Error";
inline constexpr std::string_view kUnableToClose = "Unable to CLOSE file";
inline constexpr std::string_view kMergedPastEdge = "Cells Past the Sheet's Edge Were Skipped";
inline constexpr std::string_view kBackupIsTarget = "Backup Name Is the File Name: Not Saved";
}  // namespace file_message

// The questions the menu commands ask before calling the functions below.
namespace file_prompt {
inline constexpr std::string_view kSave = "STORE:Name of file ? ";
inline constexpr std::string_view kExport = "XPORT:Name of file ? ";
inline constexpr std::string_view kRetrieve = "RETRIEVE:Name of File ? ";
inline constexpr std::string_view kExportRange = "Range to XPORT:  ";
// Asked only when the file exists; Cancel is the default.
inline constexpr std::string_view kExisting = "Cancel Replace Backup ";
inline constexpr std::string_view kRetrieveMask = "*.W??";
}  // namespace file_prompt

// What the rest of the program supplies. Every hook may be left unset.
struct WorksheetFileHooks {
  // Resets everything to a new worksheet before a retrieve applies a file
  // (the erase-worksheet state). Unset: the cells, column widths, default
  // prefix, flags and windows kept here are reset.
  std::function<void()> new_worksheet;
  // Status-line texts (" Loading > ", "Writing >> " and the name, progress).
  std::function<void(std::string_view)> status;
  // The cursor-position display during the long loops.
  std::function<void(CellRef)> cell_progress;
  // The name table: the range of a name.
  std::function<std::optional<RangeRef>(std::string_view name)> find_name;
  // The flags of the settings pseudo-name (zero display, negative colour,
  // graph overlay; the page length is the formula engine's). Unset: kept
  // here.
  std::function<WorksheetFlags()> get_flags;
  std::function<void(const WorksheetFlags&)> set_flags;
  // A merge of all cells: a file's range name with its shifted range, to be
  // entered unless the name is already present. Unset: names are dropped.
  std::function<void(std::string_view name, RangeRef range)> enter_name;
};

// The "\0" macro of a retrieved sheet runs only after a "No Yes" question
// answered Yes from the keyboard (never by a macro), unless the machine
// option --trust-macros is given.
struct AutoStartHooks {
  bool trust_macros = false;
  std::function<bool()> confirm;  // asks from the keyboard; true for Yes
  std::function<void(RangeRef)> start_macro;
};

enum class ExistingFile : uint8_t { kCancel, kReplace, kBackup };
enum class FileOutcome : uint8_t { kDone, kCancelled, kFailed };

class WorksheetFiles {
 public:
  static constexpr std::string_view kDefaultExtension = "WKS";
  static constexpr std::string_view kAutoStartName = "\\0";

  WorksheetFiles(CellStore& store, FormulaEngine& engine, ErrorState& errors, DosFiles& files);
  // Takes the link store off the formula engine again.
  ~WorksheetFiles();
  WorksheetFiles(const WorksheetFiles&) = delete;
  WorksheetFiles& operator=(const WorksheetFiles&) = delete;

  WksSettingsRegistry& settings() { return registry_; }
  WindowSettingsGroup& windows() { return windows_; }
  WorksheetFileHooks& hooks() { return hooks_; }
  AutoStartHooks& auto_start() { return auto_start_; }
  // The machine's files, for the other file formats (DBF, text import).
  DosFiles& dos_files() { return files_; }

  // --- State --------------------------------------------------------------

  const std::string& current_name() const { return current_name_; }
  void set_current_name(std::string name) { current_name_ = std::move(name); }
  // "WKS" again for every new worksheet.
  const std::string& default_extension() const { return default_extension_; }
  void set_default_extension(std::string ext) { default_extension_ = std::move(ext); }
  // DataDir at start: it becomes the current directory (see below) when it
  // names one; otherwise the current directory stays.
  void set_data_directory(std::string_view dir) { ChangeDirectory(dir); }
  // Command 48: while on, formatted blanks are neither written nor read.
  bool blank_cells_off() const { return blank_cells_off_; }
  void ToggleBlankCells() { blank_cells_off_ = !blank_cells_off_; }
  // The file-menu line's marker for the toggle.
  std::string_view BlankCellsMarker() const { return blank_cells_off_ ? " ON  " : "<OFF>"; }
  bool saved() const { return saved_; }
  void MarkChanged() { saved_ = false; }
  // The flags as they are now (hooks or kept), and setting them (the hook
  // and the formula engine's page length follow).
  WorksheetFlags flags();
  void set_flags(const WorksheetFlags& flags);
  const WksLoadReport& last_load() const { return last_load_; }

  // --- Names --------------------------------------------------------------

  // Upper-cased, the default extension added when the last name has none,
  // the data directory put in front when it holds neither "\" nor ":".
  std::string CompleteName(std::string_view typed) const;
  // Whether the name is an existing file (the question "Cancel Replace
  // Backup " is asked only then).
  bool Exists(std::string_view path) const;
  static std::string BackupName(std::string_view path);
  // The file prompt's mask for saving: "*." and the default extension.
  std::string SaveMask() const { return std::string("*.").append(default_extension_); }

  // --- The current directory and the small file-menu services --------------
  // (file_directory.cpp)
  //
  // Every file command shares one current directory: the machine's current
  // drive and that drive's directory (DosFiles), which also resolves every
  // relative name any layer hands to the machine. No copy is kept here.

  // "C:\DATA\": upper-cased, ending in "\", at most 90 characters used.
  std::string current_directory() const;
  // Makes `dir` (trimmed, upper-cased, completed against the current one)
  // the current drive and directory. False, with nothing changed, when it
  // is no existing directory or its text is longer than 90 characters.
  bool ChangeDirectory(std::string_view dir);
  // Whether `path` names a regular file that opens for reading; device
  // names are never taken for files.
  bool CanOpen(std::string_view path) const;
  // Deletes one file named literally: no wildcards, no directories, no
  // device names. False when it is refused or the machine fails.
  bool EraseFile(std::string_view path);
  // Total and free bytes of the current directory's drive; false when the
  // drive gives no answer.
  bool DiskSpace(uint64_t& total, uint64_t& free) const;
  // The current directory's listing for the file browser is the machine's;
  // the browser, a screen-layer thing, reaches DosFiles itself.

  // --- Commands -----------------------------------------------------------

  // Full save (menu STORE) to a completed name; the name becomes the current
  // one and the sheet is marked saved.
  FileOutcome Save(std::string_view path, ExistingFile choice);
  // Range export as a worksheet file (XPORT "Wks"); the current name and the
  // saved mark stay.
  FileOutcome Export(std::string_view path, ExistingFile choice, RangeRef range);
  // Writes bytes built elsewhere (a DBF export) as a save does: the backup
  // copy first for kBackup, then a temporary file renamed over the target.
  FileOutcome WriteBytes(std::string_view path, ExistingFile choice,
                         std::span<const uint8_t> bytes);
  // Retrieve (menu RETRIEVE) of a completed name. Neither this nor AutoLoad
  // offers the "\0" macro: the command that loaded calls RunAutoStart once,
  // after it has redrawn the screen.
  FileOutcome Retrieve(std::string_view path);
  // The automatic worksheet at start: a name as configured (completed here);
  // nothing at all when the file is absent.
  FileOutcome AutoLoad(std::string_view name);
  // Offers the "\0" macro to the auto-start hooks; true when it was started.
  bool RunAutoStart();

  // --- Merge and linked files (file_merge.cpp) -------------------------------

  // Merge (Combine) of a completed name at options.at (wks_merge.h): the
  // file is read whole (size-capped) and its framing checked first. The
  // current name and the saved mark stay; the sheet is marked changed.
  FileOutcome Merge(std::string_view path, const MergeOptions& options);
  FileOutcome MergeBytes(std::span<const uint8_t> bytes, const MergeOptions& options);
  const MergeReport& last_merge() const { return last_merge_; }

  // The link store @LINK reads (set up by the constructor on the formula
  // engine's function environment); emptied by every new worksheet.
  LinkStore& links() { return links_; }
  // Fetches every linked file's values, in order, then recalculates the
  // sheet. Each file: "WKS" added when it has no extension, the current
  // directory when its name has neither "\" nor ":"; read through the
  // machine's file layer as a regular file, read-only, size-capped; a link
  // to the sheet's own file is refused. Each file that cannot be had is
  // handed to `not_found` (the caller shows "File Not Found") and its
  // entries keep their values. Returns the files fetched.
  int FetchLinks(const std::function<void(std::string_view path)>& not_found = {});
  // "/NL" turns off the fetch after every retrieve.
  bool fetch_links_on_load() const { return fetch_links_on_load_; }
  void set_fetch_links_on_load(bool on) { fetch_links_on_load_ = on; }
  // The completed name of a linked file as written.
  std::string LinkedFilePath(std::string_view name) const;

  // --- Without files (tests, fuzzing, benchmarks) ---------------------------

  std::vector<uint8_t> SaveBytes(std::optional<RangeRef> export_range = std::nullopt);
  // Checks, resets the sheet, loads, links and recalculates; failures are
  // reported as Retrieve reports them.
  FileOutcome LoadBytes(std::span<const uint8_t> bytes);
  // The new-worksheet reset used before a load.
  void NewWorksheet();

 private:
  FileOutcome WriteFile(std::string_view path, ExistingFile choice,
                        std::optional<RangeRef> export_range);
  void Status(std::string_view text) {
    if (hooks_.status) hooks_.status(text);
  }

  CellStore& store_;
  FormulaEngine& engine_;
  ErrorState& errors_;
  DosFiles& files_;
  WksSettingsRegistry registry_;
  SheetSettingsGroup sheet_settings_;
  WindowSettingsGroup windows_;
  WorksheetFileHooks hooks_;
  AutoStartHooks auto_start_;
  WorksheetFlags kept_flags_;
  WksLoadReport last_load_;
  MergeReport last_merge_;
  LinkStore links_;
  bool fetch_links_on_load_ = true;

  std::string current_name_;
  std::string default_extension_{kDefaultExtension};
  bool blank_cells_off_ = false;
  bool saved_ = true;
};

}  // namespace planix
