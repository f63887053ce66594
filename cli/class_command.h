// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavik {

// tavik class DIR|FILE... [--from DATE] [--to DATE] [-o report.pdf]
// [--csv summary.csv] [--answers answers.csv] [--anonymize]: the class
// report from the children's handed-in records, as files, or in a window
// when no file is asked for (with no DIR either, the window asks for the
// folder). argv[1] is "class". Returns the exit status: 0, 1 when a file
// could not be read (the rest is reported) or written, 2 bad usage.
int runClassCommand(int argc, char* argv[]);

}  // namespace tavik
