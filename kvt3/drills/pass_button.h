#pragma once
// The pass button (cb_5) the drill windows share: pressed after a passed
// drill it closes the window with 1, and the group's learning count goes up.
#include <ui/controls.h>

#include <QString>

class QPushButton;

namespace kvt3 {

// The button's table row. when names the case that counts as passed, as
// its help text begins; a button enabled from the start checks at the press.
kvt::Control passButtonRow(bool enabled = false,
                           const QString& when = QStringLiteral("在全对的情况下"));

// Its caption on opening: the count goes up only when the learning window
// counts this drill (counts); otherwise the learner just goes on.
void showPassCaption(QPushButton* button, bool counts);

} // namespace kvt3
