// SPDX-License-Identifier: GPL-3.0-or-later
// The set mark and the answer heading on a recording canvas: the pages of a
// class's run are the print button's pages, call for call, with only the
// mark (and on answer pages the heading) added before each page ends, and
// --answers only reorders or leaves out whole answer pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cli/class_worksheets.h"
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
  WorksheetJob job;
  job.options = options;
  job.count = c.count;
  job.sets = c.sets;
  printClassWorksheets(marked, job, markedRandom);

  // Expected: the plain calls, and before each EndDoc the mark in its font,
  // measured, and drawn with its right end on the name box's right edge, in
  // the strip above the name box; on every second page, the answer page,
  // the heading at the name box's left edge.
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
      if (page % 2 == 1) {
        expected.push_back({CanvasOp::SetFont, SetMarkCanvas::kHeadingPoints, 0,
                            std::string(print_texts::kFontName)});
        expected.push_back(testing::textOp(PageGeometry::kMargin, rowHeight / 4, "こたえ"));
      }
      ++page;
    }
    expected.push_back(op);
  }
  EXPECT_EQ(marked.ops, expected);
  // Printed at 600 dpi: both stay in the strip above the name box.
  EXPECT_LT(rowHeight / 4 + SetMarkCanvas::kMarkPoints * 600 / 72, rowHeight)
      << "the mark reaches into the name box";
  EXPECT_LT(rowHeight / 4 + SetMarkCanvas::kHeadingPoints * 600 / 72, rowHeight)
      << "the heading reaches into the name box";
}

INSTANTIATE_TEST_SUITE_P(Runs, SetMarkTest,
                         ::testing::Values(MarkCase{ProblemKind::DiffDenAdd, 10, 1},
                                           MarkCase{ProblemKind::SameDenSub, 15, 3},
                                           MarkCase{ProblemKind::Reduce, 7, 12},
                                           MarkCase{ProblemKind::Divide, 30, 2}));

// --answers at-end and none: the pages of after-each, problem pages of all
// sets first and then the answer pages in the same order, or no answer
// pages; the same problems from the same seed whatever the choice.
struct OrderCase {
  ProblemKind kind;
  int count;
  int sets;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
  *out << "kind " << static_cast<int>(c.kind) << ", " << c.count << " problems, " << c.sets << " sets";
}

class AnswerPlacesTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(AnswerPlacesTest, ReorderOrLeaveOutWholeAnswerPages) {
  const OrderCase c = GetParam();
  const auto pagesFor = [&c](AnswerPages answers) {
    WorksheetJob job;
    job.options = {c.kind, 1, 0};
    job.count = c.count;
    job.sets = c.sets;
    job.answers = answers;
    RecordingCanvas canvas(kWidth, kHeight);
    Random random(2026);
    printClassWorksheets(canvas, job, random);
    return canvas.pagesOf();
  };
  const auto isAnswerPage = [](const std::vector<CanvasOp>& page) {
    return std::any_of(page.begin(), page.end(),
                       [](const CanvasOp& op) { return op.text == "こたえ"; });
  };
  const std::vector<std::vector<CanvasOp>> afterEach = pagesFor(AnswerPages::AfterEach);
  std::vector<std::vector<CanvasOp>> problems;
  std::vector<std::vector<CanvasOp>> answers;
  for (std::size_t i = 0; i < afterEach.size(); ++i) {
    // after-each alternates: problem page, its answer page.
    EXPECT_EQ(isAnswerPage(afterEach[i]), i % 2 == 1) << "page " << i + 1;
    (isAnswerPage(afterEach[i]) ? answers : problems).push_back(afterEach[i]);
  }
  const auto batches = static_cast<std::size_t>((c.count + 9) / 10);
  ASSERT_EQ(problems.size(), batches * static_cast<std::size_t>(c.sets));
  ASSERT_EQ(answers.size(), problems.size());

  std::vector<std::vector<CanvasOp>> atEnd = problems;
  atEnd.insert(atEnd.end(), answers.begin(), answers.end());
  EXPECT_EQ(pagesFor(AnswerPages::AtEnd), atEnd);
  EXPECT_EQ(pagesFor(AnswerPages::None), problems);
}

INSTANTIATE_TEST_SUITE_P(Runs, AnswerPlacesTest,
                         ::testing::Values(OrderCase{ProblemKind::DiffDenAdd, 10, 1},
                                           OrderCase{ProblemKind::Multiply, 25, 3},
                                           OrderCase{ProblemKind::Reduce, 7, 4}));

TEST(SetMarkCanvas, PassesEndRunOn) {
  RecordingCanvas page(kWidth, kHeight);
  SetMarkCanvas canvas(page, 1, 1);
  canvas.endRun();
  ASSERT_EQ(page.ops.size(), 1U);
  EXPECT_EQ(page.ops[0].kind, CanvasOp::EndRun);
}

}  // namespace
}  // namespace tavik
