// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tavik {

// tavik children list [--json] | add NAME | rename OLD NEW | remove NAME |
// restore NAME | merge FROM INTO: the children of this account, without a
// window. Exit status 0, 1 when a file cannot be read or written (the file
// and the system's reason), 2 on bad usage (an unknown child, a name that
// cannot be one). dataFolder empty: the account's own.
int runChildrenCommand(int argc, char* argv[], const QString& dataFolder = {});

// The name after --child (or in --child=NAME), if given.
std::optional<QString> childOption(int argc, char* argv[]);
// --child with a name that is no child's, or without a name: the message
// with the children's names on standard error, and exit status 2. Nothing
// when the program may start.
std::optional<int> checkChildOption(int argc, char* argv[], const QString& dataFolder = {});

// The lines of --help about the children.
extern const char* const kChildrenHelp;

}  // namespace tavik
