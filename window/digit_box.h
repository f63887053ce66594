// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

namespace tavik {

// Makes a box that takes a number key by key: the answer boxes and the
// problem-count box.
//
// A Japanese desktop has its input method (fcitx5 or IBus with Mozc) on in
// hiragana mode more often than not. In such a box it would catch the digits
// in a composition, turn them full-width and take the first Enter for
// committing them, so Enter would neither move on nor judge. The box is
// therefore kept out of input methods altogether: it tells Qt and the input
// method's plugin that it takes none, so they stop handing its keys to the
// input method while it has the focus, and the learner's input method keeps
// its state for every other box and program. Digits, Enter and Shift reach
// the box straight from the keyboard.
//
// It also asks for digits the way an on-screen keyboard reads it (input
// method hints); the hints cannot bring the composition back.
void makeDigitBox(QLineEdit& box);

}  // namespace tavik
