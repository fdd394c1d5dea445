// The exchange between planix and an executable add-in. A host process cannot
// reach our memory, so the add-in gets a private file instead of the pointer
// table: its name follows "/D=" on the add-in's command line, and it holds
//   bytes 0..7999     the exchange buffer: a 16-bit little-endian word, the
//                     number of bytes used counting the word itself (8000
//                     when handed over), then counted strings (a length byte
//                     and that many characters), each "address|entry text"
//   bytes 8000..8255  the slot's data block, kept from run to run
// The file is created exclusively with mode 0600 and removed after the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/cell_ref.h"

namespace planix {

inline constexpr size_t kAddInBufferSize = 8000;
inline constexpr size_t kAddInBlockSize = 256;
inline constexpr size_t kAddInExchangeSize = kAddInBufferSize + kAddInBlockSize;
// The longest entry text stored from an answer (the entry line's limit).
inline constexpr size_t kAddInEntryTextMax = 240;
inline constexpr std::string_view kBadAddInAnswer = "Bad AddIn Answer";

struct AddInCellEntry {
  CellRef cell;
  std::string text;
};

struct AddInAnswer {
  // What to store, in buffer order; empty when the answer is malformed.
  std::vector<AddInCellEntry> entries;
  // A used length outside 2..8000, an entry running past it, an entry
  // without "|", an address that does not parse or a text above 240
  // characters: nothing of the answer is stored.
  bool malformed = false;
};

// Reads the answer in the exchange buffer (`buffer` may be shorter or longer
// than 8000 bytes; only the used length counts). Addresses are read with the
// sheet's page length.
AddInAnswer ReadAddInAnswer(std::span<const uint8_t> buffer, int page_length = kDefaultPageLength);

// The buffer handed to the add-in: the used-length word 8000, zeros after it.
std::vector<uint8_t> FreshAddInBuffer();

// The exchange file of one run; the destructor removes it.
class AddInExchangeFile {
 public:
  AddInExchangeFile() = default;
  ~AddInExchangeFile();
  AddInExchangeFile(const AddInExchangeFile&) = delete;
  AddInExchangeFile& operator=(const AddInExchangeFile&) = delete;

  // Creates the file in `directory` (a host directory without blanks) and
  // writes the buffer and the slot's block into it. False when it cannot.
  bool Create(const std::string& directory, std::span<const uint8_t> buffer,
              std::span<const uint8_t> block);
  const std::string& path() const { return path_; }
  // Reads the file back (a regular file, not followed through a link, at
  // most 8256 bytes). False when it is gone, replaced or of another size:
  // then nothing of it may be used.
  bool ReadBack(std::vector<uint8_t>& buffer, std::vector<uint8_t>& block) const;

 private:
  std::string path_;
};

// The host directory for exchange files: $TMPDIR when it is absolute and
// holds no blank (the name goes through a command line split at blanks),
// else /tmp.
std::string AddInExchangeDirectory();

}  // namespace planix
