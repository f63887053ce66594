// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>

class QKeyEvent;

namespace tavik {

// Keeps a held key from counting as released, for a flag that key releases
// in one box set.
//
// A held key repeats. Under X11 the server sends each repeat as a release
// and a press of the same key with one and the same time; Qt marks such a
// pair as a repeat only when it finds the press already queued behind the
// release, which it often does not. So an unmarked release may still be a
// repeat: it sets the flag, and the press that follows at the same time
// shows what it was and sets the flag back to what it had been. Nothing
// waits or looks ahead; the two events decide in the order they come.
// Wayland and other platforms mark their repeats, and those never count.
class KeyRepeatGuard {
 public:
  explicit KeyRepeatGuard(bool& releaseFlag) : flag_(releaseFlag) {}

  // A key release in the box, before the flag is set for it. False for a
  // release marked as a repeat, which must not set the flag; true otherwise,
  // and the release is remembered for press().
  [[nodiscard]] bool release(const QKeyEvent& event);

  // A key press in the box, before it is handled. A press of the key just
  // released, at the very same time, makes that release a repeat: the flag
  // gets back the value it had before it. An event without a time (made by
  // software, not by the window system) never pairs up.
  void press(const QKeyEvent& event);

 private:
  struct Release {
    int key = 0;
    quint32 scanCode = 0;
    quint64 timestamp = 0;
    bool flagBefore = false;
  };

  bool& flag_;
  std::optional<Release> last_;  // the release counted last, until the next press
};

}  // namespace tavik
