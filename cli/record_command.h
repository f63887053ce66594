// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavik {

// tavik record export -o DIR|FILE: the learner's record as a snapshot file
// to hand to the teacher. argv[1] is "record". Returns the exit status: 0
// written, 1 the file could not be written (standard error says why, in
// Japanese and English), 2 bad usage.
int runRecordCommand(int argc, char* argv[]);

}  // namespace tavik
