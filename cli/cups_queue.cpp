// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cups_queue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include "cli/command_error.h"

namespace tavik {
namespace {

// libcups and its thirty-odd libraries are loaded only when a run goes to a
// printer: linked into the program, they would be loaded at every start of
// the window too.
struct Cups {
  decltype(&cupsGetNamedDest) getNamedDest = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsPrintFile2) printFile = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
};

template <typename Function>
void resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) throw CommandError(std::string("libcups: ") + dlerror());
}

const Cups& cups() {
  static const Cups loaded = [] {
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) throw CommandError(dlerror());
    Cups c;
    resolve(library, "cupsGetNamedDest", c.getNamedDest);
    resolve(library, "cupsFreeDests", c.freeDests);
    resolve(library, "cupsPrintFile2", c.printFile);
    resolve(library, "cupsLastErrorString", c.lastErrorString);
    return c;
  }();
  return loaded;
}

}  // namespace

void CupsQueue::FreeDest::operator()(cups_dest_t* dest) const { cups().freeDests(1, dest); }

CupsQueue::CupsQueue(const std::string& name)
    : dest_(cups().getNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr)) {
  if (dest_ != nullptr) return;
  const std::string which = name.empty() ? std::string("いつものプリンタ (default queue)")
                                         : "プリンタ (queue) " + name;
  throw CommandError(which + ": " + cups().lastErrorString());
}

CupsQueue::~CupsQueue() = default;

std::string CupsQueue::name() const { return dest_->name; }

int CupsQueue::printPdf(const std::string& file, const std::string& title) const {
  // With the queue's own options (lpoptions), as lp would send it.
  const int job = cups().printFile(CUPS_HTTP_DEFAULT, dest_->name, file.c_str(), title.c_str(),
                                   dest_->num_options, dest_->options);
  if (job == 0) throw CommandError("プリンタ (queue) " + name() + ": " + cups().lastErrorString());
  return job;
}

}  // namespace tavik
