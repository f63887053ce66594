// SPDX-License-Identifier: GPL-3.0-or-later
// The set mark on a recording canvas: the pages of a marked run are the
// print button's pages, call for call, with only the mark added before each
// page ends.
#include <gtest/gtest.h>

#include <vector>

#include "cli/set_mark_canvas.h"
#include "printing/print_texts.h"
#include "printing/worksheet_layout.h"
#include "printing/worksheet_printer.h"
#include "recording_canvas.h"

namespace tavik {
namespace {

using testing::CanvasOp;
using testing::RecordingCanvas;

constexpr int kWidth = 4725;
constexpr int kHeight = 6778;

struct MarkCase {
  ProblemKind kind;
  int count;
  int sets;
};

class SetMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(SetMarkTest, AddsOnlyTheMarkOfItsSetToEveryPage) {
  const MarkCase c = GetParam();
  const ProblemOptions options{c.kind, 1, 1};
  const auto chosen = [&] { return options; };

  RecordingCanvas plain(kWidth, kHeight);
  Random plainRandom(99);
  std::vector<int> setOfPage;  // per page of the plain run
  for (int set = 1; set <= c.sets; ++set) {
    const auto before = plain.pagesOf().size();
    printWorksheetRun(plain, chosen, c.count, plainRandom);
    setOfPage.insert(setOfPage.end(), plain.pagesOf().size() - before, set);
  }
  const int pagesPerSet = 2 * ((c.count + 9) / 10);
  ASSERT_EQ(setOfPage.size(), static_cast<std::size_t>(c.sets * pagesPerSet));

  RecordingCanvas marked(kWidth, kHeight);
  Random markedRandom(99);
  for (int set = 1; set <= c.sets; ++set) {
    SetMarkCanvas canvas(marked, set, c.sets);
    printWorksheetRun(canvas, chosen, c.count, markedRandom);
  }

  // Expected: the plain calls, and before each EndDoc the mark in the small
  // font, measured, and drawn with its right end on the name box's right
  // edge, in the strip above the name box.
  const int rowHeight = (kHeight - 200) / 22;
  std::vector<CanvasOp> expected;
  std::size_t page = 0;
  for (const CanvasOp& op : plain.ops) {
    if (op.kind == CanvasOp::EndDoc) {
      const std::string mark =
          std::to_string(setOfPage[page]) + " / " + std::to_string(c.sets);
      const int width = static_cast<int>(mark.size()) * RecordingCanvas::kCharWidth;
      expected.push_back({CanvasOp::SetFont, SetMarkCanvas::kMarkPoints, 0,
                          std::string(print_texts::kFontName)});
      expected.push_back({CanvasOp::TextWidth, 0, 0, mark});
      expected.push_back(testing::textOp(kWidth - PageGeometry::kMargin - width, rowHeight / 4, mark));
      ++page;
    }
    expected.push_back(op);
  }
  EXPECT_EQ(marked.ops, expected);
  EXPECT_LT(rowHeight / 4 + SetMarkCanvas::kMarkPoints * 600 / 72, rowHeight)
      << "the mark reaches into the name box";
}

INSTANTIATE_TEST_SUITE_P(Runs, SetMarkTest,
                         ::testing::Values(MarkCase{ProblemKind::DiffDenAdd, 10, 1},
                                           MarkCase{ProblemKind::SameDenSub, 15, 3},
                                           MarkCase{ProblemKind::Reduce, 7, 12},
                                           MarkCase{ProblemKind::Divide, 30, 2}));

TEST(SetMarkCanvas, PassesEndRunOn) {
  RecordingCanvas page(kWidth, kHeight);
  SetMarkCanvas canvas(page, 1, 1);
  canvas.endRun();
  ASSERT_EQ(page.ops.size(), 1U);
  EXPECT_EQ(page.ops[0].kind, CanvasOp::EndRun);
}

}  // namespace
}  // namespace tavik
