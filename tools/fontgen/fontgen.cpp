// fontgen: builds the code page 437 bitmap fonts (8x8 and 8x14) from two PSF
// console fonts with a Unicode table, and writes them as C++ arrays.
//
//   fontgen FONT8.psf.gz FONT14.psf.gz OUT.cpp
//
// Each of the 256 bytes is drawn as the glyph the console font gives its
// Unicode value (the shared code page 437 table). The few code points those
// fonts lack, or hold as a blank glyph, are drawn from the small table below,
// which is our own. A byte that neither provides is an error: the build must
// not ship a missing glyph.
//
// The source fonts are Uni2-VGA8 and Uni2-VGA14 of the Debian package
// console-setup-linux, whose copyright file says: "All console fonts are
// public domain by nature."
//
// PSF1: magic 36 04, mode byte (bit 0: 512 glyphs, bits 1/2: Unicode table),
// glyph height; then the glyphs; then per glyph little-endian 16-bit code
// points ended by FFFF, FFFE introducing combining sequences (skipped).
// PSF2: magic 72 B5 4A 86, then little-endian 32-bit version, header size,
// flags (bit 0: Unicode table), glyph count, bytes per glyph, height, width;
// the Unicode table holds UTF-8 per glyph ended by FF, FE introducing
// sequences.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct OwnGlyph {
  char32_t code_point;
  int height;
  const char* rows[14];  // '#' is a set pixel
};

// Glyphs the console fonts lack (or hold blank, as Uni2-VGA14 does for ¶),
// drawn for this program.
// clang-format off
const OwnGlyph kOwnGlyphs[] = {
    {U'►', 8, {
        "#.......",
        "###.....",
        "#####...",
        "#######.",
        "#####...",
        "###.....",
        "#.......",
        "........",
    }},
    {U'◄', 8, {
        "......#.",
        "....###.",
        "..#####.",
        "#######.",
        "..#####.",
        "....###.",
        "......#.",
        "........",
    }},
    {U'₧', 8, {
        "###.....",
        "#..#....",
        "#..#.#..",
        "###.###.",
        "#....#..",
        "#....#..",
        "#.....##",
        "........",
    }},
    {U'⌐', 8, {
        "........",
        "........",
        "........",
        "#######.",
        "##......",
        "##......",
        "........",
        "........",
    }},
    {U'∞', 8, {
        "........",
        "........",
        ".##..##.",
        "#..##..#",
        "#..##..#",
        ".##..##.",
        "........",
        "........",
    }},
    {U'∩', 8, {
        "........",
        ".#####..",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "........",
    }},
    {U'≡', 8, {
        "........",
        ".######.",
        "........",
        ".######.",
        "........",
        ".######.",
        "........",
        "........",
    }},
    {U'ⁿ', 8, {
        "#.##....",
        "##..#...",
        "#...#...",
        "#...#...",
        "#...#...",
        "........",
        "........",
        "........",
    }},
    {U'►', 14, {
        "........",
        "........",
        "........",
        "#.......",
        "##......",
        "####....",
        "######..",
        "#######.",
        "######..",
        "####....",
        "##......",
        "#.......",
        "........",
        "........",
    }},
    {U'◄', 14, {
        "........",
        "........",
        "........",
        "......#.",
        ".....##.",
        "...####.",
        ".######.",
        "#######.",
        ".######.",
        "...####.",
        ".....##.",
        "......#.",
        "........",
        "........",
    }},
    {U'₧', 14, {
        "........",
        "........",
        "####....",
        "##.##...",
        "##.##...",
        "####.#..",
        "##..###.",
        "##...#..",
        "##...#..",
        "##...#.#",
        "##....#.",
        "........",
        "........",
        "........",
    }},
    {U'⌐', 14, {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "#######.",
        "##......",
        "##......",
        "##......",
        "........",
        "........",
        "........",
    }},
    {U'∞', 14, {
        "........",
        "........",
        "........",
        "........",
        ".##..##.",
        "#..##..#",
        "#..##..#",
        "#..##..#",
        ".##..##.",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {U'∩', 14, {
        "........",
        "........",
        "........",
        "........",
        ".#####..",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "........",
        "........",
        "........",
    }},
    {U'≡', 14, {
        "........",
        "........",
        "........",
        ".######.",
        "........",
        "........",
        ".######.",
        "........",
        "........",
        ".######.",
        "........",
        "........",
        "........",
        "........",
    }},
    {U'¶', 14, {
        "........",
        "........",
        ".#######",
        "##.##.##",
        "##.##.##",
        "##.##.##",
        ".####.##",
        "...##.##",
        "...##.##",
        "...##.##",
        "...##.##",
        "...##.##",
        "........",
        "........",
    }},
    {U'ⁿ', 14, {
        "........",
        "........",
        "#.###...",
        "##..##..",
        "##..##..",
        "##..##..",
        "##..##..",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
};
// clang-format on

struct PsfFont {
  int height = 0;
  int width = 0;
  int bytes_per_glyph = 0;
  std::vector<uint8_t> glyphs;       // glyph count * bytes_per_glyph
  std::map<char32_t, int> glyph_of;  // first glyph that lists a code point
};

bool ReadGzip(const char* path, std::vector<uint8_t>& out, std::string& error) {
  gzFile f = gzopen(path, "rb");
  if (f == nullptr) {
    error = std::string("cannot open ") + path;
    return false;
  }
  uint8_t buf[16384];
  for (;;) {
    int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      error = std::string("cannot decompress ") + path;
      gzclose(f);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
    if (out.size() > (16u << 20)) {
      error = std::string(path) + " is too large for a console font";
      gzclose(f);
      return false;
    }
  }
  gzclose(f);
  return true;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 code point of a PSF2 Unicode table.
std::optional<char32_t> NextUtf8(const std::vector<uint8_t>& d, size_t& pos, size_t end) {
  uint8_t lead = d[pos++];
  int len = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (len < 0) return std::nullopt;
  char32_t cp = len == 0 ? lead : lead & (0x3F >> len);
  for (int k = 0; k < len; ++k) {
    if (pos >= end || (d[pos] & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (d[pos++] & 0x3F);
  }
  return cp;
}

bool ParsePsf(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
  size_t glyph_count = 0;
  size_t table_at = 0;
  bool has_table = false;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    glyph_count = (d[2] & 0x01) ? 512 : 256;
    has_table = (d[2] & 0x06) != 0;
    font.height = d[3];
    font.width = 8;
    font.bytes_per_glyph = d[3];
    table_at = 4;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    psf2 = true;
    uint32_t header_size = Le32(d, 8);
    has_table = (Le32(d, 12) & 1) != 0;
    glyph_count = Le32(d, 16);
    font.bytes_per_glyph = static_cast<int>(Le32(d, 20));
    font.height = static_cast<int>(Le32(d, 24));
    font.width = static_cast<int>(Le32(d, 28));
    if (header_size < 32 || header_size > d.size() || glyph_count > 65536 ||
        font.bytes_per_glyph > 4096) {
      error = "malformed PSF2 header";
      return false;
    }
    table_at = header_size;
  } else {
    error = "not a PSF font";
    return false;
  }
  if (font.width != 8 || font.bytes_per_glyph != font.height || font.height <= 0) {
    error = "font is not 8 pixels wide";
    return false;
  }
  size_t glyph_bytes = glyph_count * static_cast<size_t>(font.bytes_per_glyph);
  if (d.size() - table_at < glyph_bytes) {
    error = "font data is truncated";
    return false;
  }
  font.glyphs.assign(d.begin() + static_cast<long>(table_at),
                     d.begin() + static_cast<long>(table_at + glyph_bytes));
  if (!has_table) {
    error = "font has no Unicode table";
    return false;
  }
  size_t pos = table_at + glyph_bytes;
  for (size_t g = 0; g < glyph_count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (psf2) {
        if (pos >= d.size()) {
          error = "Unicode table is truncated";
          return false;
        }
        if (d[pos] == 0xFF) {
          ++pos;
          break;
        }
        if (d[pos] == 0xFE) {
          ++pos;
          in_sequence = true;
          continue;
        }
        std::optional<char32_t> cp = NextUtf8(d, pos, d.size());
        if (!cp) {
          error = "malformed UTF-8 in the Unicode table";
          return false;
        }
        if (!in_sequence) font.glyph_of.emplace(*cp, static_cast<int>(g));
      } else {
        if (pos + 2 > d.size()) {
          error = "Unicode table is truncated";
          return false;
        }
        char32_t v = static_cast<char32_t>(d[pos] | d[pos + 1] << 8);
        pos += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) {
          in_sequence = true;
          continue;
        }
        if (!in_sequence) font.glyph_of.emplace(v, static_cast<int>(g));
      }
    }
  }
  return true;
}

bool IsBlank(const uint8_t* glyph, int height) {
  for (int r = 0; r < height; ++r) {
    if (glyph[r] != 0) return false;
  }
  return true;
}

const OwnGlyph* FindOwn(char32_t cp, int height) {
  for (const OwnGlyph& g : kOwnGlyphs) {
    if (g.code_point == cp && g.height == height) return &g;
  }
  return nullptr;
}

// The 256 glyphs of one height. Code point U+0020 (the blank that byte 0x00
// is drawn as) and U+00A0 come from the font like every other.
bool BuildCp437(const PsfFont& font, int height, std::vector<uint8_t>& out, std::string& error) {
  if (font.height != height) {
    error = "font is " + std::to_string(font.height) + " pixels high, expected " +
            std::to_string(height);
    return false;
  }
  out.assign(256 * static_cast<size_t>(height), 0);
  std::string missing;
  for (int b = 0; b < 256; ++b) {
    char32_t cp = planix::Cp437ToUnicode(static_cast<uint8_t>(b));
    uint8_t* dst = &out[static_cast<size_t>(b) * height];
    auto it = font.glyph_of.find(cp);
    const bool blank_char = cp == U' ' || cp == U'\u00A0';
    if (it != font.glyph_of.end() &&
        (blank_char || !IsBlank(&font.glyphs[static_cast<size_t>(it->second) * height], height))) {
      std::memcpy(dst, &font.glyphs[static_cast<size_t>(it->second) * height], height);
    } else if (const OwnGlyph* own = FindOwn(cp, height)) {
      for (int r = 0; r < height; ++r) {
        uint8_t bits = 0;
        for (int c = 0; c < 8; ++c) {
          if (own->rows[r][c] == '#') bits |= static_cast<uint8_t>(0x80 >> c);
        }
        dst[r] = bits;
      }
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", b);
      missing += hex;
    }
  }
  if (!missing.empty()) {
    error = "no glyph for code page 437 bytes" + missing;
    return false;
  }
  return true;
}

void WriteArray(std::FILE* f, const char* name, const std::vector<uint8_t>& data, int height) {
  std::fprintf(f, "extern const uint8_t %s[%zu] = {\n", name, data.size());
  for (size_t g = 0; g < data.size() / height; ++g) {
    std::fprintf(f, "    ");
    for (int r = 0; r < height; ++r) std::fprintf(f, "0x%02X,", data[g * height + r]);
    std::fprintf(f, "  // %02zX\n", g);
  }
  std::fprintf(f, "};\n");
}

bool Load(const char* path, int height, std::vector<uint8_t>& out) {
  std::vector<uint8_t> raw;
  std::string error;
  PsfFont font;
  if (!ReadGzip(path, raw, error) || !ParsePsf(raw, font, error) ||
      !BuildCp437(font, height, out, error)) {
    std::fprintf(stderr, "fontgen: %s: %s\n", path, error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen FONT8.psf.gz FONT14.psf.gz OUT.cpp\n");
    return 2;
  }
  std::vector<uint8_t> font8, font14;
  if (!Load(argv[1], 8, font8) || !Load(argv[2], 14, font14)) return 1;

  // Written beside the target and renamed, so a failed run leaves no
  // half-written source for the next build to compile.
  std::string tmp = std::string(argv[3]) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (f == nullptr) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", tmp.c_str());
    return 1;
  }
  std::fprintf(f,
               "// Generated by tools/fontgen from the public-domain console fonts of\n"
               "// console-setup-linux (Uni2-VGA8, Uni2-VGA14). Do not edit.\n"
               "#include <cstdint>\n\nnamespace planix::font_data {\n\n");
  WriteArray(f, "kFont8", font8, 8);
  std::fprintf(f, "\n");
  WriteArray(f, "kFont14", font14, 14);
  std::fprintf(f, "\n}  // namespace planix::font_data\n");
  bool ok = std::ferror(f) == 0;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), argv[3]) != 0) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[3]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
