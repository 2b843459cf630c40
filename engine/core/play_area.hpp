#pragma once

namespace eng {

/// The part of a window the game draws in, in window pixels. The game is laid out for landscape
/// screens: a window narrower than 4:3 (portrait, near square) gets a 16:9 band across its
/// middle with bars above and below; any other window is all play area.
struct PlayArea {
  int x = 0, y = 0, w = 0, h = 0;

  static PlayArea In(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0 || windowW * 3 >= windowH * 4) return {0, 0, windowW, windowH};
    const int h = (windowW * 9 + 8) / 16;
    return {0, (windowH - h) / 2, windowW, h};
  }
};

}  // namespace eng
