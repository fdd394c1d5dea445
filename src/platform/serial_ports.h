// The BIOS serial service (INT 14h) for COM1 and COM2 (ports 0 and 1). Each
// port maps, by the machine option --com1= or --com2=, to a host terminal
// device (a tty or a pty), driven through termios; a port without a setting,
// or whose device is not a character device that is a terminal, is absent.
// The device path comes only from the options.
//
// The parameter byte of Initialize is the BIOS one:
//   bits 7-5 baud (0 110, 1 150, 2 300, 3 600, 4 1200, 5 2400, 6 4800,
//            7 9600), bits 4-3 parity (01 odd, 11 even, otherwise none),
//   bit 2    stop bits (0 one, 1 two), bits 1-0 data bits (10 seven,
//            11 eight; 00 and 01 are taken as seven).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace planix {

class SerialPorts {
 public:
  static constexpr int kPorts = 2;

  SerialPorts(std::string com1, std::string com2);
  ~SerialPorts();
  SerialPorts(const SerialPorts&) = delete;
  SerialPorts& operator=(const SerialPorts&) = delete;

  // A device is set for the port (0 or 1).
  bool Mapped(int port) const;
  // AH=00h: opens the device when it is not open yet and sets the line.
  // False when the port is absent or the device cannot be used.
  bool Initialize(int port, uint8_t params);
  // AH=01h: one byte out; false when it could not be sent.
  bool Send(int port, uint8_t byte);
  // One byte in, waiting at most `timeout_ms`; nullopt after the time-out
  // or on a port that is not open.
  std::optional<uint8_t> Receive(int port, int timeout_ms);

  // Baud rate of a parameter byte's code (bits 7-5).
  static int BaudOf(uint8_t params);

 private:
  struct Port {
    std::string device;
    int fd = -1;
  };
  std::array<Port, kPorts> ports_;
};

}  // namespace planix
