// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "printing/print_canvas.h"

namespace tavik {

// Passes a worksheet's drawing on to a page canvas and, just before each page
// ends, adds the number of its set and the number of sets ("3 / 30") small in
// the top-right corner, above the name box. A class's stack of sheets can be
// sorted again by it: every answer page shows which problem pages it goes
// with. The print button draws without it, so its pages carry no such mark.
class SetMarkCanvas final : public PrintCanvas {
 public:
  static constexpr int kMarkPoints = 10;

  SetMarkCanvas(PrintCanvas& page, int set, int sets);

  // "set / sets".
  static std::string markText(int set, int sets);

  void beginDoc() override { page_.beginDoc(); }
  void endDoc() override;
  int pageWidth() const override { return page_.pageWidth(); }
  int pageHeight() const override { return page_.pageHeight(); }
  void setFont(std::string_view name, int points) override { page_.setFont(name, points); }
  int textWidth(std::string_view text) override { return page_.textWidth(text); }
  void moveTo(int x, int y) override { page_.moveTo(x, y); }
  void lineTo(int x, int y) override { page_.lineTo(x, y); }
  void textOut(int x, int y, std::string_view text) override { page_.textOut(x, y, text); }
  void endRun() override { page_.endRun(); }

 private:
  PrintCanvas& page_;
  std::string mark_;
};

}  // namespace tavik
