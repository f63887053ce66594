// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive/bands.h"

namespace tavik::adaptive {

// Indexes by enum value, so kBands must list its rows in the order of Band.
const BandInfo& bandInfo(Band band) { return kBands[static_cast<std::size_t>(band)]; }

Band bandOfRate(std::int64_t right, std::int64_t total) {
  if (total <= 0) return Band::NotTried;
  Band band = Band::Red;
  for (const BandInfo& info : kBands) {
    // Later matches overwrite earlier ones: 3 of 4 passes 300 >= 300, giving LightGreen.
    if (info.rateFrom >= 0 && right * 100 >= total * info.rateFrom) band = info.id;
  }
  return band;
}

}  // namespace tavik::adaptive
