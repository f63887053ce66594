// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/set_mark_canvas.h"

#include "printing/print_texts.h"
#include "printing/worksheet_layout.h"

namespace tavik {

SetMarkCanvas::SetMarkCanvas(PrintCanvas& page, int set, int sets)
    : page_(page), mark_(markText(set, sets)) {}

std::string SetMarkCanvas::markText(int set, int sets) {
  return std::to_string(set) + " / " + std::to_string(sets);
}

void SetMarkCanvas::endDoc() {
  // Right-aligned with the name box's right edge, in the strip above it.
  const PageGeometry geometry = PageGeometry::from(page_.pageWidth(), page_.pageHeight());
  page_.setFont(print_texts::kFontName, kMarkPoints);
  const int width = page_.textWidth(mark_);
  page_.textOut(geometry.pageWidth - PageGeometry::kMargin - width, geometry.rowHeight / 4, mark_);
  page_.endDoc();
}

}  // namespace tavik
