// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/key_repeat.h"

#include <QKeyEvent>
#include <utility>

namespace tavik {

bool KeyRepeatGuard::release(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return false;
  last_ = Release{event.key(), event.nativeScanCode(), event.timestamp(), flag_};
  return true;
}

void KeyRepeatGuard::press(const QKeyEvent& event) {
  const std::optional<Release> last = std::exchange(last_, std::nullopt);
  if (!last || last->timestamp == 0) return;
  if (event.timestamp() == last->timestamp && event.key() == last->key &&
      event.nativeScanCode() == last->scanCode) {
    flag_ = last->flagBefore;
  }
}

}  // namespace tavik
