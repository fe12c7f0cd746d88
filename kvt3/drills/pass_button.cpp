/*
 * Builds the shared cb_5 table row, whose help text is the passing case followed by a fixed
 * sentence, and sets that button's caption.
 */
#include "pass_button.h"

#include <QPushButton>

namespace kvt3 {

kvt::Control passButtonRow(bool enabled, const QString& when) {
    return {.name = "cb_5",
            .kind = kvt::ControlKind::HelpButton,
            .caption = "增学习次数",
            .tag = when + QStringLiteral(",点击该按钮后,退出本窗口,主表中的学习次数增1次。"),
            .enabled = enabled};
}

void showPassCaption(QPushButton* button, bool counts) {
    button->setText(counts ? QStringLiteral("增学习次数") : QStringLiteral("进入下一组"));
}

} // namespace kvt3
