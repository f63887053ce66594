// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace tavik {

// What the command line asks of the program before any window is made:
// "tavik worksheet ...", "tavik --help", "tavik --version", or a word that is
// no subcommand. Returns the exit status for those, and nothing when the
// window is to open (no words, or only Qt's own options such as -platform).
std::optional<int> runCommandLine(int argc, char* argv[]);

}  // namespace tavik
