// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/worksheet_arguments.h"
#include "fractions/random.h"
#include "printing/print_canvas.h"

namespace tavik {

// The pages of a class's run: job.sets sets of job.count problems, drawn
// one set after the other from one stream of random numbers, so set k is
// the same whatever the number of sets after it and wherever the answer
// pages go. Pages are the print button's, every one with its set mark and
// every answer page with the heading "こたえ", in the order job.answers
// asks for. Throws PrintError from the canvas; the caller ends the run.
void printClassWorksheets(PrintCanvas& canvas, const WorksheetJob& job, Random& random);

}  // namespace tavik
