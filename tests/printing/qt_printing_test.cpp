// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of printing: the font, the message boxes, the print-to-file
// run through QPrinter into one PDF, checked with poppler's pdfinfo and
// pdftotext. Runs under QT_QPA_PLATFORM=offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "fake_window.h"
#include "modal_script.h"
#include "practice/practice.h"
#include "printing/print_texts.h"
#include "printing/qt_print_canvas.h"
#include "printing/qt_print_dialogs.h"
#include "printing/qt_worksheet_printer.h"
#include "printing/worksheet_layout.h"

namespace tavik {
namespace {

using testing::clickButton;
using testing::closeBox;
using testing::FakeWindow;
using testing::ModalScript;
using testing::pdfPages;
using testing::pressEnter;
using testing::pressEscape;
using testing::q;
using testing::rejectDialog;
using testing::runOnce;
using testing::SteppingClock;

// Gives -f and -l the same page, counted from 1, so pdftotext writes just that page, and the
// closing "-" sends it to standard output, where runOnce picks it up. If the tool fails, runOnce
// records a test failure and the text comes back empty.
QString pageText(const QString& file, int page) {
  return runOnce(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                           QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), file, QStringLiteral("-")});
}

// Collects each run of digits in the text and sorts the values, keeping duplicates. Sorting makes
// the result independent of the order in which pdftotext lists the parts of a fraction: "3 1/2 +
// 12" gives 1, 2, 3, 12. Signs and fraction bars are dropped, so this compares which numbers a
// page holds, not where they stand.
std::vector<int> numbers(const QString& text) {
  std::vector<int> numbers;
  auto it = QRegularExpression(QStringLiteral("\\d+")).globalMatch(text);
  while (it.hasNext()) numbers.push_back(it.next().captured().toInt());
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// --- the font --------------------------------------------------------------

TEST(PrintFont, GothicNameResolvesToTheJapaneseGothic) {
  installFontSubstitutes();
  QFont font(q(print_texts::kFontName));
  font.setPointSize(20);
  // QFontInfo reports the family that was really matched, while QFont::family() would only repeat
  // the name asked for.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
}

TEST(PrintFont, PrinterPageUsesItAtTwentyPoints) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  setUpWorksheetPrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("font.pdf")));
  QtPrintCanvas canvas(printer);
  canvas.beginDoc();
  canvas.setFont(print_texts::kFontName, print_texts::kFontSize);
  EXPECT_EQ(canvas.painter().fontInfo().family(), QStringLiteral("IPAGothic"));
  // 20 points at 600 dpi is 167 units; a half-width digit is half of that.
  const int digit = canvas.textWidth("5");
  // 20 / 72 * 600 is 166.7 units, half of which is 83.3; the tolerance takes 81 to 85.
  EXPECT_NEAR(digit, 83, 2);
  // Two digits must advance twice as far as one, give or take a unit of rounding, as in a
  // fixed-width font.
  EXPECT_NEAR(canvas.textWidth("55"), 2 * digit, 1);
  canvas.endDoc();
  // endDoc closes the page and endRun the whole run; the file is read only after both.
  canvas.endRun();
  EXPECT_EQ(pdfPages(printer.outputFileName()), 1);
}

// --- the printer ------------------------------------------------------------

TEST(QtPrintCanvas, PrintToFilePutsEveryPageIntoOneFileInOrder) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  setUpWorksheetPrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("pages.pdf")));
  {
    // The inner scope destroys the canvas before the file is read back.
    QtPrintCanvas canvas(printer);
    // Three beginDoc/endDoc pairs on one canvas, with a single endRun after the last, must come
    // out as three pages of one file. The font is set again within each pair.
    for (int page = 1; page <= 3; ++page) {
      canvas.beginDoc();
      canvas.setFont(print_texts::kFontName, print_texts::kFontSize);
      canvas.textOut(200, 200, "page " + std::to_string(page));
      canvas.endDoc();
    }
    canvas.endRun();
  }
  ASSERT_EQ(pdfPages(printer.outputFileName()), 3);
  // Each page is read by itself and must hold its own number, so a wrong order fails as well as a
  // lost page.
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(pageText(printer.outputFileName(), page).contains(QStringLiteral("page %1").arg(page)));
}

TEST(QtPrintCanvas, NothingToPrintOnIsReportedPlainly) {
  QTemporaryDir dir;
  // No printer and no file; a folder where the file name should be.
  for (const QString& file : {QString(), dir.path() + QLatin1Char('/'), dir.path()}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The empty name is not passed on, because QPrinter goes back to its native format when given
    // one, which would undo the PDF format set above.
    if (!file.isEmpty()) printer.setOutputFileName(file);
    try {
      // The constructor itself has to throw here, before any page is begun.
      QtPrintCanvas canvas(printer);
      ADD_FAILURE() << "no error for \"" << file.toStdString() << '"';
    } catch (const PrintError& error) {
      EXPECT_EQ(error.what(), std::string(print_texts::kNoPrinter));
    }
  }
}

TEST(QtPrintCanvas, FileThatCannotBeWrittenFailsToBegin) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
  // Unlike the cases above, a proper file name in a folder that does not exist gets past the
  // constructor; the failure shows only when beginDoc tries to start the document.
  QtPrintCanvas canvas(printer);
  EXPECT_THROW(canvas.beginDoc(), PrintError);
}

// --- the boxes --------------------------------------------------------------

struct InformationCase {
  const char* name;
  std::function<void(QWidget*)> act;
  InformationAnswer expected;
};

// Escape counts as OK, and only closing the window gives Closed. Closed is what lets the print
// button carry on, as FifteenProblemsGiveFourPagesInOneFile relies on.
TEST(InformationBox, OkEnterAndEscapeSkipTheCloseBoxGoesOn) {
  const std::vector<InformationCase> cases = {
      {"OK", clickButton(print_texts::kInformationOk), InformationAnswer::Ok},
      {"Enter", pressEnter, InformationAnswer::Ok},
      {"Escape", pressEscape, InformationAnswer::Ok},
      {"close box", closeBox, InformationAnswer::Closed},
  };
  QWidget parent;
  QPrinter printer;
  QtPrintDialogs dialogs(&parent, printer);
  for (const InformationCase& c : cases) {
    // The script must exist before the box is shown: showInformation does not return until the box
    // is answered, and the script's timer fires inside that wait. A fresh script for each case
    // starts with its own single action and a count of zero.
    ModalScript script({c.act});
    EXPECT_EQ(dialogs.showInformation(print_texts::kInformationText), c.expected) << c.name;
    // Shows that the answer came from a box the script really handled, not from a call that
    // returned without showing one.
    EXPECT_EQ(script.answered, 1) << c.name;
  }
}

TEST(InformationBox, TitleIconTextAndButton) {
  QMessageBox box;
  setUpInformationBox(box, print_texts::kInformationText);
  EXPECT_EQ(box.windowTitle(), q(print_texts::kInformationTitle));
  EXPECT_EQ(box.icon(), QMessageBox::Information);
  EXPECT_EQ(box.text(), q(print_texts::kInformationLine1) + "\n\n" + q(print_texts::kInformationLine2));
  ASSERT_EQ(box.buttons().size(), 1);
  EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("OK"));
  EXPECT_EQ(box.defaultButton(), box.buttons().front());
  // The one button is both default and escape button, which is why Enter and Escape give the same
  // answer in the test before.
  EXPECT_EQ(box.escapeButton(), box.buttons().front());
}

struct WarningCase {
  const char* name;
  std::function<void(QWidget*)> act;
  WarningAnswer expected;
};

// Here closing the window is the same as Escape and means No, while in the information box the two
// differ.
TEST(WarningBox, OnlyYesGoesOn) {
  const std::vector<WarningCase> cases = {
      {"はい", clickButton(print_texts::kWarningYes), WarningAnswer::Yes},
      {"Enter", pressEnter, WarningAnswer::Yes},
      {"いいえ", clickButton(print_texts::kWarningNo), WarningAnswer::No},
      {"Escape", pressEscape, WarningAnswer::No},
      {"close box", closeBox, WarningAnswer::No},
  };
  QWidget parent;
  QPrinter printer;
  QtPrintDialogs dialogs(&parent, printer);
  for (const WarningCase& c : cases) {
    ModalScript script({c.act});
    EXPECT_EQ(dialogs.showWarning(print_texts::kWarningText), c.expected) << c.name;
    EXPECT_EQ(script.answered, 1) << c.name;
  }
}

TEST(WarningBox, TitleIconTextAndButtons) {
  QMessageBox box;
  setUpWarningBox(box, print_texts::kWarningText);
  EXPECT_EQ(box.windowTitle(), q(print_texts::kWarningTitle));
  EXPECT_EQ(box.icon(), QMessageBox::Warning);
  EXPECT_EQ(box.text(), q(print_texts::kWarningLine1) + "\n\n" + q(print_texts::kWarningLine2));
  QStringList labels;
  for (QAbstractButton* button : box.buttons()) labels << button->text();
  // Both lists are sorted so that the order in which the box returns its buttons does not matter.
  labels.sort();
  QStringList expected{q(print_texts::kWarningYes), q(print_texts::kWarningNo)};
  expected.sort();
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(box.defaultButton()->text(), q(print_texts::kWarningYes));
  EXPECT_EQ(box.escapeButton()->text(), q(print_texts::kWarningNo));
  // The captions byte for byte, with their access keys Y and N.
  EXPECT_EQ(box.defaultButton()->text(), QString::fromUtf8("はい(&Y)"));
  EXPECT_EQ(box.escapeButton()->text(), QString::fromUtf8("いいえ(&N)"));
}

// --- the printer set-up dialog --------------------------------------------

// Points the home folder somewhere else for the life of the object.
class HomeIn {
 public:
  // The old value is saved in the initialiser, before the body overwrites it. Declare the object
  // after the temporary folder it points to: locals are destroyed in reverse order, so HOME is put
  // back before the folder is removed.
  explicit HomeIn(const QString& path) : old_(qgetenv("HOME")) { qputenv("HOME", path.toLocal8Bit()); }
  ~HomeIn() { qputenv("HOME", old_); }

 private:
  QByteArray old_;
};

TEST(PrinterSetup, WithoutPrinterPrintToFileStartsFromAFileName) {
  QTemporaryDir home;
  HomeIn inHome(home.path());
  QWidget parent;
  QPrinter printer(QPrinter::HighResolution);
  setUpWorksheetPrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);  // as Qt leaves it with no printer
  QtPrintDialogs dialogs(&parent, printer);

  bool printDialog = false;
  // The action runs while showPrinterSetup is waiting, so capturing the local flag by reference is
  // valid. It notes the dialog's type before Enter closes it.
  ModalScript accept({[&](QWidget* w) {
    printDialog = qobject_cast<QPrintDialog*>(w) != nullptr;
    pressEnter(w);
  }});
  dialogs.showPrinterSetup();
  EXPECT_EQ(accept.answered, 1);
  EXPECT_TRUE(printDialog) << "Qt's print dialog came up";
  EXPECT_EQ(printer.outputFileName(), home.filePath(QStringLiteral("tavik.pdf")));
  QtPrintBackend backend(printer);
  // Opening a run succeeds only because the dialog left a file name behind; the next test cancels
  // the dialog and gets a PrintError from the same call.
  EXPECT_NO_THROW(backend.openRun());
}

TEST(PrinterSetup, CancelledWithoutPrinterLeavesNothingToPrintOn) {
  QTemporaryDir home;
  HomeIn inHome(home.path());
  QWidget parent;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QtPrintDialogs dialogs(&parent, printer);
  ModalScript cancel({pressEscape});
  dialogs.showPrinterSetup();
  EXPECT_EQ(cancel.answered, 1);
  // A cancelled dialog must not leave its suggested file name in the printer, or the run would go
  // to a file nobody agreed to.
  EXPECT_TRUE(printer.outputFileName().isEmpty());
  QtPrintBackend backend(printer);
  EXPECT_THROW(backend.openRun(), PrintError);
}

TEST(PrinterSetup, CancelledKeepsTheChosenFile) {
  QTemporaryDir dir;
  QWidget parent;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(dir.filePath(QStringLiteral("chosen.pdf")));
  QtPrintDialogs dialogs(&parent, printer);
  ModalScript cancel({rejectDialog});
  dialogs.showPrinterSetup();
  EXPECT_EQ(printer.outputFileName(), dir.filePath(QStringLiteral("chosen.pdf")));
}

// --- the print button end to end into a PDF file ---------------------------

// What a page must show of a row: its numbers, "0" for empty operands.
void rowNumbers(const WorksheetRow& r, ProblemKind kind, bool answers, std::vector<int>& out) {
  // Adds the numbers one operand shows. Whole 2 with 1/3 gives 2, 3, 1; a plain 5 gives 5; an
  // operand with all three parts zero gives 0 if zeroShown is set and nothing otherwise. The order
  // does not matter, since the caller sorts the page.
  auto operand = [&](int whole, int den, int num, bool zeroShown) {
    if (whole > 0) out.push_back(whole);
    if (zeroShown && whole == 0 && den == 0 && num == 0) out.push_back(0);
    if (den > 0) {
      out.push_back(den);
      out.push_back(num);
    }
  };
  // A Reduce row has no second operand to show, so an empty one there adds no 0, and neither does
  // an empty answer.
  const bool reduce = kind == ProblemKind::Reduce;
  const Problem& q = r.problem;
  const Answer& a = r.answer;
  operand(q.whole1, q.den1, q.num1, true);
  operand(q.whole2, q.den2, q.num2, !reduce);
  if (answers) operand(a.whole, a.den, a.num, !reduce);
}

class PrintButtonToPdf : public ::testing::Test {
 protected:
  PrintButtonToPdf() {
    // The check box is both a member and a child of parent. It is declared after parent and so
    // destroyed first, which takes it off the parent's child list; the other way round, parent
    // would delete a member object.
    checkBox.setParent(&parent);
    practice.initialise();
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(dir.filePath(QStringLiteral("worksheets.pdf")));
  }

  // The numbers of every page of a run of `limit` problems seeded with `seed`.
  std::vector<std::vector<int>> expectedPages(std::uint64_t seed, int limit) {
    Random seeded(seed);
    const ProblemOptions options = optionsFrom(window.options);
    std::vector<std::vector<int>> pages;
    int printed = 0;
    // Builds a problem page and then an answer page for each batch. A limit of 15 takes two rounds
    // and gives four pages, the last two holding only the rows left over. Even a limit of 0 would
    // give one pair of pages.
    do {
      std::vector<WorksheetRow> rows;
      // A full batch is generated even when the limit cuts the page short.
      for (int i = 0; i < kRowsPerBatch; ++i) {
        const GeneratedProblem generated = generateProblem(options, seeded);
        rows.push_back({generated.problem, generated.answer});
      }
      for (const bool answers : {false, true}) {
        std::vector<int> page;
        for (int i = 0; i < kRowsPerBatch && printed + i < limit; ++i)
          rowNumbers(rows[static_cast<std::size_t>(i)], options.kind, answers, page);
        std::sort(page.begin(), page.end());
        pages.push_back(page);
      }
      printed += kRowsPerBatch;
    } while (printed < limit);
    return pages;
  }

  void expectPdfHolds(std::uint64_t seed, int limit) {
    const QString file = printer.printer().outputFileName();
    const auto expected = expectedPages(seed, limit);
    // The page count is asserted first, so the loop never asks pdftotext for a page that is not
    // there.
    ASSERT_EQ(pdfPages(file), static_cast<int>(expected.size()));
    for (std::size_t p = 0; p < expected.size(); ++p) {
      const QString text = pageText(file, static_cast<int>(p + 1));
      EXPECT_TRUE(text.contains(q(print_texts::kName))) << "page " << p + 1;
      // The lists must match exactly, so an answer that strays onto the problem page fails just as
      // a missing number does.
      EXPECT_EQ(numbers(text), expected[p]) << "page " << p + 1;
    }
  }

  // Members are initialised in this order, and practice and printer are built from window, random,
  // clock and parent, so those must stay above them.
  QTemporaryDir dir;
  QWidget parent;
  QCheckBox checkBox;
  std::vector<std::string> log;
  FakeWindow window{log};
  Random random;
  SteppingClock clock{12'345'678};
  Practice practice{window, random, clock};
  QtWorksheetPrinter printer{window, &parent, clock};

  // A click of the print button as the window handles it.
  void clickPrint() {
    // The check box state goes in as the flag for a chosen count; unchecked, the information box
    // comes first. Practice restarts only if print returns true.
    if (printer.print({practice.state().problemLimit, checkBox.isChecked()})) practice.start();
  }
};

TEST_F(PrintButtonToPdf, FifteenProblemsGiveFourPagesInOneFile) {
  window.options = {3, 1, 0};  // DiffDenSub with whole parts
  practice.state().problemLimit = 15;
  // Read before the click, because the expected pages are generated from this value and must match
  // the seed the run takes from the clock.
  const auto seed = static_cast<std::uint64_t>(clock.peek());
  // Count not chosen: the information box comes first; its close box goes on.
  // The print dialog is cancelled: printing follows all the same.
  ModalScript script({closeBox, pressEnter, rejectDialog});
  clickPrint();
  EXPECT_EQ(script.unexpected, 0);
  EXPECT_EQ(script.titles.size(), 3u);
  // The size check above does not stop the test, so this guard keeps the indexing in range.
  if (script.titles.size() == 3u) {
    EXPECT_EQ(script.titles[0], q(print_texts::kInformationTitle));
    EXPECT_EQ(script.titles[1], q(print_texts::kWarningTitle));
  }
  EXPECT_TRUE(window.errors.empty());
  expectPdfHolds(seed, 15);
  EXPECT_EQ(practice.state().problemNo, 1);
}

TEST_F(PrintButtonToPdf, ChosenCountSkipsTheInformationBoxAndReducePrints) {
  checkBox.setChecked(true);
  window.options = {6, 1, 1};  // Reduce, whole parts, hard
  practice.state().problemLimit = 10;
  const auto seed = static_cast<std::uint64_t>(clock.peek());
  ModalScript script({clickButton(print_texts::kWarningYes), rejectDialog});
  clickPrint();
  EXPECT_EQ(script.unexpected, 0);
  ASSERT_FALSE(script.titles.empty());
  EXPECT_EQ(script.titles[0], q(print_texts::kWarningTitle));
  expectPdfHolds(seed, 10);
}

TEST_F(PrintButtonToPdf, UnwritableFileShowsTheErrorBoxAndRestarts) {
  checkBox.setChecked(true);
  // The folder is missing but the name is well formed, so the run fails at beginning the document,
  // not at finding something to print on.
  printer.printer().setOutputFileName(dir.filePath(QStringLiteral("no/such/dir.pdf")));
  ModalScript script({pressEnter, rejectDialog});
  clickPrint();
  ASSERT_EQ(window.errors.size(), 1u);
  EXPECT_TRUE(window.errors[0].starts_with(print_texts::kCannotBegin)) << window.errors[0];
  ASSERT_FALSE(window.shown.empty());
  // A failed run still restarts the practice at its first problem.
  EXPECT_EQ(window.shown.back().problemNo, 1);
}

TEST_F(PrintButtonToPdf, WithoutPrinterTheDialogsFileIsPrinted) {
  QTemporaryDir home;
  HomeIn inHome(home.path());
  checkBox.setChecked(true);
  printer.printer().setOutputFileName(QString());
  // Set after the file name, because clearing the name switches QPrinter back to its native
  // format.
  printer.printer().setOutputFormat(QPrinter::PdfFormat);
  practice.state().problemLimit = 10;
  const auto seed = static_cast<std::uint64_t>(clock.peek());
  ModalScript script({pressEnter, pressEnter});  // はい(&Y), then Print in the dialog
  clickPrint();
  EXPECT_EQ(script.unexpected, 0);
  EXPECT_TRUE(window.errors.empty());
  EXPECT_EQ(printer.printer().outputFileName(), home.filePath(QStringLiteral("tavik.pdf")));
  expectPdfHolds(seed, 10);
}

TEST_F(PrintButtonToPdf, WithoutPrinterAndDialogCancelledTheErrorBoxSaysSo) {
  QTemporaryDir home;
  HomeIn inHome(home.path());
  checkBox.setChecked(true);
  printer.printer().setOutputFileName(QString());
  printer.printer().setOutputFormat(QPrinter::PdfFormat);
  ModalScript script({pressEnter, pressEscape});
  clickPrint();
  EXPECT_EQ(window.errors, std::vector<std::string>{std::string(print_texts::kNoPrinter)});
  // The cancelled dialog must not leave even an empty file in the home folder.
  EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
  ASSERT_FALSE(window.shown.empty());
  EXPECT_EQ(window.shown.back().problemNo, 1);
}

}  // namespace
}  // namespace tavik

int main(int argc, char** argv) {
  // Has to come before QApplication, which chooses its platform plugin when constructed. A value
  // already set in the environment is kept, so the tests can also run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created before the tests run, because the widgets they and their fixtures build need an
  // application object.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
