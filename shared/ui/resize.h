#pragma once
// Scaling a large window to the screen: one factor, the smaller of
// width / 1280 and height / 768, for the window's size, its controls' text
// sizes and its grids' zoom. Layouts place the controls.
#include <QSize>

class QWidget;

namespace kvt {

double resizeFactor(int screenWidth, int screenHeight);
int scaledPoints(int points, double factor); // truncated, never rounded up
int gridZoom(double factor);                 // floor(factor x 100), an absolute percent

// Returns 0, as callers expect; a factor of exactly 1 changes nothing. The
// screen defaults to the window's own.
int fResize(QWidget* window, QSize screen = {});

} // namespace kvt
