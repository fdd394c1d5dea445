// PrintSession: everything printing keeps while the program runs: the print
// settings, the open print file, where a job's bytes go, and the ranges it
// registers with the cell store (so insert, delete and move keep them right).
// One session per application; the print commands reach it through
// CommandContext::print.
//
// Where bytes go:
//   Printer, port LPT1/LPT2  the machine's printer port (a host file or a
//                            spooler); a job ends with the port's EndJob,
//                            which hands a spooler its input
//   Printer, port File       "t.prn" in the data directory, written afresh
//                            for each job
//   File, File-append        the print file chosen with the destination; it
//                            is written as a temporary file beside the
//                            target and put in place when it is closed
//                            (Close, a new print file, a new worksheet, the
//                            end of the run), so a failed write never leaves
//                            half a file under the user's name
//   Capture                  handed to `hooks().capture` (the preview)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "print/print_settings.h"
#include "store/cell_ref.h"
#include "store/international.h"

namespace planix {

class CellStore;
class ConfigBlock;
class DosFiles;
class PrinterPorts;
class PreviewScreen;
class Video;
struct PreviewPage;

// The preview's state kept from one preview to the next: the view (Full or
// Half), the grid and the page rectangle (canvas units).
struct PreviewState {
  bool full = true;
  bool grid = false;
  int left = 160;
  int top = 8;
  int width = 320;
  int height = 316;
};

// Draws the graphs anchored in the rows printed on the page shown (the
// graph layer's picture drawing).
using PreviewPictures = std::function<void(const PreviewPage& page, Video& video)>;

inline constexpr std::string_view kTempPrintName = "t.prn";

// A picture anchor as print with graphs needs it: the named graph (empty:
// the current graph; a PCX image is not plotted) and the sheet columns and
// rows it covers.
struct PrintedPicture {
  std::string graph;
  bool pcx = false;
  int columns = 0;
  int rows = 0;
};

struct PrintHooks {
  // The number characters and the zero display of the sheet. Unset: the
  // defaults, zeros shown.
  std::function<const InternationalSettings*()> international;
  std::function<bool()> zero_blank;
  // The capture procedure of destination Capture.
  std::function<void(std::string_view bytes)> capture;
  // The print-with-graphs job (destination Printer with graphs), run by Go
  // in place of the ordinary job. Unset: the ordinary job prints the text
  // on the printer.
  std::function<void()> print_with_graphs;
  // The picture anchored at a cell (its label), for print with graphs;
  // unset or nullopt: none there.
  std::function<std::optional<PrintedPicture>(CellRef cell)> picture_at;
  // The screen the preview draws on; unset or null: no preview.
  std::function<std::unique_ptr<PreviewScreen>()> preview_screen;
  // Started with "/WIN": the preview is refused.
  bool windows_host = false;
  // The graphs on the preview's pages. Unset: text only.
  PreviewPictures preview_pictures;
};

// The printer's settings as the settings block holds them.
struct PrinterChoice {
  int port = 1;   // 1 LPT1, 2 LPT2, 3 File
  int pitch = 1;  // 1 Pica, 2 Elite, 3 Condensed, 4 None
  int printer_class = printer_class::kEpson;
};
PrinterChoice PrinterChoiceOf(const ConfigBlock* config);

class PrintSession {
 public:
  PrintSession(CellStore& store, DosFiles& files, PrinterPorts& ports);
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  PrintSettings& settings() { return settings_; }
  const PrintSettings& settings() const { return settings_; }
  PrintHooks& hooks() { return hooks_; }
  PreviewState& preview() { return preview_; }

  // A new worksheet: destination Printer, no print file (an open one is
  // closed and kept), no header, footer or setup string, the margins from
  // the settings block, line and page 1. Range and borders go too.
  void NewWorksheet(const ConfigBlock* config);

  // --- The print file -------------------------------------------------------
  // Opens `path` (a completed DOS path) for a File destination, closing one
  // that is open. Appending starts from the file's bytes. False when it
  // cannot be opened.
  bool OpenPrintFile(std::string_view path, bool append);
  // Puts the print file in place; false when that failed (the old file is
  // left as it was).
  bool ClosePrintFile();
  bool print_file_open() const { return file_handle_ >= 0; }
  const std::string& print_file_path() const { return file_path_; }

  // --- Output of one job ----------------------------------------------------
  enum class Begin : uint8_t { kReady, kNotReady, kCannotCreate, kNoFile };
  // Prepares the destination for a job: the printer's readiness, "t.prn"
  // created, the print file open.
  Begin BeginOutput(PrintDestination destination, const PrinterChoice& printer,
                    std::string_view data_directory);
  // Sends bytes; false once an output error happened in this job (sticky).
  bool Send(std::string_view bytes);
  // Ends the job's output; false when any byte did not go out. A print file
  // whose writes failed is given up (nothing left under its name).
  bool EndOutput();
  bool output_failed() const { return output_failed_; }

 private:
  bool FlushFile();
  void RegisterRanges();

  CellStore& store_;
  DosFiles& files_;
  PrinterPorts& ports_;
  PrintSettings settings_;
  PrintHooks hooks_;
  PreviewState preview_;
  int range_registration_ = 0;

  // The print file.
  int file_handle_ = -1;
  std::string file_path_;
  std::string file_buffer_;
  // The job in progress.
  PrintDestination job_destination_ = PrintDestination::kPrinter;
  int job_port_ = 1;
  int temp_handle_ = -1;
  bool output_failed_ = false;
};

}  // namespace planix
