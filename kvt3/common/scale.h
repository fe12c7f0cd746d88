#pragma once
// The small dialogs fit themselves to the screen by their own code: every
// control's text size, nested ones too, and the client area, by the factor
// of the screen taken at start-up.
class QWidget;

namespace kvt3 {

void scaleToScreen(QWidget* dialog);

} // namespace kvt3
