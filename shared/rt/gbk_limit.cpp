/*
 * Caps typed text at a number of GBK bytes. Single-line boxes get a validator that rejects longer
 * input and trims it to the longest prefix that fits. Multi-line boxes get a watcher that puts
 * back the last accepted text and caret when an edit grows the text past the cap.
 */
#include "gbk_limit.h"

#include "gbk.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace rt {

GbkLimitValidator::GbkLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), m_max(maxBytes) {}

QValidator::State GbkLimitValidator::validate(QString& input, int&) const {
    return rt::gbkLength(input) <= m_max ? Acceptable : Invalid;
}

void GbkLimitValidator::fixup(QString& input) const {
    input = rt::gbkLeft(input, m_max);
}

void limitGbk(QLineEdit* edit, int maxBytes) {
    edit->setValidator(new GbkLimitValidator(maxBytes, edit));
}

namespace {
// Watches one box; replaced by each new limit on the same box.
class MultiLineLimit : public QObject {
public:
    MultiLineLimit(QPlainTextEdit* edit, int maxBytes)
        : QObject(edit), m_edit(edit), m_max(maxBytes), m_last(edit->toPlainText()) {
        setObjectName(QStringLiteral("rt_gbk_limit"));
        m_lastCaret = edit->textCursor().position();
        connect(edit, &QPlainTextEdit::textChanged, this, &MultiLineLimit::check);
        connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (!m_undoing)
                m_lastCaret = m_edit->textCursor().position();
        });
    }

private:
    void check() {
        if (m_undoing)
            return;
        const QString now = m_edit->toPlainText();
        // A change that does not lengthen the text is kept even over the limit, so text already
        // too long can still be cut: limit 10, last 14 bytes, now 12 is accepted.
        if (gbkLength(now) <= m_max || gbkLength(now) <= gbkLength(m_last)) {
            m_last = now;
            return;
        }
        // The flag stops check and the caret tracker from reacting to the signals of this restore.
        m_undoing = true;
        m_edit->setPlainText(m_last);
        QTextCursor c = m_edit->textCursor();
        c.setPosition(std::min<int>(m_lastCaret, int(m_last.size())));
        m_edit->setTextCursor(c);
        m_undoing = false;
    }

    QPlainTextEdit* m_edit;
    int m_max;
    QString m_last;
    int m_lastCaret = 0;
    bool m_undoing = false;
};
} // namespace

void limitGbk(QPlainTextEdit* edit, int maxBytes) {
    // Found by its object name, so a new limit replaces the old watcher instead of stacking a
    // second one.
    delete edit->findChild<QObject*>(QStringLiteral("rt_gbk_limit"), Qt::FindDirectChildrenOnly);
    if (maxBytes > 0)
        new MultiLineLimit(edit, maxBytes);
}

} // namespace rt
