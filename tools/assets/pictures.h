// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures: three 80 x 80 feedback pictures, the window icon
// and the glyphs of the help and print buttons.
#pragma once

#include "tools/assets/drawing.h"

namespace assets {

Drawing mascot();      // "mascot.bmp": a round, smiling, waving character
Drawing maru();        // "maru1.bmp": a big red circle, "right"
Drawing batu();        // "batu1.bmp": a blue cross, "wrong"
Drawing appIcon();     // the program icon: a fraction 1/2 on a warm tile
Drawing helpGlyph();   // the help button: a yellow question mark on blue
Drawing printGlyph();  // the print button: a printer on green

}  // namespace assets
