#include "printing/worksheet_layout.h"

#include <string>

#include "printing/print_texts.h"

namespace tavik {

PageGeometry PageGeometry::From(int pageWidth, int pageHeight) {
  PageGeometry geometry;
  geometry.pageWidth = pageWidth;
  geometry.pageHeight = pageHeight;
  geometry.RowHeight = (pageHeight - Margin) / 22;
  geometry.halfWidth = pageWidth / 2;
  return geometry;
}

namespace {

// The widths of the page's font.
struct Digits {
  int DigitWidth = 0;
  int halfDigit = 0;
  int PairWidth = 0;

  // One-digit numerators and denominators stand half a digit to the right.
  int Off(std::int32_t v) const { return v <= 9 ? halfDigit : 0; }
  // A one-digit whole number stands a whole digit to the right.
  int OffWhole(std::int32_t v) const { return v <= 9 ? DigitWidth : 0; }
};

struct RowPlace {
  int X0, X1, X2, X3, X4, X5, X6, X7;
  int NumY, MidY, DenY, BarY;
};

RowPlace PlaceRow(const PageGeometry& g, const Digits& d, ProblemKind kind, int i) {
  const bool reduce = kind == ProblemKind::Reduce;
  RowPlace p{};
  // Ordinary problems stand one per line; Reduce problems two per line, the
  // odd ones at the margin and the even ones at half the page width.
  p.NumY = reduce ? (4 * ((i + 1) / 2) - 1) * g.RowHeight : (2 * i + 1) * g.RowHeight;
  p.X0 = !reduce || i % 2 == 1 ? PageGeometry::Margin : g.halfWidth;
  p.MidY = p.NumY + g.RowHeight / 2;
  p.DenY = p.NumY + g.RowHeight;
  p.BarY = p.DenY - g.RowHeight / 4;
  const int P = d.PairWidth;
  const int D = d.DigitWidth;
  p.X1 = p.X0 + P;
  p.X2 = p.X0 + 3 * P;
  p.X3 = p.X0 + 4 * P + D;
  p.X4 = p.X0 + 4 * P + 3 * D;
  p.X5 = p.X0 + 6 * P + 3 * D;
  p.X6 = p.X0 + 8 * P + 3 * D;
  p.X7 = p.X0 + 9 * P + 4 * D;
  return p;
}

void Bar(PrintCanvas& canvas, int fromX, int toX, int y) {
  canvas.MoveTo(fromX, y);
  canvas.LineTo(toX, y);
}

void Number(PrintCanvas& canvas, int x, int y, std::int32_t value) {
  canvas.TextOut(x, y, std::to_string(value));
}

// One operand: its whole part at xWhole, its fraction at xFraction.
void Operand(PrintCanvas& canvas, const RowPlace& p, const Digits& d, int xWhole, int xFraction,
             std::int32_t whole, std::int32_t den, std::int32_t num, bool zeroShown) {
  if (whole > 0) Number(canvas, xWhole, p.MidY, whole);
  if (zeroShown && whole == 0 && den == 0 && num == 0) canvas.TextOut(xWhole, p.MidY, "0");
  if (den > 0) {
    Bar(canvas, xFraction - 10, xFraction + d.PairWidth + 10, p.BarY);
    Number(canvas, xFraction + d.Off(den), p.DenY, den);
    Number(canvas, xFraction + d.Off(num), p.NumY, num);
  }
}

void Row(PrintCanvas& canvas, const RowPlace& p, const Digits& d, const WorksheetBatch& batch,
         const WorksheetRow& row, PageKind page) {
  const bool reduce = batch.kind == ProblemKind::Reduce;
  const Problem& q = row.problem;
  const Answer& a = row.answer;
  const int P = d.PairWidth;
  const int D = d.DigitWidth;

  Operand(canvas, p, d, p.X0, p.X1, q.Whole1, q.Den1, q.Num1, true);
  canvas.TextOut(p.X2, p.MidY, batch.operatorSign);
  // A Reduce problem has no second operand.
  Operand(canvas, p, d, p.X3, p.X4, q.Whole2, q.Den2, q.Num2, !reduce);
  canvas.TextOut(reduce ? p.X2 : p.X5, p.MidY, print_texts::kEquals);

  if (page != PageKind::Answers) return;
  if (!reduce) {
    if (a.Whole > 0) Number(canvas, p.X6 + d.OffWhole(a.Whole), p.MidY, a.Whole);
    // A zero answer stands where a one-digit whole answer stands.
    if (a.Whole == 0 && a.Den == 0 && a.Num == 0)
      canvas.TextOut(p.X6 + d.OffWhole(0), p.MidY, "0");
    if (a.Den > 0) {
      Bar(canvas, p.X7 - 10, p.X7 + P + 20, p.BarY);
      Number(canvas, p.X7 + d.Off(a.Den), p.DenY, a.Den);
      Number(canvas, p.X7 + d.Off(a.Num), p.NumY, a.Num);
    }
    return;
  }
  // Reduce: the answer takes the second operand's place.
  if (a.Whole > 0) Number(canvas, p.X3 + d.OffWhole(a.Whole), p.MidY, a.Whole);
  if (a.Den > 0) {
    const int x = p.X4 + D;
    Bar(canvas, x - 10, x + P + 10, p.BarY);
    Number(canvas, x + d.Off(a.Den), p.DenY, a.Den);
    Number(canvas, x + d.Off(a.Num), p.NumY, a.Num);
  }
}

}  // namespace

void PrintWorksheetPage(PrintCanvas& canvas, const PageGeometry& g, const WorksheetBatch& batch,
                        PageKind page, int& printed, int limit) {
  canvas.BeginDoc();
  canvas.SetFont(print_texts::kFontName, print_texts::kFontSize);
  Digits d;
  d.DigitWidth = canvas.TextWidth("5");
  d.halfDigit = d.DigitWidth / 2;
  d.PairWidth = canvas.TextWidth("55");

  // The name box, drawn as one path from its bottom-left corner.
  const int M = PageGeometry::Margin;
  const int R = g.RowHeight;
  canvas.MoveTo(M, 2 * R);
  canvas.LineTo(g.pageWidth - M, 2 * R);
  canvas.LineTo(g.pageWidth - M, R);
  canvas.LineTo(M, R);
  canvas.LineTo(M, 2 * R);
  canvas.TextOut(g.pageWidth / 2, R + 20, print_texts::kName);

  for (int i = 1; i <= kRowsPerBatch; ++i) {
    if (printed > limit) continue;
    Row(canvas, PlaceRow(g, d, batch.kind, i), d, batch,
        batch.rows[static_cast<std::size_t>(i - 1)], page);
    ++printed;
  }
  canvas.EndDoc();
}

}  // namespace tavik
