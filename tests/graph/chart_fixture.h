// Charts over plain values, and a canvas that records what is drawn.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "graph/chart_canvas.h"
#include "graph/chart_data.h"
#include "graph/graph_settings.h"

namespace planix {

using SeriesValues = std::vector<std::optional<double>>;

// Builds a cell that is present and has both a number and its text. %g keeps six significant
// digits, so 2.5 becomes "2.5" and 1e12 becomes "1e+12", well within the 32 characters.
inline ChartCell NumberCell(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return ChartCell{true, v, text};
}

// X cells: labels when `labels` is given, else the numbers 1..n.
inline ChartData MakeChart(std::vector<std::string> labels, std::vector<SeriesValues> series) {
  ChartData data;
  for (const std::string& label : labels) data.x.push_back(ChartCell{true, std::nullopt, label});
  data.x_columns = 1;
  data.x_rows = static_cast<int>(labels.size());
  for (size_t s = 0; s < series.size(); ++s) {
    // Series are filled by index and not appended, so a caller must not give more of them than
    // ChartData has places for.
    ChartSeries& out = data.series[s];
    out.defined = true;
    for (const std::optional<double>& v : series[s]) {
      out.cells.push_back(v ? NumberCell(*v) : ChartCell{});
    }
  }
  return data;
}

// Empty labels first give the chart as many rows as there are X values; each X cell is then
// replaced by a number cell.
inline ChartData MakeXYChart(std::vector<double> xs, std::vector<SeriesValues> series) {
  std::vector<std::string> labels(xs.size(), "");
  ChartData data = MakeChart(labels, std::move(series));
  for (size_t i = 0; i < xs.size(); ++i) data.x[i] = NumberCell(xs[i]);
  return data;
}

// Each series in its own colour 1..6, nothing else in those colours.
inline GraphSettings ChartSettings(int type) {
  GraphSettings g;
  g.ChooseType(type);
  g.SetDisplayFlags(0);
  // Items 0 to 5 get colours 1 to 6 and items 6 to 9 get 15, so a colour from 1 to 6 in a
  // recording points to one series.
  for (int i = 0; i < 10; ++i) g.SetColours(i, i < 6 ? i + 1 : 15, 0);
  for (int i = 0; i < 7; ++i) g.SetFontSize(i, 1.0);
  for (int s = 0; s < 6; ++s) g.SetPattern(s, 2);
  return g;
}

struct DrawnLine {
  CanvasPoint from, to;
  int colour;
  int style;
};
struct DrawnFill {
  std::vector<CanvasPoint> points;  // two corners for a rectangle
  bool rect;
  int pattern, foreground;
};

class RecordingCanvas : public ChartCanvas {
 public:
  RecordingCanvas(int width = 640, int height = 350) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Colourful() const override { return true; }
  // Clearing leaves the recording alone, so shapes from an earlier drawing on the same canvas
  // remain in the lists.
  void Clear(int) override {}
  void Line(CanvasPoint from, CanvasPoint to, int colour, int style) override {
    lines.push_back({from, to, colour, style});
  }
  void FillPolygon(std::span<const CanvasPoint> points, int pattern, int foreground, int) override {
    // The span only refers to the caller's points, so they are copied for use after the drawing.
    fills.push_back({{points.begin(), points.end()}, false, pattern, foreground});
  }
  void FillRect(CanvasPoint a, CanvasPoint b, int pattern, int foreground, int) override {
    fills.push_back({{a, b}, true, pattern, foreground});
  }
  void Text(std::string_view text, CanvasPoint, int, int, TextDirection, int) override {
    texts.emplace_back(text);
  }

  // Returns copies in drawing order, so the result stays valid when the canvas is a temporary, and
  // tests can index it by segment.
  std::vector<DrawnLine> LinesIn(int colour) const {
    std::vector<DrawnLine> out;
    for (const DrawnLine& l : lines) {
      if (l.colour == colour) out.push_back(l);
    }
    return out;
  }
  std::vector<DrawnFill> RectsIn(int colour) const {
    std::vector<DrawnFill> out;
    for (const DrawnFill& f : fills) {
      if (f.rect && f.foreground == colour) out.push_back(f);
    }
    return out;
  }

  std::vector<DrawnLine> lines;
  std::vector<DrawnFill> fills;
  std::vector<std::string> texts;

 private:
  int width_, height_;
};

}  // namespace planix
