/*
 * Turns the byte stream a terminal sends into PC key words, lock-key presses and mouse positions,
 * appended in arrival order to the caller's vector. Feed is a state machine taking one byte at a
 * time, so a sequence may be split across reads. Plain bytes and UTF-8 go through Ground, while
 * escape sequences collect parameters until a final byte sends them to FinishCsi, FinishSs3 or
 * MouseReport. A lone ESC is ambiguous until more arrives, so the caller has to call Timeout after
 * a silence to settle it. Reset clears the parsing state between sequences but keeps the held
 * mouse buttons.
 */
#include "platform/terminal_keys.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace planix {
namespace {

// Key words carry the scan code in the high byte and the ASCII code in the low byte; a zero low
// byte marks a key without a character.
constexpr uint16_t kEscWord = scan::kEsc << 8 | 0x1B;
constexpr uint16_t kBackspaceWord = scan::kBackspace << 8 | 0x08;
constexpr uint16_t kTabWord = scan::kTab << 8 | 0x09;
constexpr uint16_t kEnterWord = scan::kEnter << 8 | 0x0D;
constexpr size_t kMaxParams = 32;  // longer sequences are nobody's key

// xterm's modifier parameter minus one.
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4;

// Order matters: kF1 to kF12 must stay consecutive and last, because EmitNamed treats everything
// from kF1 up as a function key and gets its number by subtraction, and Feed adds 0 to 4 to kF1
// for the Linux console keys.
enum class Named : uint8_t {
  kNone,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kBackTab,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

struct EditScans {
  Named key;
  uint8_t plain, ctrl, alt;  // BIOS scan codes of the key alone, with Ctrl, with Alt
};

// Holds only the keys that reach the loop at the end of EmitNamed; back-tab and the function keys
// return before it. A named key with no row here would produce no input.
constexpr EditScans kEditScans[] = {
    {Named::kUp, scan::kUp, 141, 152},
    {Named::kDown, scan::kDown, 145, 160},
    {Named::kLeft, scan::kLeft, scan::kCtrlLeft, 155},
    {Named::kRight, scan::kRight, scan::kCtrlRight, 157},
    {Named::kHome, scan::kHome, 119, 151},
    {Named::kEnd, scan::kEnd, scan::kCtrlEnd, 159},
    {Named::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 153},
    {Named::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 161},
    {Named::kIns, scan::kIns, 146, 162},
    {Named::kDel, scan::kDel, 147, 163},
};

// The input for a named key with xterm modifier bits. F12 alone, with Shift
// and with Ctrl are the host keys for the lock keys.
void EmitNamed(Named key, int mods, std::vector<TerminalInput>& out) {
  if (key == Named::kNone) return;
  if (key == Named::kBackTab) {
    out.push_back(TerminalInput::Key(scan::kTab << 8));
    return;
  }
  if (key >= Named::kF1) {
    int n = static_cast<int>(key) - static_cast<int>(Named::kF1) + 1;  // 1..12
    // Alt takes F12 out of its lock-key role: Alt+F12 falls through to the tables below and gives
    // 139 + 12 - 11 = 140. Without Alt, Ctrl wins over Shift.
    if (n == 12 && (mods & kModAlt) == 0) {
      out.push_back(TerminalInput::Lock((mods & kModCtrl)    ? shift::kCapsLock
                                        : (mods & kModShift) ? shift::kNumLock
                                                             : shift::kScrollLock));
      return;
    }
    // Scan codes alone, with Shift, with Ctrl, with Alt.
    static constexpr uint8_t kF1To10[4] = {59, 84, 94, 104};
    static constexpr uint8_t kF11To12[4] = {133, 135, 137, 139};
    // One modifier is chosen when several are held, Ctrl before Alt before Shift. Ctrl+Shift+F5
    // picks column 2 and gives 94 + 5 - 1 = 98. F11 and F12 need their own table since their codes
    // do not follow on from F10.
    int which = (mods & kModCtrl) ? 2 : (mods & kModAlt) ? 3 : (mods & kModShift) ? 1 : 0;
    int code = n <= 10 ? kF1To10[which] + n - 1 : kF11To12[which] + n - 11;
    out.push_back(TerminalInput::Key(static_cast<uint16_t>(code << 8)));
    return;
  }
  for (const EditScans& e : kEditScans) {
    if (e.key != key) continue;
    // Shift alone has no column here, so Shift+Up gives the same word as Up. Ctrl+Up gives 141 in
    // the high byte and 0 in the low one.
    uint8_t code = (mods & kModCtrl) ? e.ctrl : (mods & kModAlt) ? e.alt : e.plain;
    out.push_back(TerminalInput::Key(static_cast<uint16_t>(code << 8)));
    return;
  }
}

// Numbers of a parameter string "1;5"; an empty field is `fallback`.
int Param(std::string_view params, int index, int fallback) {
  // Drops one field per step. For "1;5" and index 1 it cuts "1;" and leaves "5"; running out of
  // semicolons means the field is absent and counts as `fallback`.
  for (int i = 0; i < index; ++i) {
    size_t semi = params.find(';');
    if (semi == std::string_view::npos) return fallback;
    params.remove_prefix(semi + 1);
  }
  params = params.substr(0, params.find(';'));
  int value = fallback;
  if (params.empty()) return fallback;
  auto [end, ec] = std::from_chars(params.data(), params.data() + params.size(), value);
  // A field with stray characters or a number too large for int gives -1, not `fallback`, so
  // callers can tell malformed from missing.
  if (ec != std::errc() || end != params.data() + params.size()) return -1;
  return value;
}

int ModBits(int param) {
  // The parameter is one more than the bit set: 5 gives 4, which is Ctrl, and 6 gives 5, Shift
  // with Ctrl. Modifier bits above these three are masked off, and 0 or -1 counts as no modifier.
  return param >= 1 ? (param - 1) & (kModShift | kModAlt | kModCtrl) : 0;
}

// The numbering has gaps at 16 and 22, so the function keys are listed and not computed. Home and
// End each have two numbers because terminals differ.
Named TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Named::kHome;
    case 2:
      return Named::kIns;
    case 3:
      return Named::kDel;
    case 4:
    case 8:
      return Named::kEnd;
    case 5:
      return Named::kPgUp;
    case 6:
      return Named::kPgDn;
    case 11:
      return Named::kF1;
    case 12:
      return Named::kF2;
    case 13:
      return Named::kF3;
    case 14:
      return Named::kF4;
    case 15:
      return Named::kF5;
    case 17:
      return Named::kF6;
    case 18:
      return Named::kF7;
    case 19:
      return Named::kF8;
    case 20:
      return Named::kF9;
    case 21:
      return Named::kF10;
    case 23:
      return Named::kF11;
    case 24:
      return Named::kF12;
    default:
      return Named::kNone;
  }
}

// Final letters shared by CSI and SS3 forms.
Named LetterKey(uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return Named::kUp;
    case 'B':
      return Named::kDown;
    case 'C':
      return Named::kRight;
    case 'D':
      return Named::kLeft;
    case 'H':
      return Named::kHome;
    case 'F':
      return Named::kEnd;
    case 'P':
      return Named::kF1;
    case 'Q':
      return Named::kF2;
    case 'R':
      return Named::kF3;
    case 'S':
      return Named::kF4;
    default:
      return Named::kNone;
  }
}

// rxvt's lower-case arrow finals: CSI a..d with Shift, SS3 a..d with Ctrl.
Named RxvtArrow(uint8_t final_byte) {
  switch (final_byte) {
    case 'a':
      return Named::kUp;
    case 'b':
      return Named::kDown;
    case 'c':
      return Named::kRight;
    case 'd':
      return Named::kLeft;
    default:
      return Named::kNone;
  }
}

}  // namespace

void TerminalKeyDecoder::SetScreenSize(int cols, int rows) {
  // At least 1 each way, so that the upper bound in MouseReport's clamp never falls below 0.
  cols_ = std::max(cols, 1);
  rows_ = std::max(rows, 1);
}

void TerminalKeyDecoder::Reset() {
  // buttons_ is deliberately left alone: this runs after every finished sequence, and a held
  // button has to survive from one mouse report to the next for a drag to work.
  state_ = State::kGround;
  params_.clear();
  x10_count_ = 0;
  utf8_need_ = 0;
}

void TerminalKeyDecoder::Feed(uint8_t byte, std::vector<TerminalInput>& out) {
  switch (state_) {
    case State::kGround:
      Ground(byte, out);
      return;
    case State::kEscape:
      // Back to ground first, so the branches that emit a key need not do it; those that continue
      // a sequence set their own state afterwards.
      state_ = State::kGround;
      if (byte == '[') {
        state_ = State::kCsi;
        params_.clear();
      } else if (byte == 'O') {
        state_ = State::kSs3;
        params_.clear();
      } else if (byte == 0x1B) {
        // The first ESC is now known to be a key of its own, while the second may still open a
        // sequence: ESC ESC [ A gives Esc and then Up.
        out.push_back(TerminalInput::Key(kEscWord));
        state_ = State::kEscape;
      } else if (uint16_t alt = AltKeyWord(static_cast<char>(byte)); alt != 0) {
        out.push_back(TerminalInput::Key(alt));
      } else {
        // ESC then some other key typed fast: both count.
        out.push_back(TerminalInput::Key(kEscWord));
        Ground(byte, out);
      }
      return;
    case State::kCsi:
      if (byte == '[' && params_.empty()) {
        state_ = State::kCsiBracket;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (params_.size() < kMaxParams) {
          params_.push_back(static_cast<char>(byte));
        } else {
          // FinishCsi rejects parameters that start with "!", so whatever is appended after this
          // cannot turn the sequence back into a key.
          params_ = "!";  // overlong: consumed to its final byte, then dropped
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        // An M without parameters announces the older mouse form, where three raw bytes follow.
        // SGR reports also end in M but have parameters, so they go to FinishCsi.
        if (byte == 'M' && params_.empty()) {
          state_ = State::kX10Mouse;
          x10_count_ = 0;
        } else {
          // Must come before Reset, which clears the parameters that FinishCsi reads.
          FinishCsi(byte, out);
          Reset();
        }
      } else {
        Reset();  // a control byte breaks the sequence; it counts on its own
        // The state is ground again after Reset, so this recurses only once. An ESC arriving here
        // therefore starts a new sequence.
        Feed(byte, out);
      }
      return;
    case State::kCsiBracket:
      // Linux console F1..F5: ESC [ [ A..E.
      if (byte >= 'A' && byte <= 'E') {
        EmitNamed(static_cast<Named>(static_cast<int>(Named::kF1) + (byte - 'A')), 0, out);
      }
      Reset();
      return;
    case State::kSs3:
      if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishSs3(byte, out);
        Reset();
      } else {
        Reset();
        Feed(byte, out);
      }
      return;
    case State::kX10Mouse:
      x10_[x10_count_++] = byte;
      if (x10_count_ == 3) {
        int code = x10_[0] - 32;
        // Each byte is offset by 32, so 32, 33, 33 is the left button pressed at column 1, row 1.
        // This form does not say which button was released: low bits 3 without the motion bit mean
        // a release, and MouseReport then clears them all.
        MouseReport(code, x10_[1] - 32, x10_[2] - 32, (code & 3) == 3 && (code & 32) == 0, out);
        Reset();
      }
      return;
  }
}

void TerminalKeyDecoder::Ground(uint8_t byte, std::vector<TerminalInput>& out) {
  if (utf8_need_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
      // The key goes out only with the last byte.
      utf8_cp_ = utf8_cp_ << 6 | (byte & 0x3F);
      if (--utf8_need_ == 0) {
        // The minimum for the sequence length rejects overlong forms, such as E0 80 80, which
        // decodes to 0 but needs at least 0x800. Surrogates are refused as well.
        bool valid = utf8_cp_ >= utf8_min_ && utf8_cp_ <= 0x10FFFF &&
                     !(utf8_cp_ >= 0xD800 && utf8_cp_ <= 0xDFFF);
        std::optional<uint8_t> cp437 = valid ? UnicodeToCp437(utf8_cp_) : std::nullopt;
        // Characters whose code page byte is below 0x20 are dropped, since that byte as a key
        // would read as a control character.
        if (cp437 && *cp437 >= 0x20) out.push_back(TerminalInput::Key(*cp437));
      }
      return;
    }
    utf8_need_ = 0;  // broken sequence: dropped, this byte starts afresh
  }
  if (byte == 0x1B) {
    state_ = State::kEscape;
  } else if (byte == 0x7F || byte == 0x08) {
    out.push_back(TerminalInput::Key(kBackspaceWord));
  } else if (byte == 0x0D) {
    out.push_back(TerminalInput::Key(kEnterWord));
  } else if (byte == 0x09) {
    out.push_back(TerminalInput::Key(kTabWord));
  } else if (byte == 0x00) {
    // Ctrl+Space: no PC key gives a zero ASCII byte without a scan code.
  } else if (byte >= 0x01 && byte <= 0x1A) {
    // Ctrl+letter: the letter's scan code with the control byte.
    uint16_t letter_scan = AltKeyWord(static_cast<char>('A' + byte - 1)) & 0xFF00;
    out.push_back(TerminalInput::Key(static_cast<uint16_t>(letter_scan | byte)));
  } else if (byte >= 0x1C && byte <= 0x1F) {
    static constexpr uint8_t kScans[4] = {0x2B, 0x1B, 0x07, 0x0C};  // Ctrl+\ ] ^ _
    out.push_back(TerminalInput::Key(static_cast<uint16_t>(kScans[byte - 0x1C] << 8 | byte)));
  } else if (byte < 0x80) {
    out.push_back(TerminalInput::Key(byte));
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_cp_ = byte & 0x1F, utf8_need_ = 1, utf8_min_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_cp_ = byte & 0x0F, utf8_need_ = 2, utf8_min_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_cp_ = byte & 0x07, utf8_need_ = 3, utf8_min_ = 0x10000;
  }
  // Other bytes cannot begin a UTF-8 character: dropped.
}

void TerminalKeyDecoder::FinishCsi(uint8_t final_byte, std::vector<TerminalInput>& out) {
  std::string_view p = params_;
  if (!p.empty() && p[0] == '<') {
    if (final_byte != 'M' && final_byte != 'm') return;
    p.remove_prefix(1);
    int code = Param(p, 0, -1), x = Param(p, 1, -1), y = Param(p, 2, -1);
    // A missing field falls back to -1 and a malformed one gives -1 too, so one test drops the
    // whole report in either case.
    if (code < 0 || x < 0 || y < 0) return;
    MouseReport(code, x, y, final_byte == 'm', out);
    return;
  }
  // Other private markers are answers to queries, intermediates are not keys.
  if (!p.empty() && (p[0] < '0' || p[0] > ';')) return;
  if (p.find_first_not_of("0123456789;") != std::string_view::npos) return;
  int first = Param(p, 0, 1);
  // ESC [ 1 ; 5 A has 5 in the second field, giving Ctrl+Up; plain ESC [ A has neither field, and
  // both defaults of 1 mean no modifier.
  int mods = ModBits(Param(p, 1, 1));
  switch (final_byte) {
    case '~':
      EmitNamed(TildeKey(first), mods, out);
      return;
    case '^':  // rxvt: Ctrl
      EmitNamed(TildeKey(first), kModCtrl, out);
      return;
    case '$':  // rxvt: Shift
      EmitNamed(TildeKey(first), kModShift, out);
      return;
    case 'Z':
      EmitNamed(Named::kBackTab, 0, out);
      return;
    default:
      break;
  }
  if (Named key = LetterKey(final_byte); key != Named::kNone) {
    EmitNamed(key, mods, out);
  } else if (Named arrow = RxvtArrow(final_byte); arrow != Named::kNone && p.empty()) {
    EmitNamed(arrow, kModShift, out);
  }
}

void TerminalKeyDecoder::FinishSs3(uint8_t final_byte, std::vector<TerminalInput>& out) {
  // The modifier may stand alone or follow a first number: ESC O 5 P and ESC O 1 ; 5 P are both
  // Ctrl+F1.
  int mods = ModBits(Param(params_, params_.find(';') == std::string::npos ? 0 : 1, 1));
  if (Named key = LetterKey(final_byte); key != Named::kNone) {
    EmitNamed(key, mods, out);
  } else if (Named arrow = RxvtArrow(final_byte); arrow != Named::kNone) {
    EmitNamed(arrow, kModCtrl, out);
  } else if (final_byte == 'M') {
    out.push_back(TerminalInput::Key(kEnterWord));
  } else if (final_byte >= 'j' && final_byte <= 'y') {
    // The keypad in application mode: * + , - . / 0..9.
    static constexpr char kKeypad[] = "*+,-./0123456789";
    // The sixteen characters line up with the finals j to y, so p, six past j, gives 0. The word
    // has no scan code.
    out.push_back(TerminalInput::Key(static_cast<uint8_t>(kKeypad[final_byte - 'j'])));
  } else if (final_byte == 'X') {
    out.push_back(TerminalInput::Key('='));
  }
}

void TerminalKeyDecoder::MouseReport(int code, int x, int y, bool release,
                                     std::vector<TerminalInput>& out) {
  if (code & (64 | 128)) return;  // wheel and extra buttons: no such thing on the PC mouse
  static constexpr uint8_t kBit[4] = {Mouse::kLeft, Mouse::kMiddle, Mouse::kRight, 0};
  const int button = code & 3;
  const bool motion = (code & 32) != 0;
  if (release) {
    // A release that names its button clears just that bit, leaving the others held.
    buttons_ = button == 3 ? 0 : static_cast<uint8_t>(buttons_ & ~kBit[button]);
  } else if (motion && button == 3) {
    buttons_ = 0;  // moved with nothing held: any release we missed is over
  } else {
    // A drag repeats its button with the motion bit set, so code 34 (32 + 2) sets the right button
    // again, which also recovers a press that was missed.
    buttons_ |= kBit[button];
  }
  // Reports count from 1 and the screen from 0: on 80 columns, x = 80 becomes 79, and anything
  // beyond is held at the edge.
  int col = std::clamp(x - 1, 0, cols_ - 1);
  int row = std::clamp(y - 1, 0, rows_ - 1);
  out.push_back(TerminalInput::MouseAt(col, row, buttons_));
}

void TerminalKeyDecoder::Timeout(std::vector<TerminalInput>& out) {
  // Silence after ESC means the key itself was pressed. Other unfinished input, such as a partial
  // CSI sequence or UTF-8 character, is discarded by the Reset below.
  if (state_ == State::kEscape) out.push_back(TerminalInput::Key(kEscWord));
  // ESC O alone is Alt+O typed, not the start of a key sequence.
  if (state_ == State::kSs3 && params_.empty()) out.push_back(TerminalInput::Key(AltKeyWord('O')));
  Reset();
}

}  // namespace planix
