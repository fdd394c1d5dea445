// A named graph drawn as a picture into a rectangle of the machine's pixel
// screen: the pictures over the sheet and the graphs on preview pages. The
// chart is laid out on the rectangle as on a whole screen (the 640 x 350
// canvas scaled to it), drawn anew on every showing and never cached.
#pragma once

#include <string_view>

#include "graph/chart_draw.h"
#include "graph/graph_settings.h"

namespace planix {

class CellStore;
class GraphState;
class Video;
struct InternationalSettings;

// Device pixels. Rows from `clip_bottom` down are left as they are (the
// window's bottom frame, the preview's desk edge); so are pixels outside the
// framebuffer.
struct GraphPictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int clip_bottom = 0;
};

// The record a picture of `name` draws: a copy of the whole record of the
// named graph of that name (any case), or of the current graph when there is
// none. The axis format General is turned into the one it is drawn as.
GraphSettings GraphPictureSettings(const GraphState& graph, std::string_view name);

// Draws the picture of `name` with the overlay the graphs are set to (a
// merged or split named graph at the picture's font sizes). `colourful`
// false: one ink on black, as the two-colour screens show. The current
// graph is not changed. kNoRanges leaves the rectangle untouched.
ChartOutcome DrawGraphPicture(Video& video, const GraphPictureRect& rect, bool colourful,
                              GraphState& graph, CellStore& store,
                              const InternationalSettings& intl, std::string_view name);

}  // namespace planix
