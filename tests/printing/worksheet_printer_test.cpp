// The print button's flow with scripted boxes and a recording printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fake_window.h"
#include "practice/practice.h"
#include "practice/texts.h"
#include "printing/print_texts.h"
#include "printing/worksheet_layout.h"
#include "printing/worksheet_printer.h"
#include "recording_canvas.h"

namespace tavik {
namespace {

using testing::CanvasOp;
using testing::FakeWindow;
using testing::RecordingCanvas;
using testing::SteppingClock;

constexpr int kWidth = 4960;
constexpr int kHeight = 7016;
constexpr int kHeadOps = 9;  // font, two widths, name box, "なまえ"

class ScriptedDialogs : public PrintDialogs {
 public:
  explicit ScriptedDialogs(std::vector<std::string>& log) : log_(log) {}
  bool CheckBox1Checked() override { return checked; }
  InformationAnswer ShowInformation(std::string_view text) override {
    log_.push_back("Information");
    informationText = text;
    return information;
  }
  WarningAnswer ShowWarning(std::string_view text) override {
    log_.push_back("Warning");
    warningText = text;
    return warning;
  }
  void ShowPrinterSetup() override {
    log_.push_back("PrinterSetup");
    if (onSetup) onSetup();
  }

  bool checked = false;
  InformationAnswer information = InformationAnswer::Closed;
  WarningAnswer warning = WarningAnswer::Yes;
  std::string informationText;
  std::string warningText;
  std::function<void()> onSetup;

 private:
  std::vector<std::string>& log_;
};

// Hands out canvases that draw on one recording canvas kept by the test.
class RecordingBackend : public PrintBackend {
 public:
  RecordingBackend(std::vector<std::string>& log) : log_(log) {}

  std::unique_ptr<PrintCanvas> OpenRun() override {
    log_.push_back("OpenRun");
    if (!openError.empty()) throw PrintError(openError);
    return std::make_unique<Forward>(canvas);
  }

  RecordingCanvas canvas{kWidth, kHeight};
  std::string openError;

 private:
  struct Forward : PrintCanvas {
    explicit Forward(RecordingCanvas& c) : to(c) {}
    void BeginDoc() override { to.BeginDoc(); }
    void EndDoc() override { to.EndDoc(); }
    int PageWidth() const override { return to.PageWidth(); }
    int PageHeight() const override { return to.PageHeight(); }
    void SetFont(std::string_view n, int p) override { to.SetFont(n, p); }
    int TextWidth(std::string_view t) override { return to.TextWidth(t); }
    void MoveTo(int x, int y) override { to.MoveTo(x, y); }
    void LineTo(int x, int y) override { to.LineTo(x, y); }
    void TextOut(int x, int y, std::string_view t) override { to.TextOut(x, y, t); }
    void EndRun() override { to.EndRun(); }
    RecordingCanvas& to;
  };
  std::vector<std::string>& log_;
};

class PrintFlow : public ::testing::Test {
 protected:
  PrintFlow() {
    window.options = {2, 0, 0};  // DiffDenAdd, no whole parts, easy
    practice.Initialise();
    practice.StartPractice();
    log.clear();
    window.shown.clear();
  }

  // The pages that a run from this seed must give, drawn by the layout for
  // batches generated from that one seed with the options of each batch.
  std::vector<CanvasOp> ExpectedOps(std::uint64_t seed, int limit,
                                    const std::vector<ProblemOptions>& batchOptions) {
    Random seeded(seed);
    FractionRecords records;
    RecordingCanvas expected(kWidth, kHeight);
    const PageGeometry geometry = PageGeometry::From(kWidth, kHeight);
    int problems = 1;
    int answers = 1;
    std::size_t b = 0;
    do {
      const ProblemOptions& options = batchOptions[std::min(b++, batchOptions.size() - 1)];
      WorksheetBatch batch;
      for (WorksheetRow& row : batch.rows) {
        GenerateProblem(records, options, true, seeded, clock);
        row = WorksheetRow::From(records.problem, records.answer);
      }
      batch.kind = options.Kind;
      batch.operatorSign = OperatorSignOf(options.Kind);
      PrintWorksheetPage(expected, geometry, batch, PageKind::Problems, problems, limit);
      PrintWorksheetPage(expected, geometry, batch, PageKind::Answers, answers, limit);
    } while (problems <= limit);
    expected.EndRun();
    return expected.ops;
  }

  void ExpectRestarted() {
    EXPECT_FALSE(practice.state().Printing);
    EXPECT_FALSE(printer.busy());
    EXPECT_EQ(practice.state().ProblemNo, 1);
    ASSERT_FALSE(window.shown.empty());
    EXPECT_EQ(window.shown.back().problemNo, 1);
    EXPECT_EQ(window.shown.back().problem, practice.records().problem);
    EXPECT_EQ(window.message, texts::kStandingPrompt);
    EXPECT_EQ(window.colour, MessageColour::Teal);
  }

  std::vector<std::string> log;
  FakeWindow window{log};
  Random random{1};
  SteppingClock clock{40'000'000};
  Practice practice{window, random, clock};
  ScriptedDialogs dialogs{log};
  RecordingBackend backend{log};
  WorksheetPrinter printer{practice, dialogs, backend};
};

int CountEquals(const std::vector<CanvasOp>& page) {
  return static_cast<int>(std::count_if(page.begin(), page.end(),
                                        [](const CanvasOp& op) { return op.text == "＝"; }));
}

struct CountCase {
  int limit;
  std::vector<int> rowsPerPage;
};

class PageCounts : public PrintFlow, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PageCounts, PagesAndRowsFollowTheLimit) {
  const CountCase c = GetParam();
  practice.state().ProblemLimit = c.limit;
  const std::uint64_t seed = static_cast<std::uint64_t>(clock.Peek());

  printer.BitBtn1Click();

  const auto pages = backend.canvas.Pages();
  std::vector<int> rows;
  for (const auto& page : pages) rows.push_back(CountEquals(page));
  EXPECT_EQ(rows, c.rowsPerPage);
  // The same drawing as ten-row batches generated from one seed.
  EXPECT_EQ(backend.canvas.ops, ExpectedOps(seed, c.limit, {{ProblemKind::DiffDenAdd, 0, 0}}));
  EXPECT_TRUE(window.errors.empty());
  ExpectRestarted();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PageCounts,
    ::testing::Values(CountCase{10, {10, 10}}, CountCase{15, {10, 10, 5, 5}},
                      CountCase{100, std::vector<int>(20, 10)}, CountCase{1, {1, 1}},
                      CountCase{11, {10, 10, 1, 1}}, CountCase{0, {0, 0}},
                      CountCase{-7, {0, 0}}));

TEST_F(PrintFlow, EmptyLimitPagesHoldOnlyNameBoxAndTitle) {
  practice.state().ProblemLimit = 0;
  printer.BitBtn1Click();
  const auto pages = backend.canvas.Pages();
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    ASSERT_EQ(page.size(), static_cast<std::size_t>(kHeadOps));
    EXPECT_EQ(page.back().text, "なまえ");
  }
}

TEST_F(PrintFlow, AnswersOnlyOnAnswerPagesAndSameProblemsOnBoth) {
  practice.state().ProblemLimit = 15;
  printer.BitBtn1Click();
  const auto pages = backend.canvas.Pages();
  ASSERT_EQ(pages.size(), 4u);
  // Past the head, the answer columns start at X6 = 1112 (X7 − 10 = 1246 for bars).
  auto problemPart = [](const std::vector<CanvasOp>& page) {
    std::vector<CanvasOp> part;
    for (auto it = page.begin() + kHeadOps; it != page.end(); ++it)
      if (it->x < 1112) part.push_back(*it);
    return part;
  };
  for (std::size_t p = 0; p < pages.size(); p += 2) {
    const auto& problems = pages[p];
    const auto& answers = pages[p + 1];
    EXPECT_EQ(problemPart(problems).size(), problems.size() - kHeadOps)
        << "answer columns on problem page " << p + 1;
    EXPECT_GT(answers.size(), problems.size());
    EXPECT_EQ(problemPart(answers), problemPart(problems)) << "pages " << p + 1 << ", " << p + 2;
  }
}

TEST_F(PrintFlow, SeedsOnceAndKeepsTheProblemsOffTheScreen) {
  practice.state().ProblemLimit = 30;
  const int readingsBefore = clock.readings;
  std::vector<int> problemNoAtPage;
  std::vector<bool> printingAtPage;
  backend.canvas.onBeginDoc = [&](int) {
    problemNoAtPage.push_back(practice.state().ProblemNo);
    printingAtPage.push_back(practice.state().Printing);
  };
  printer.BitBtn1Click();
  // One reading for the print run, one for the fresh practice problem after it.
  EXPECT_EQ(clock.readings - readingsBefore, 2);
  // Ten generations per batch raise the problem number; none is shown.
  EXPECT_EQ(problemNoAtPage, (std::vector<int>{11, 11, 21, 21, 31, 31}));
  EXPECT_EQ(printingAtPage, std::vector<bool>(6, true));
  ASSERT_EQ(window.shown.size(), 1u) << "only the fresh practice problem is shown";
  ExpectRestarted();
}

TEST_F(PrintFlow, StepsComeInOrder) {
  practice.state().ProblemLimit = 10;
  window.SetMessageColour(MessageColour::Red);  // a practice run has just ended
  log.clear();
  bool redAtSetup = false;
  dialogs.onSetup = [&] { redAtSetup = window.colour == MessageColour::Red; };
  printer.BitBtn1Click();
  const std::vector<std::string> expected = {
      "Information",
      "Warning",
      "SetMessage 印刷中です",
      "PrinterSetup",
      "OpenRun",
      "ShowProblem 1",
      "Colour teal",
      "SetMessage " + std::string(texts::kStandingPrompt),
  };
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(redAtSetup) << "the message colour is left as it was";
  EXPECT_EQ(dialogs.informationText, print_texts::kInformationText);
  EXPECT_EQ(dialogs.warningText, print_texts::kWarningText);
}

struct AnswerCase {
  bool checked;
  InformationAnswer information;
  WarningAnswer warning;
  std::vector<std::string> boxes;  // the boxes shown
  bool prints;
};

class Questions : public PrintFlow, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Questions, OnlyYesPrintsAndEveryAnswerRestartsThePractice) {
  const AnswerCase c = GetParam();
  dialogs.checked = c.checked;
  dialogs.information = c.information;
  dialogs.warning = c.warning;
  // A practice run under way: problem 4 on screen.
  practice.NextProblem();
  practice.NextProblem();
  practice.NextProblem();
  window.shown.clear();
  log.clear();

  printer.BitBtn1Click();

  std::vector<std::string> boxes;
  for (const std::string& entry : log)
    if (entry == "Information" || entry == "Warning") boxes.push_back(entry);
  EXPECT_EQ(boxes, c.boxes);
  const bool setUp = std::find(log.begin(), log.end(), "PrinterSetup") != log.end();
  EXPECT_EQ(setUp, c.prints);
  EXPECT_EQ(backend.canvas.Pages().size(), c.prints ? 20u : 0u);
  // The run that was going on is abandoned; a fresh first problem is shown.
  ASSERT_EQ(window.shown.size(), 1u);
  ExpectRestarted();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Questions,
    ::testing::Values(
        // OK (also Enter and Escape) on the information box skips to the end.
        AnswerCase{false, InformationAnswer::Ok, WarningAnswer::Yes, {"Information"}, false},
        // Its close box goes on to the warning.
        AnswerCase{false, InformationAnswer::Closed, WarningAnswer::Yes,
                   {"Information", "Warning"}, true},
        AnswerCase{false, InformationAnswer::Closed, WarningAnswer::No,
                   {"Information", "Warning"}, false},
        // With the count chosen there is no information box.
        AnswerCase{true, InformationAnswer::Ok, WarningAnswer::Yes, {"Warning"}, true},
        AnswerCase{true, InformationAnswer::Ok, WarningAnswer::No, {"Warning"}, false}));

TEST_F(PrintFlow, CountIsReadOnceForTheRun) {
  practice.state().ProblemLimit = 15;
  backend.canvas.onEndDoc = [&](int) { practice.state().ProblemLimit = 100; };
  printer.BitBtn1Click();
  EXPECT_EQ(backend.canvas.Pages().size(), 4u);
}

TEST_F(PrintFlow, EachBatchKeepsItsOwnKindAndSign) {
  practice.state().ProblemLimit = 20;
  const std::uint64_t seed = static_cast<std::uint64_t>(clock.Peek());
  // The kind is changed in the radio group while the first batch prints.
  backend.canvas.onEndDoc = [&](int page) {
    if (page == 0) window.options = {6, 1, 1};
  };
  printer.BitBtn1Click();
  EXPECT_EQ(backend.canvas.ops,
            ExpectedOps(seed, 20, {{ProblemKind::DiffDenAdd, 0, 0}, {ProblemKind::Reduce, 1, 1}}));
  const auto pages = backend.canvas.Pages();
  ASSERT_EQ(pages.size(), 4u);
  auto hasText = [](const std::vector<CanvasOp>& page, const std::string& text) {
    return std::any_of(page.begin(), page.end(),
                       [&](const CanvasOp& op) { return op.text == text; });
  };
  EXPECT_TRUE(hasText(pages[1], "＋"));
  EXPECT_FALSE(hasText(pages[2], "＋"));
  // Reduce: "＝" right after the first fraction, at X2 = 488 or 2768.
  for (const CanvasOp& op : pages[3]) {
    if (op.text == "＝") {
      EXPECT_TRUE(op.x == 488 || op.x == 2768) << op;
    }
  }
}

TEST_F(PrintFlow, NoPrinterIsReportedAndThePracticeRestarts) {
  backend.openError = std::string(print_texts::kNoPrinter);
  printer.BitBtn1Click();
  EXPECT_EQ(window.errors, std::vector<std::string>{std::string(print_texts::kNoPrinter)});
  EXPECT_TRUE(backend.canvas.ops.empty());
  ExpectRestarted();
}

TEST_F(PrintFlow, FailedJobIsReportedOnceAndThePracticeRestarts) {
  practice.state().ProblemLimit = 30;
  backend.canvas.onBeginDoc = [](int page) {
    if (page == 2) throw PrintError("job refused");
  };
  printer.BitBtn1Click();
  EXPECT_EQ(window.errors, std::vector<std::string>{"job refused"});
  EXPECT_EQ(backend.canvas.Pages().size(), 2u);
  EXPECT_EQ(backend.canvas.ops.back().kind, CanvasOp::EndRun) << "what was drawn is handed over";
  ExpectRestarted();
  // The next click prints again.
  backend.canvas.onBeginDoc = nullptr;
  printer.BitBtn1Click();
  EXPECT_EQ(backend.canvas.Pages().size(), 2u + 6u);
}

TEST_F(PrintFlow, ClickWhilePrintingStartsNothing) {
  practice.state().ProblemLimit = 10;
  dialogs.checked = true;
  backend.canvas.onBeginDoc = [&](int page) {
    if (page == 0) printer.BitBtn1Click();
  };
  printer.BitBtn1Click();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Warning"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "OpenRun"), 1);
  EXPECT_EQ(backend.canvas.Pages().size(), 2u);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& e) { return e.starts_with("ShowProblem"); }),
            1);
  ExpectRestarted();
}

}  // namespace
}  // namespace tavik
