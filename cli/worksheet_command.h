// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "cli/worksheet_arguments.h"

namespace tavik {

// tavik worksheet: argv[1] is "worksheet". Returns the exit status: 0 done,
// 1 the file cannot be written or the queue does not exist, 2 bad usage.
// Needs no display: it builds its own application on Qt's offscreen
// platform.
int runWorksheetCommand(int argc, char* argv[]);

// Draws the job's sets, one after the other from one seed, into a PDF file
// at path, every page marked with its set. Needs a QGuiApplication. Throws
// CommandError, which names the file as shownName.
void writeWorksheetPdf(const WorksheetJob& job, std::uint64_t seed, const QString& path,
                       const std::string& shownName);

}  // namespace tavik
