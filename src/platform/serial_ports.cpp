/*
 * Carries BIOS serial calls over to host terminal devices. The constructor only stores the paths;
 * Initialize opens the device and sets the line, and until it has done so Send and Receive fail at
 * once. The descriptor is non-blocking, so waiting happens in poll with a bounded time. It stays
 * open until the destructor closes it.
 */
#include "platform/serial_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace planix {

namespace {

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 110:
      return B110;
    case 150:
      return B150;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    default:
      return B9600;
  }
}

}  // namespace

SerialPorts::SerialPorts(std::string com1, std::string com2) {
  ports_[0].device = std::move(com1);
  ports_[1].device = std::move(com2);
}

SerialPorts::~SerialPorts() {
  for (Port& p : ports_) {
    if (p.fd >= 0) close(p.fd);
  }
}

int SerialPorts::BaudOf(uint8_t params) {
  // The shift leaves 0 to 7, so the index stays in the table: E3h >> 5 = 7 gives 9600.
  static constexpr int kBauds[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
  return kBauds[params >> 5];
}

bool SerialPorts::Mapped(int port) const {
  return port >= 0 && port < kPorts && !ports_[static_cast<size_t>(port)].device.empty();
}

bool SerialPorts::Initialize(int port, uint8_t params) {
  if (!Mapped(port)) return false;
  Port& p = ports_[static_cast<size_t>(port)];
  // A repeated call keeps the open descriptor and only sets the line again.
  if (p.fd < 0) {
    // O_NOCTTY keeps the device from becoming the controlling terminal, and O_CLOEXEC keeps it out
    // of programs started by exec.
    const int fd = open(p.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) {
      close(fd);
      return false;
    }
    p.fd = fd;
  }
  termios t{};
  if (tcgetattr(p.fd, &t) != 0) return false;
  cfmakeraw(&t);
  const speed_t speed = SpeedOf(BaudOf(params));
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  // The flags come from the device's current settings, so the old size, parity and stop bits must
  // be cleared before new ones are added.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  t.c_cflag |= CLOCAL | CREAD | ((params & 0x03) == 0x03 ? CS8 : CS7);
  const int parity = (params >> 3) & 0x03;
  if (parity == 1) t.c_cflag |= PARENB | PARODD;
  if (parity == 3) t.c_cflag |= PARENB;
  if ((params & 0x04) != 0) t.c_cflag |= CSTOPB;
  // With both at 0 a read returns at once, even when no byte has arrived.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  // A pty refuses some line settings; what it accepts is enough.
  (void)tcsetattr(p.fd, TCSANOW, &t);
  return true;
}

bool SerialPorts::Send(int port, uint8_t byte) {
  if (port < 0 || port >= kPorts) return false;
  Port& p = ports_[static_cast<size_t>(port)];
  if (p.fd < 0) return false;
  // A full output queue is retried 100 times with waits of up to 10 ms, so a stuck line fails
  // after about a second.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const ssize_t n = write(p.fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd pfd{p.fd, POLLOUT, 0};
    (void)poll(&pfd, 1, 10);
  }
  return false;
}

std::optional<uint8_t> SerialPorts::Receive(int port, int timeout_ms) {
  if (port < 0 || port >= kPorts) return std::nullopt;
  Port& p = ports_[static_cast<size_t>(port)];
  if (p.fd < 0) return std::nullopt;
  uint8_t byte = 0;
  const ssize_t n = read(p.fd, &byte, 1);
  if (n == 1) return byte;
  pollfd pfd{p.fd, POLLIN, 0};
  // poll takes a negative time as no limit, so it is turned into 0 here.
  const int ready = poll(&pfd, 1, timeout_ms < 0 ? 0 : timeout_ms);
  if (ready <= 0 || (pfd.revents & POLLIN) == 0) return std::nullopt;
  if (read(p.fd, &byte, 1) == 1) return byte;
  return std::nullopt;
}

}  // namespace planix
