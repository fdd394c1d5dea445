/*
 * Keeps a list of the picture anchors laid on the sheet and draws their graphs or PCX images in
 * graphics mode. Connect hooks it to the display, which hands over anchors through AddPicture and
 * asks for drawing through DrawPictures. Both first call ReleasePictures, which empties the list
 * if stale_ is set. DrawOne reads name and size from the cell's label again on each draw, while a
 * loaded image stays with its entry.
 */
#include "ui/sheet_pictures.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/video.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"
#include "ui/worksheet_display_layout.h"

namespace planix {

namespace {

// A decimal number of at most `digits` digits that makes up all of `text`;
// anything else counts as 0.
int PictureNumber(std::string_view text, size_t digits) {
  if (text.empty() || text.size() > digits) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The screen choices with one bit per pixel (monochrome adapters and the
// two-colour EGA and VGA choices).
bool PictureTwoColour(int choice) {
  return choice == 1 || choice == 2 || choice == 4 || choice == 7 || choice == 9;
}

}  // namespace

// The label's first character is skipped, so '#MAP:20,10 gives the PCX picture MAP, 20 columns by
// 10 rows; without the # it names a graph. The last colon is the separator, so a name with a drive
// letter, as in 'C:MAP:20,10, stays whole.
std::optional<PictureAnchor> ParsePictureAnchor(std::string_view label) {
  if (label.empty()) return std::nullopt;
  label.remove_prefix(1);
  const size_t colon = label.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  PictureAnchor anchor;
  std::string_view name = label.substr(0, colon);
  if (name.front() == '#') {
    anchor.pcx = true;
    name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
  }
  anchor.name = std::string(name);
  std::string_view sizes = label.substr(colon + 1);
  const size_t comma = sizes.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  anchor.columns = PictureNumber(sizes.substr(0, comma), 3);
  anchor.rows = PictureNumber(sizes.substr(comma + 1), 2);
  if (anchor.columns <= 0 || anchor.rows <= 0) return std::nullopt;
  return anchor;
}

std::optional<PictureAnchor> ReadPictureAnchor(CellStore& store, CellRef cell) {
  if (!cell.IsValid()) return std::nullopt;
  const BlockHandle record = store.FindCell(cell);
  // Record 0 means no cell and must be ruled out before the record is read. The top bit of the
  // format byte is masked off, so it plays no part in the match.
  if (record == 0 || store.KindOfRecord(record) != CellKind::kLabel ||
      (store.FormatOf(record) & 0x7F) != format_byte::kPicture) {
    return std::nullopt;
  }
  return ParsePictureAnchor(store.LabelText(record));
}

SheetPictures::SheetPictures(TextScreen& screen, WorksheetDisplay& display, CellStore& store,
                             const DosFiles& files)
    : screen_(screen), display_(display), store_(store), files_(files) {
  // The visitor walks entries_ as it stands at each visit, so anchors need no registration of
  // their own. It captures `this`, which is why the destructor must unregister it.
  registry_id_ = store_.range_registry().Register([this](const RangeRegistry::Visitor& visit) {
    for (Entry& entry : entries_) visit(entry.anchor);
  });
}

SheetPictures::~SheetPictures() { store_.range_registry().Unregister(registry_id_); }

void SheetPictures::Connect() {
  display_.hooks().add_picture = [this](int row, int column) { AddPicture(row, column); };
  display_.hooks().draw_pictures = [this] { DrawPictures(); };
  display_.hooks().pictures_listed = [this] { return screen_.Graphics() && !entries_.empty(); };
}

void SheetPictures::AddPicture(int row, int column) {
  // The first anchor laid after a change starts the list afresh: the rows
  // being drawn add every anchor again.
  ReleasePictures();
  if (static_cast<int>(entries_.size()) >= kMaxPictures) return;
  // A cell laid again keeps its first entry, and with it the image already loaded.
  for (const Entry& entry : entries_) {
    if (entry.anchor.first_row == row && entry.anchor.first_column == column) return;
  }
  Entry entry;
  entry.anchor = RangeRef::Of(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)});
  entry.print_line = print_line ? print_line() : 0;
  entries_.push_back(std::move(entry));
}

void SheetPictures::ReleasePictures() {
  if (!stale_) return;
  entries_.clear();
  stale_ = false;
}

// Unlike ReleasePictures this also empties told_, so a file that failed before can be reported
// again.
void SheetPictures::ClearPictures() {
  entries_.clear();
  told_.clear();
  stale_ = false;
}

void SheetPictures::DrawPictures() {
  ReleasePictures();
  if (!screen_.Graphics()) return;
  for (Entry& entry : entries_) DrawOne(entry);
}

void SheetPictures::DrawOne(Entry& entry) {
  const CellRef cell{entry.anchor.first_column, entry.anchor.first_row};
  // The anchor may have been erased or moved off since it was listed.
  const std::optional<PictureAnchor> anchor = ReadPictureAnchor(store_, cell);
  if (!anchor) return;

  // Only a picture wholly inside the current pane's scrolling part shows.
  const PaneState& pane = display_.pane();
  const int last_column = cell.column + anchor->columns - 1;
  const int last_row = cell.row + anchor->rows - 1;
  // last_visible_column is itself visible, while visible_rows is a count: from top_row 10 with 20
  // rows, a picture may end on row 29 at the latest.
  if (cell.column < pane.first_visible_column || last_column > pane.last_visible_column ||
      cell.row < pane.top_row || last_row >= pane.top_row + pane.visible_rows) {
    return;
  }
  ColumnLayout layout;
  layout.Refresh(store_.column_widths(), pane.default_width);
  int title_width = 0;
  if (pane.title_columns > 0) {
    title_width = layout.Span(pane.first_title_column, pane.first_title_column + pane.title_columns);
  }
  const int char_height = screen_.char_height();
  PictureArea area;
  // Column widths are summed in characters, each 8 pixels wide. For y, row 12 under top_row 10
  // with first_grid_row 4 and 16-pixel characters lands at (12 - 10 + 4) * 16 = 96.
  area.x = (layout.Span(pane.first_visible_column, cell.column) + pane.GridTextColumn() + title_width) * 8;
  area.y = (cell.row - pane.top_row + pane.first_grid_row) * char_height;
  area.width = layout.Span(cell.column, last_column + 1) * 8 - 1;
  area.height = anchor->rows * char_height - 1;
  // A tall picture is cut at the window's bottom frame row.
  area.clip_bottom = display_.windows().current().bottom * char_height;
  area.two_colour = PictureTwoColour(screen_.screen_choice());

  if (!anchor->pcx) {
    if (draw_graph) draw_graph(anchor->name, area);
    return;
  }
  // A failed read is remembered in the entry, so redrawing it does not read the file again.
  if (entry.unreadable) return;
  if (!entry.image) {
    bool missing = false;
    PcxResult result = ReadPcxFile(files_, anchor->name, &missing);
    if (!result.ok()) {
      entry.unreadable = true;
      // A missing file is passed over silently. The insert comes last, so a name is marked as told
      // just when it is reported, and later failures of that name stay quiet.
      if (!missing && report && told_.insert(anchor->name).second) {
        report(anchor->name + ": " + result.error);
      }
      return;
    }
    entry.image = std::make_shared<const PcxImage>(std::move(result.image));
  }
  DrawPcx(screen_.machine().video(), *entry.image, area.x, area.y, area.clip_bottom,
          area.two_colour);
}

}  // namespace planix
