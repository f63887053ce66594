// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

typedef struct cups_dest_s cups_dest_t;

namespace tavik {

// A print queue of the CUPS server that the environment names (CUPS_SERVER,
// client.conf, or the local scheduler).
class CupsQueue {
 public:
  // The queue called name, or the default queue when name is empty (LPDEST,
  // PRINTER, lpoptions, the server's default). Throws CommandError with
  // CUPS's reason when there is no such queue or no server.
  explicit CupsQueue(const std::string& name);
  ~CupsQueue();
  CupsQueue(const CupsQueue&) = delete;
  CupsQueue& operator=(const CupsQueue&) = delete;

  std::string name() const;

  // Sends a PDF file as one job with the queue's own options; returns the
  // job's number. Throws CommandError with CUPS's reason.
  int printPdf(const std::string& file, const std::string& title) const;

 private:
  struct FreeDest {
    void operator()(cups_dest_t* dest) const;
  };
  std::unique_ptr<cups_dest_t, FreeDest> dest_;
};

}  // namespace tavik
