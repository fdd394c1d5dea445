// The BIOS printer service (INT 17h) for LPT1 and LPT2 (printers 0 and 1).
// Each port is mapped by a setting:
//   "file:PATH"          bytes are appended to the host file PATH
//   "spool:PROGRAM ARGS" bytes are fed to a spooler's standard input; the
//                        command is split at blanks and started without a
//                        shell ("spool:lp -d laser"); its output is discarded
//   ""                   no printer: the port is never ready
// A port whose file cannot be opened or whose spooler cannot be found is not
// ready either. Settings come from the machine's options only.
//
// Bytes are buffered; EndJob sends what is left and, for a spooler, closes
// its input and waits for it, which hands the job over. A job still open when
// the ports go away is ended then.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

// Status bits as INT 17h returns them in AH.
namespace printer_status {
inline constexpr uint8_t kTimeout = 0x01;
inline constexpr uint8_t kIoError = 0x08;
inline constexpr uint8_t kSelected = 0x10;
inline constexpr uint8_t kOutOfPaper = 0x20;
inline constexpr uint8_t kAcknowledge = 0x40;
inline constexpr uint8_t kNotBusy = 0x80;
inline constexpr uint8_t kReady = kNotBusy | kSelected;
// No printer there (no setting, file or spooler missing).
inline constexpr uint8_t kNoPrinter = kOutOfPaper | kIoError;
// A write that failed.
inline constexpr uint8_t kWriteFailed = kIoError | kTimeout;
}  // namespace printer_status

class PrinterPorts {
 public:
  static constexpr int kPorts = 2;

  PrinterPorts(std::string lpt1, std::string lpt2);
  ~PrinterPorts();
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // Empty when the setting is usable (or empty), otherwise what is wrong.
  static std::string SettingError(std::string_view setting);
  // A printer counts as ready when bit 7 (not busy) is set.
  static bool Ready(uint8_t status) { return (status & printer_status::kNotBusy) != 0; }

  // AH=01h: sends buffered bytes, clears an earlier write failure, status.
  uint8_t Initialize(int port);
  // AH=02h.
  uint8_t Status(int port);
  // AH=00h: one byte; the status after it.
  uint8_t WriteByte(int port, uint8_t byte);
  uint8_t WriteBlock(int port, const void* data, size_t size);
  uint8_t WriteBlock(int port, std::string_view bytes) {
    return WriteBlock(port, bytes.data(), bytes.size());
  }
  // The end of a print job (see above); the status, with kWriteFailed when
  // the job did not go out whole (a spooler's failing exit included).
  uint8_t EndJob(int port);

 private:
  enum class Kind : uint8_t { kNone, kFile, kSpool };
  struct Port {
    Kind kind = Kind::kNone;
    std::string path;               // file
    std::vector<std::string> argv;  // spooler
    int fd = -1;                    // open file or the spooler's input pipe
    pid_t spooler = -1;
    bool failed = false;
    std::vector<uint8_t> pending;
  };

  Port* PortAt(int port);
  bool Open(Port& p);    // opens the file or starts the spooler
  bool Flush(Port& p);   // false when the bytes could not go out
  bool Finish(Port& p);  // closes a spooler's input and waits for it
  uint8_t StatusOf(Port& p);

  std::array<Port, kPorts> ports_;
};

}  // namespace planix
