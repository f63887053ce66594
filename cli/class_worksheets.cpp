// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/class_worksheets.h"

#include <utility>
#include <vector>

#include "cli/set_mark_canvas.h"
#include "printing/worksheet_layout.h"
#include "printing/worksheet_printer.h"

namespace tavik {
namespace {

// One set's batches of ten, enough for count problems.
std::vector<WorksheetBatch> drawSet(const WorksheetJob& job, Random& random) {
  const auto options = [&job] { return job.options; };
  std::vector<WorksheetBatch> batches;
  const int count = (job.count + kRowsPerBatch - 1) / kRowsPerBatch;
  for (int i = 0; i < (count > 0 ? count : 1); ++i)
    batches.push_back(drawWorksheetBatch(options, random));
  return batches;
}

// One kind of page of every batch of a set, its rows numbered on from 1.
void printPages(PrintCanvas& canvas, const PageGeometry& geometry,
                const std::vector<WorksheetBatch>& batches, PageKind kind, int set,
                const WorksheetJob& job) {
  SetMarkCanvas marked(canvas, set, job.sets,
                       kind == PageKind::Answers ? SetMarkCanvas::kAnswerHeading : "");
  int printed = 1;
  for (const WorksheetBatch& batch : batches)
    printWorksheetPage(marked, geometry, batch, kind, printed, job.count);
}

}  // namespace

void printClassWorksheets(PrintCanvas& canvas, const WorksheetJob& job, Random& random) {
  const PageGeometry geometry = PageGeometry::from(canvas.pageWidth(), canvas.pageHeight());
  if (job.answers == AnswerPages::AfterEach) {
    for (int set = 1; set <= job.sets; ++set) {
      SetMarkCanvas problems(canvas, set, job.sets);
      SetMarkCanvas answers(canvas, set, job.sets, SetMarkCanvas::kAnswerHeading);
      int problemsPrinted = 1;
      int answersPrinted = 1;
      for (const WorksheetBatch& batch : drawSet(job, random)) {
        printWorksheetPage(problems, geometry, batch, PageKind::Problems, problemsPrinted, job.count);
        printWorksheetPage(answers, geometry, batch, PageKind::Answers, answersPrinted, job.count);
      }
    }
    return;
  }
  // The answers of all sets are kept until the problem pages are out: a
  // full run of 500 sets of 1000 problems is 500 000 rows, some 20 MB.
  std::vector<std::vector<WorksheetBatch>> sets;
  for (int set = 1; set <= job.sets; ++set) {
    std::vector<WorksheetBatch> batches = drawSet(job, random);
    printPages(canvas, geometry, batches, PageKind::Problems, set, job);
    if (job.answers == AnswerPages::AtEnd) sets.push_back(std::move(batches));
  }
  for (std::size_t i = 0; i < sets.size(); ++i)
    printPages(canvas, geometry, sets[i], PageKind::Answers, static_cast<int>(i) + 1, job);
}

}  // namespace tavik
