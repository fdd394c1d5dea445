// Pictures over the sheet: named graphs and PCX images anchored at label
// cells of the picture format (7Ch), drawn over the grid in the graphics
// screen choices.
//
// Anchor label text (after its prefix): name ":" columns "," rows.
//   name     up to 12 characters; "#" + a PCX file name (used as written) or
//            a named graph's name
//   columns  decimal, the sheet columns covered from the anchor column
//   rows     one or two decimal digits, the sheet rows covered
// A missing or malformed number counts as 0; a picture of 0 columns or 0 rows
// is not shown.
//
// The list holds at most 10 anchors, in the order the row rendering met them.
// Their cells are kept in the range registry, so insert and delete move them
// with their cached images. Whatever may have moved or changed them marks the
// list stale; the next window redraw then starts it afresh.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pcx_image.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class DosFiles;
class TextScreen;
class WorksheetDisplay;

struct PictureAnchor {
  std::string name;  // without the "#" of a PCX file
  bool pcx = false;
  int columns = 0;
  int rows = 0;
};

// The anchor text of a picture label (its prefix included); nullopt when the
// label names no picture or covers nothing.
std::optional<PictureAnchor> ParsePictureAnchor(std::string_view label);
// The picture anchored at `cell`: a label of the picture format whose text
// names a picture; nullopt for any other cell.
std::optional<PictureAnchor> ReadPictureAnchor(CellStore& store, CellRef cell);

// A picture's place on the screen, in pixels. Rows from `clip_bottom` down
// (the window's bottom frame) stay as the grid drew them.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int clip_bottom = 0;
  bool two_colour = false;  // the screen shows one ink on black
};

class SheetPictures {
 public:
  static constexpr int kMaxPictures = 10;

  struct Entry {
    RangeRef anchor;                           // one cell; moved by insert and delete
    std::shared_ptr<const PcxImage> image;     // a PCX picture after its first showing
    int print_line = 0;
    bool unreadable = false;  // tried and failed; tried again once the list is rebuilt
  };

  SheetPictures(TextScreen& screen, WorksheetDisplay& display, CellStore& store, const DosFiles& files);
  ~SheetPictures();
  SheetPictures(const SheetPictures&) = delete;
  SheetPictures& operator=(const SheetPictures&) = delete;

  // Installs the display's picture hooks.
  void Connect();

  // From the row rendering, for each anchor it lays.
  void AddPicture(int row, int column);
  // Every listed picture that lies wholly inside the current pane.
  void DrawPictures();
  // When stale: drops the list and its images and clears the flag.
  void ReleasePictures();
  // A new worksheet: the list is emptied and bad files may be told again.
  void ClearPictures();

  void MarkStale() { stale_ = true; }
  bool stale() const { return stale_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // Named graphs: drawn anew into their area on every showing (never
  // cached). Empty until the graph drawing attaches; the area then stays as
  // the grid drew it.
  std::function<void(std::string_view name, const PictureArea& area)> draw_graph;
  // Why a PCX file was not drawn (a file that is not there is not told).
  // Called once for each file name until ClearPictures.
  std::function<void(std::string_view message)> report;
  // The print line an anchor is listed with (the print job's current line).
  std::function<int()> print_line;

 private:
  void DrawOne(Entry& entry);

  TextScreen& screen_;
  WorksheetDisplay& display_;
  CellStore& store_;
  const DosFiles& files_;
  std::vector<Entry> entries_;
  std::set<std::string> told_;
  bool stale_ = false;
  int registry_id_ = 0;
};

}  // namespace planix
