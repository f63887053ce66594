#include "printing/qt_print_canvas.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <string>

#include "printing/print_texts.h"

namespace tavik {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Where(const QPrinter& printer) {
  const QString where =
      printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  return where.toStdString();
}

}  // namespace

void InstallFontSubstitutes() {
  const QString name = FromUtf8(print_texts::kFontName);
  if (!QFont::substitutes(name).isEmpty()) return;
  // IPAGothic is a monospaced gothic of the same metrics class; the others
  // are what a Japanese desktop usually carries instead.
  QFont::insertSubstitutions(name, {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                    QStringLiteral("Noto Sans Mono CJK JP"),
                                    QStringLiteral("VL Gothic")});
}

QtPrintCanvas::QtPrintCanvas(QPrinter& printer) : printer_(printer) {
  InstallFontSubstitutes();
  const QString file = printer_.outputFileName();
  // A folder, as the print dialog offers it before a file name is typed, is
  // no file to print to.
  oneFile_ = !file.isEmpty() && !file.endsWith(QLatin1Char('/')) && !QFileInfo(file).isDir();
  const bool toPrinter = file.isEmpty() && printer_.outputFormat() == QPrinter::NativeFormat &&
                         !printer_.printerName().isEmpty();
  if (!oneFile_ && !toPrinter) throw PrintError(std::string(print_texts::kNoPrinter));
}

QtPrintCanvas::~QtPrintCanvas() {
  if (painter_.isActive()) painter_.end();
}

void QtPrintCanvas::BeginDoc() {
  if (oneFile_ && pageStarted_) {
    // The next page of the same file.
    if (!printer_.newPage())
      throw PrintError(std::string(print_texts::kCannotBegin) + Where(printer_));
    return;
  }
  if (!painter_.begin(&printer_))
    throw PrintError(std::string(print_texts::kCannotBegin) + Where(printer_));
  pageStarted_ = true;
  position_ = QPoint();
}

void QtPrintCanvas::EndDoc() {
  if (oneFile_) return;  // the file is finished with the run
  if (!painter_.end()) throw PrintError(std::string(print_texts::kJobFailed) + Where(printer_));
}

int QtPrintCanvas::PageWidth() const { return printer_.width(); }
int QtPrintCanvas::PageHeight() const { return printer_.height(); }

void QtPrintCanvas::SetFont(std::string_view name, int points) {
  QFont font(FromUtf8(name));
  font.setPointSize(points);
  painter_.setFont(font);
}

int QtPrintCanvas::TextWidth(std::string_view text) {
  return painter_.fontMetrics().horizontalAdvance(FromUtf8(text));
}

void QtPrintCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtPrintCanvas::LineTo(int x, int y) {
  const QPoint to(x, y);
  painter_.drawLine(position_, to);
  position_ = to;
}

void QtPrintCanvas::TextOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  // QPainter places text by its baseline; the point given is the top-left
  // corner of the line box.
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), FromUtf8(text));
}

void QtPrintCanvas::EndRun() {
  if (!painter_.isActive()) return;
  if (!painter_.end()) throw PrintError(std::string(print_texts::kJobFailed) + Where(printer_));
}

std::unique_ptr<PrintCanvas> QtPrintBackend::OpenRun() {
  return std::make_unique<QtPrintCanvas>(printer_);
}

}  // namespace tavik
