// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/set_mark_canvas.h"

#include <utility>

#include "printing/print_texts.h"
#include "printing/worksheet_layout.h"

namespace tavik {

SetMarkCanvas::SetMarkCanvas(PrintCanvas& page, int set, int sets, std::string heading)
    : page_(page), mark_(markText(set, sets)), heading_(std::move(heading)) {}

std::string SetMarkCanvas::markText(int set, int sets) {
  return std::to_string(set) + " / " + std::to_string(sets);
}

void SetMarkCanvas::endDoc() {
  // Both in the strip above the name box, a quarter of a row from the top:
  // the mark right-aligned with the name box's right edge, the heading at
  // its left edge.
  const PageGeometry geometry = PageGeometry::from(page_.pageWidth(), page_.pageHeight());
  const int top = geometry.rowHeight / 4;
  page_.setFont(print_texts::kFontName, kMarkPoints);
  const int width = page_.textWidth(mark_);
  page_.textOut(geometry.pageWidth - PageGeometry::kMargin - width, top, mark_);
  if (!heading_.empty()) {
    page_.setFont(print_texts::kFontName, kHeadingPoints);
    page_.textOut(PageGeometry::kMargin, top, heading_);
  }
  page_.endDoc();
}

}  // namespace tavik
