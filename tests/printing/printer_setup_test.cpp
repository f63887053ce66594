// SPDX-License-Identifier: GPL-3.0-or-later
// The printer set-up dialog's answer against the printer or file it leaves
// selected, through the whole print button: Qt's print dialog, the QPrinter,
// real files and a real spooler queue. Run by printer_setup_test.sh, which
// starts a private cupsd (cups_server.sh) with a cups-pdf queue and names it in
// TAVIK_TEST_QUEUE.
//
// A cancelled dialog over a file that exists already must leave the file as
// it was; every other row prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <string>
#include <vector>

#include "fake_window.h"
#include "modal_script.h"
#include "practice/practice.h"
#include "printing/print_texts.h"
#include "printing/qt_worksheet_printer.h"

namespace tavik {
namespace {

using testing::clickStandardButton;
using testing::FakeWindow;
using testing::ModalScript;
using testing::pdfPages;
using testing::pressEnter;
using testing::pressEscape;
using testing::runOnce;
using testing::SteppingClock;

constexpr int kLimit = 10;  // one problem page and one answer page
const QByteArray kEarlierRun = "an earlier run's worksheets, not to be lost\n";

QString queue() { return qEnvironmentVariable("TAVIK_TEST_QUEUE"); }

// Jobs the queue has seen, completed ones included.
int jobsOnQueue() {
  const QString listed =
      runOnce(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                          QStringLiteral("-o"), queue()});
  return static_cast<int>(listed.count(QLatin1Char('\n')));
}

QByteArray fileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Target { Printer, NewFile, ExistingFile };

struct SetupCase {
  const char* name;
  Target target;
  // How the print dialog is left, after "はい(&Y)" in the warning box.
  std::vector<ModalScript::Action> dialog;
  bool accepted;
  bool pagesGoOut;
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class PrinterSetup : public ::testing::TestWithParam<SetupCase> {
 protected:
  PrinterSetup() {
    // The spooler's files carry the document name; the script clears away its own.
    if (qEnvironmentVariableIsSet("TAVIK_TEST_DOC_NAME"))
      printer.printer().setDocName(qEnvironmentVariable("TAVIK_TEST_DOC_NAME"));
    practice.initialise();
    practice.state().problemLimit = kLimit;
  }

  // A click of the print button as the window handles it.
  void clickPrint() {
    if (printer.print({practice.state().problemLimit, /*countChosen=*/true})) practice.start();
  }

  QTemporaryDir dir;
  QWidget parent;
  std::vector<std::string> log;
  FakeWindow window{log};
  Random random;
  SteppingClock clock{12'345'678};
  Practice practice{window, random, clock};
  QtWorksheetPrinter printer{window, &parent, clock};
};

TEST_P(PrinterSetup, OnlyACancelledDialogOverAnExistingFileKeepsIt) {
  const SetupCase& c = GetParam();
  ASSERT_FALSE(queue().isEmpty()) << "run by printer_setup_test.sh";
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue()))
      << "Qt does not see the queue " << queue().toStdString();

  QPrinter& qprinter = printer.printer();
  const QString file = dir.filePath(QStringLiteral("tavik.pdf"));
  switch (c.target) {
    case Target::Printer:
      qprinter.setOutputFileName(QString());
      qprinter.setPrinterName(queue());
      ASSERT_EQ(qprinter.outputFormat(), QPrinter::NativeFormat);
      break;
    case Target::ExistingFile: {
      QFile earlier(file);
      ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write(kEarlierRun) == kEarlierRun.size())
          << "could not write " << file.toStdString();
    }
      [[fallthrough]];
    case Target::NewFile:
      qprinter.setOutputFileName(file);
      break;
  }
  const QByteArray before = fileBytes(file);
  const int jobsBefore = jobsOnQueue();

  std::vector<ModalScript::Action> actions = {pressEnter};  // はい(&Y)
  actions.insert(actions.end(), c.dialog.begin(), c.dialog.end());
  ModalScript script(actions);
  clickPrint();

  EXPECT_EQ(script.unexpected, 0) << "a dialog came up that the row does not expect";
  EXPECT_EQ(script.answered, static_cast<int>(actions.size())) << "dialogs answered";
  const bool toPrinter = c.target == Target::Printer;
  // Every page is a job of its own on a printer; one file holds them all.
  EXPECT_EQ(jobsOnQueue() - jobsBefore, toPrinter && c.pagesGoOut ? 2 : 0);
  if (!toPrinter) {
    if (c.pagesGoOut) {
      EXPECT_EQ(pdfPages(file), 2);
    } else {
      EXPECT_TRUE(fileBytes(file) == before) << "the file was written over";
    }
  }
  if (c.target == Target::ExistingFile && !c.accepted) {
    EXPECT_TRUE(fileBytes(file) == kEarlierRun) << "the earlier run's file was written over";
    EXPECT_EQ(window.errors, std::vector<std::string>{print_texts::fileKept(file.toStdString())});
  } else {
    EXPECT_TRUE(window.errors.empty()) << window.errors.front();
  }
  // Printed or kept, the practice starts afresh.
  ASSERT_FALSE(window.shown.empty());
  EXPECT_EQ(window.shown.back().problemNo, 1);
}

// The learner picks "Print to File (PDF)", the dialog's last printer, and
// prints. (With a printer on the spooler the dialog starts on that printer,
// whatever the QPrinter was set to.) The file field shows the run's file.
void printToFile(QWidget* dialog) {
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
  auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
  if (printers == nullptr || fileName == nullptr) {
    ADD_FAILURE() << "no printer list or file field in " << dialog->windowTitle().toStdString();
    qobject_cast<QDialog*>(dialog)->reject();
    return;
  }
  printers->setCurrentIndex(printers->count() - 1);
  EXPECT_TRUE(fileName->text().endsWith(QStringLiteral("/tavik.pdf"))) << fileName->text().toStdString();
  pressEnter(dialog);
}

// Qt's question whether to replace a file, answered.
const ModalScript::Action kReplace = clickStandardButton(QMessageBox::Yes);
const ModalScript::Action kDoNotReplace = clickStandardButton(QMessageBox::No);

INSTANTIATE_TEST_SUITE_P(
    TargetsAndAnswers, PrinterSetup,
    ::testing::Values(
        SetupCase{"printer_accepted", Target::Printer, {pressEnter}, true, true},
        SetupCase{"printer_cancelled", Target::Printer, {pressEscape}, false, true},
        SetupCase{"new_file_accepted", Target::NewFile, {printToFile}, true, true},
        SetupCase{"new_file_cancelled", Target::NewFile, {pressEscape}, false, true},
        // Accepted over an existing file, Qt asks whether to replace it.
        SetupCase{"existing_file_accepted", Target::ExistingFile, {printToFile, kReplace}, true,
                  true},
        SetupCase{"existing_file_cancelled", Target::ExistingFile, {pressEscape}, false, false},
        // Not replaced: the dialog stays open, and is then cancelled.
        SetupCase{"existing_file_not_replaced_then_cancelled", Target::ExistingFile,
                  {printToFile, kDoNotReplace, pressEscape}, false, false}),
    [](const ::testing::TestParamInfo<SetupCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavik

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
