#include "buttons.h"

#include <QMouseEvent>
#include <QShortcut>

namespace kvt {

namespace {
QFont face(const QString& family, int points) {
    QFont f(family);
    f.setPointSize(points);
    f.setWeight(QFont::Normal);
    return f;
}
} // namespace

UoOk::UoOk(QWidget* parent) : QPushButton(QStringLiteral("确定(&Y)"), parent) {
    setFont(face(QStringLiteral("宋体"), 9));
    setAutoDefault(false);
}

UoClose::UoClose(QWidget* parent) : QPushButton(QStringLiteral("取消(&Q)"), parent) {
    setFont(face(QStringLiteral("宋体"), 12));
    setAutoDefault(false);
    // The cancel button of its window: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled())
            click();
    });
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_closes)
            window()->close();
    });
}

UoButton::UoButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFont(face(QStringLiteral("Arial"), 12));
    setAutoDefault(false);
    setMouseTracking(true);
}

void UoButton::mouseMoveEvent(QMouseEvent* e) {
    m_tips.showHint(this, m_tag, hintMode());
    QPushButton::mouseMoveEvent(e);
    // The button ignores a move without a press; passed on, the window's own
    // move help would replace the button's at once.
    e->accept();
}

} // namespace kvt
