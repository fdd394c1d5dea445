// Merge and the fetching of linked files: WorksheetFiles' side, which reads
// the files through the machine's file layer and hands the bytes to the
// merge path (wks_merge.h) or the link store (link_store.h).
#include <algorithm>
#include <string>
#include <vector>

#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {

namespace {

// A linked file is read whole; none may be larger than this.
constexpr size_t kMaxLinkedFileBytes = size_t{16} << 20;

}  // namespace

// Takes back the evaluator's link hook, so that an evaluation after this object has gone finds no
// hook to call.
WorksheetFiles::~WorksheetFiles() { engine_.evaluator().functions().link = nullptr; }

// Fails only when the scan rejects the bytes, and then before the sheet is touched. After that the
// result is kDone even if entries were left out; what went wrong is then found in errors_ alone.
FileOutcome WorksheetFiles::MergeBytes(std::span<const uint8_t> bytes,
                                       const MergeOptions& options) {
  const WksScan scan = ScanWorksheet(bytes);
  if (!scan.ok()) {
    errors_.Fail(scan.status == WksScanStatus::kNotWorksheet ? file_message::kNotWorksheet
                                                             : file_message::kDamaged);
    return FileOutcome::kFailed;
  }
  errors_.Clear();
  // The merge works on a copy of the flags. It is stored back only when neither a name nor a
  // window was asked for, so a partial merge leaves the sheet's own settings as they were.
  WorksheetFlags merged_flags = flags();
  MergeInput in{store_, engine_, merged_flags, blank_cells_off_, hooks_.enter_name, hooks_.status};
  last_merge_ = MergeWorksheet(bytes, scan, in, options);
  if (!options.name && !options.window) set_flags(merged_flags);
  saved_ = false;
  // Drops whatever error the merge itself left behind, so that only the summary chosen below can
  // show.
  errors_.Clear();
  // At most one message is given, the first that applies: a merge that ran out of memory and also
  // had three entries outside the sheet reports only the memory.
  if (last_merge_.memory_stopped) {
    errors_.OutOfMemory(file_message::kOutOfMemory);
  } else if (last_merge_.outside > 0) {
    errors_.Fail(file_message::kMergedPastEdge);
  } else if (last_merge_.unlinked) {
    errors_.Fail(file_message::kUnlinked);
  } else if (last_merge_.damaged > 0) {
    errors_.Fail(file_message::kDamagedEntries);
  }
  return FileOutcome::kDone;
}

FileOutcome WorksheetFiles::Merge(std::string_view path, const MergeOptions& options) {
  DosDirEntry entry;
  if (IsDosDeviceName(SplitDosName(path).name) ||
      files_.GetFileInfo(path, entry) != DosError::kNone ||
      (entry.attributes & (dos_attr::kDirectory | dos_attr::kSystem)) != 0) {
    errors_.Fail(file_message::kNotFound);
    return FileOutcome::kFailed;
  }
  // The free sheet memory is the limit for the read; a read that ends in kNotEnoughMemory is
  // reported as a file too large, with nothing merged.
  const size_t limit = store_.memory().TotalFree();
  std::vector<uint8_t> bytes;
  const DosError read = files_.ReadFile(path, bytes, limit);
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
  return MergeBytes(bytes, options);
}

std::string WorksheetFiles::LinkedFilePath(std::string_view name) const {
  std::string path = DosUpper(name);
  const DosPathSplit split = SplitDosName(path);
  // Only the name part is searched for a dot, so one in a directory does not count: C:\A.B\DATA
  // still gets the default extension.
  if (split.name.find('.') == std::string::npos) path += "." + std::string(kDefaultExtension);
  if (path.find_first_of("\\:") == std::string::npos) path = current_directory() + path;
  return path;
}

// Fills the entries that evaluated @LINK formulas have made. A file that is skipped keeps the
// values of its last fetch, since nothing here clears them.
int WorksheetFiles::FetchLinks(const std::function<void(std::string_view path)>& not_found) {
  int fetched = 0;
  const int page_length = engine_.settings().page_length;
  for (LinkStore::File& file : links_.files()) {
    const std::string path = LinkedFilePath(file.name);
    std::string full;
    if (files_.FullPath(path, full) != DosError::kNone) full = path;
    std::string own;
    // Both names are compared as full paths, so a short and a long spelling of the same file
    // match. A sheet without a name leaves `own` empty and matches no link.
    if (!current_name_.empty() && files_.FullPath(current_name_, own) != DosError::kNone) {
      own = current_name_;
    }
    // A sheet never reads itself as its own link.
    const bool self = !own.empty() && DosEqualNoCase(full, own);
    DosDirEntry entry;
    std::vector<uint8_t> bytes;
    // The tests run from left to right, so the file is read only after the cheaper ones have
    // passed.
    const bool readable =
        !self && !IsDosDeviceName(SplitDosName(full).name) &&
        files_.GetFileInfo(full, entry) == DosError::kNone &&
        (entry.attributes & (dos_attr::kDirectory | dos_attr::kSystem)) == 0 &&
        files_.ReadFile(full, bytes, kMaxLinkedFileBytes) == DosError::kNone;
    if (!readable) {
      if (not_found) not_found(full);
      continue;
    }
    Status(" Scanning >" + full);
    const WksScan scan = ScanWorksheet(bytes);
    if (!scan.ok()) {
      if (not_found) not_found(full);
      continue;
    }
    LinkStore::ApplyFile(file, bytes, scan, page_length);
    ++fetched;
  }
  // Recalculation waits until the loop is over: evaluating @LINK can add files to the very vector
  // the loop walks, which would leave `file` dangling.
  engine_.Recalculate();
  return fetched;
}

}  // namespace planix
