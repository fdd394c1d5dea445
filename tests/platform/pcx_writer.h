// Our own PCX writer for test fixtures: version 5, run-length encoded, one bit
// per pixel in one or four planes, runs kept inside each scan line (as most
// writers do) unless `cross_lines` asks for one run stream over the image.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace planix::test {

using PcxPattern = std::function<uint8_t(int x, int y)>;

// The pattern every fixture uses: colour (x / 3 + y) mod 16, a diagonal of
// stripes that tells rows, columns and planes apart.
inline uint8_t PcxStripes(int x, int y) { return static_cast<uint8_t>((x / 3 + y) % 16); }

inline void PcxPutRun(std::vector<uint8_t>& out, uint8_t byte, int count) {
  while (count > 0) {
    int n = count > 63 ? 63 : count;
    if (n == 1 && byte < 0xC0) {
      out.push_back(byte);
    } else {
      out.push_back(static_cast<uint8_t>(0xC0 | n));
      out.push_back(byte);
    }
    count -= n;
  }
}

inline void PcxEncodeBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& raw) {
  size_t i = 0;
  while (i < raw.size()) {
    size_t j = i;
    while (j < raw.size() && raw[j] == raw[i]) ++j;
    PcxPutRun(out, raw[i], static_cast<int>(j - i));
    i = j;
  }
}

// A set pixel in one plane is any non-zero colour.
inline std::vector<uint8_t> EncodePcx(int width, int height, int planes, const PcxPattern& colour,
                                      bool cross_lines = false) {
  int line_bytes = (width + 7) / 8;
  line_bytes += line_bytes % 2;  // scan lines are an even number of bytes
  std::vector<uint8_t> out(128, 0);
  auto word = [&](size_t at, int value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 1;
  word(8, width - 1);
  word(10, height - 1);
  word(12, 75);
  word(14, 75);
  out[65] = static_cast<uint8_t>(planes);
  word(66, line_bytes);
  word(68, 1);
  std::vector<uint8_t> all;
  for (int y = 0; y < height; ++y) {
    for (int p = 0; p < planes; ++p) {
      std::vector<uint8_t> line(static_cast<size_t>(line_bytes), 0);
      for (int x = 0; x < width; ++x) {
        uint8_t c = colour(x, y);
        bool set = planes == 1 ? c != 0 : ((c >> p) & 1) != 0;
        if (set) line[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
      if (cross_lines) {
        all.insert(all.end(), line.begin(), line.end());
      } else {
        PcxEncodeBytes(out, line);
      }
    }
  }
  if (cross_lines) PcxEncodeBytes(out, all);
  return out;
}

inline void WritePcxFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace planix::test
