#pragma once
// Window styles the windows ask for, and the layout units their saved
// positions are kept in (4.57 units per pixel across, 4 down).
#include <QPoint>
#include <QSize>

class QWidget;

namespace rt {

int unitsToPixelsX(int units);
int unitsToPixelsY(int units);
int pixelsToUnitsX(int pixels);
int pixelsToUnitsY(int pixels);
QPoint positionFromUnits(const QPoint& units);
QPoint positionToUnits(const QPoint& pixels);

void maximise(QWidget* window);
void centre(QWidget* window);
void fixSize(QWidget* window, const QSize& size);
void setTitleBar(QWidget* window, bool shown);
void setFrameless(QWidget* window, bool frameless);
// Changing the flags hides a window; a shown one is shown again.
void setTopMost(QWidget* window, bool topMost);
bool isTopMost(const QWidget* window);
// 0..1; without a compositing manager windows stay opaque, and the value
// in effect says so.
void setOpacity(QWidget* window, double opacity);
double effectiveOpacity(const QWidget* window);
bool compositorRunning();
// A frameless window moves when dragged anywhere with the left button.
void enableDragToMove(QWidget* window);

} // namespace rt
