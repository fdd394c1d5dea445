/*
 * Carries the bytes of a print job to the capture hook, the open print file, a temporary file or a
 * printer port. A job calls BeginOutput, which fixes the destination and port, then Send for each
 * piece, then EndOutput. The first failure sets output_failed_, which makes later sends fail at
 * once until the next BeginOutput. The print file outlives single jobs: each job's end flushes it,
 * but only ClosePrintFile commits it to its name.
 */
#include "print/print_session.h"

#include <vector>

#include "commands/config_block.h"
#include "platform/dos_files.h"
#include "platform/printer_ports.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// Bytes gathered before they go to a file.
constexpr size_t kFileBuffer = 32768;

bool IsFileDestination(PrintDestination d) {
  return d == PrintDestination::kFile || d == PrintDestination::kFileAppend;
}

// A short write counts as a failure even when no error is reported.
bool WriteAll(DosFiles& files, int handle, std::string_view bytes) {
  size_t done = 0;
  return files.Write(handle, bytes.data(), bytes.size(), done) == DosError::kNone &&
         done == bytes.size();
}

}  // namespace

// Values out of range fall back to 1, for the port (1 to 3) as for the pitch, so callers can
// subtract 1 from the port without a check.
PrinterChoice PrinterChoiceOf(const ConfigBlock* config) {
  PrinterChoice choice;
  if (config == nullptr) return choice;
  const int port = config->PrintPort();
  choice.port = port >= 1 && port <= 3 ? port : 1;
  const int pitch = config->PrintDeviceWord();
  choice.pitch = pitch >= 1 && pitch <= kPitchNone ? pitch : 1;
  choice.printer_class = config->GraphPrinterIndex();
  return choice;
}

PrintSession::PrintSession(CellStore& store, DosFiles& files, PrinterPorts& ports)
    : store_(store), files_(files), ports_(ports) {
  RegisterRanges();
}

PrintSession::~PrintSession() {
  // The registered callback holds this object's address, so it must go before the object does.
  store_.range_registry().Unregister(range_registration_);
  // A temporary file still open belongs to an unfinished job and is closed without a commit, while
  // the print file below is committed.
  if (temp_handle_ >= 0) files_.Close(temp_handle_);
  ClosePrintFile();
}

void PrintSession::RegisterRanges() {
  // The callback reads settings_ when it is called, so replacing the settings in NewWorksheet
  // needs no new registration.
  range_registration_ =
      store_.range_registry().Register([this](const RangeRegistry::Visitor& visit) {
        visit(settings_.range);
        visit(settings_.border_rows);
        visit(settings_.border_columns);
      });
}

void PrintSession::NewWorksheet(const ConfigBlock* config) {
  ClosePrintFile();
  // The borders choice is the one setting carried over into the new worksheet.
  const int choice = settings_.borders_choice;
  settings_ = PrintSettings{};
  settings_.borders_choice = choice;
  if (config != nullptr) settings_.margins = config->PrintPageDefaults();
  // The preview divides by the page length, so a configured value below 1 is raised.
  if (settings_.page_length() < 1) settings_.set_margin(Margin::kPageLength, 1);
}

// --- The print file ---------------------------------------------------------------------

bool PrintSession::OpenPrintFile(std::string_view path, bool append) {
  // Closing first commits the previous file, so appending to the same path finds what was just
  // printed to it.
  ClosePrintFile();
  std::vector<uint8_t> old;
  // Appending is done by copying: the save starts as a new file, so the old contents are read
  // before it is opened and written into it first. A file that is found but cannot be read refuses
  // the append, as going on would replace it without its old text.
  if (append) {
    std::string host;
    if (files_.HostPath(path, host, true) == DosError::kNone &&
        files_.ReadFile(path, old) != DosError::kNone) {
      return false;
    }
  }
  int handle = -1;
  if (files_.OpenSave(path, handle) != DosError::kNone) return false;
  if (!old.empty() &&
      !WriteAll(files_, handle,
                std::string_view(reinterpret_cast<const char*>(old.data()), old.size()))) {
    files_.Close(handle);
    return false;
  }
  // The members change only after every step has succeeded, so a failed open leaves the session
  // with no print file.
  file_handle_ = handle;
  file_path_ = std::string(path);
  file_buffer_.clear();
  return true;
}

bool PrintSession::FlushFile() {
  if (file_handle_ < 0) return false;
  if (file_buffer_.empty()) return true;
  const bool ok = WriteAll(files_, file_handle_, file_buffer_);
  // The buffer is emptied even after a failed write, so a false result means bytes are lost and
  // the caller has to give the file up.
  file_buffer_.clear();
  return ok;
}

bool PrintSession::ClosePrintFile() {
  if (file_handle_ < 0) return true;
  // Must run while file_handle_ is still set, because FlushFile reads it.
  const bool flushed = FlushFile();
  const int handle = file_handle_;
  file_handle_ = -1;
  file_path_.clear();
  if (!flushed) {
    files_.Close(handle);  // abandons the save
    return false;
  }
  return files_.CommitSave(handle) == DosError::kNone;
}

// --- Output of one job -------------------------------------------------------------------

PrintSession::Begin PrintSession::BeginOutput(PrintDestination destination,
                                              const PrinterChoice& printer,
                                              std::string_view data_directory) {
  output_failed_ = false;
  job_destination_ = destination;
  job_port_ = printer.port;
  if (destination == PrintDestination::kCapture) return Begin::kReady;
  if (IsFileDestination(destination)) return print_file_open() ? Begin::kReady : Begin::kNoFile;
  if (printer.port == 3) {
    const std::string path = std::string(data_directory) + std::string(kTempPrintName);
    if (files_.OpenSave(path, temp_handle_) != DosError::kNone) {
      // Keeps EndOutput and the destructor from closing a handle that was never opened.
      temp_handle_ = -1;
      return Begin::kCannotCreate;
    }
    return Begin::kReady;
  }
  // Ports count from 1 in the choice but from 0 in PrinterPorts.
  return PrinterPorts::Ready(ports_.Initialize(printer.port - 1)) ? Begin::kReady
                                                                  : Begin::kNotReady;
}

bool PrintSession::Send(std::string_view bytes) {
  if (output_failed_) return false;
  if (bytes.empty()) return true;
  switch (job_destination_) {
    case PrintDestination::kCapture:
      if (hooks_.capture) hooks_.capture(bytes);
      return true;
    case PrintDestination::kFile:
    case PrintDestination::kFileAppend:
      if (file_handle_ < 0) {
        output_failed_ = true;
        return false;
      }
      file_buffer_.append(bytes);
      // The whole buffer goes out once it reaches the limit, so a write can be larger than it:
      // 32700 bytes held plus 100 new ones are written as 32800.
      if (file_buffer_.size() >= kFileBuffer && !FlushFile()) output_failed_ = true;
      return !output_failed_;
    case PrintDestination::kPrinter:
    case PrintDestination::kPrinterWithGraphs:
      break;
  }
  if (job_port_ == 3) {
    if (temp_handle_ < 0 || !WriteAll(files_, temp_handle_, bytes)) output_failed_ = true;
    return !output_failed_;
  }
  const uint8_t status = ports_.WriteBlock(job_port_ - 1, bytes);
  if ((status & printer_status::kIoError) != 0) output_failed_ = true;
  return !output_failed_;
}

bool PrintSession::EndOutput() {
  switch (job_destination_) {
    case PrintDestination::kCapture:
      return !output_failed_;
    case PrintDestination::kFile:
    case PrintDestination::kFileAppend:
      // After a good job the file stays open, so the next job continues in it.
      if (!output_failed_ && !FlushFile()) output_failed_ = true;
      if (output_failed_ && file_handle_ >= 0) {
        // A file that lost bytes is given up, not put in place.
        files_.Close(file_handle_);
        file_handle_ = -1;
        file_path_.clear();
        file_buffer_.clear();
      }
      return !output_failed_;
    case PrintDestination::kPrinter:
    case PrintDestination::kPrinterWithGraphs:
      break;
  }
  if (job_port_ == 3) {
    if (temp_handle_ >= 0) {
      const int handle = temp_handle_;
      // Cleared before the close or commit, so the destructor does not close the same handle
      // again.
      temp_handle_ = -1;
      if (output_failed_) {
        files_.Close(handle);
      } else if (files_.CommitSave(handle) != DosError::kNone) {
        output_failed_ = true;
      }
    }
    return !output_failed_;
  }
  // The port's job is ended even after a failed send, and an error reported here fails the job as
  // well.
  const uint8_t status = ports_.EndJob(job_port_ - 1);
  if ((status & printer_status::kIoError) != 0) output_failed_ = true;
  return !output_failed_;
}

}  // namespace planix
