/*
 * Turns a window's controls into sorted text lines and compares them with lines kept in a file.
 * controlFacts walks every child widget and skips Qt's internal widgets. It keeps only buttons,
 * labels, group boxes, line edits, text edits, combo boxes and spin boxes, each written as name,
 * class, quoted caption and flags for state that differs from a fresh widget. A last "~tab" line
 * gives the focus order. checkFacts either rewrites the kept file through writeFacts or compares
 * against it line by line through readFacts.
 */
#include "control_facts.h"

#include <rt/gbk_limit.h>
#include <ui/controls.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace kvt::test {

namespace {

// Escapes line breaks so a multi-line caption or style sheet stays on one line; readFacts splits
// the kept file at each newline, so a raw one would become two facts.
QString oneLine(QString text) {
    return text.replace(u'\n', QStringLiteral("\\n"));
}

// Only text-bearing kinds give a caption; a text edit, combo box or spin box shows as "" and its
// contents appear through flagsOf instead.
QString captionOf(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

bool counted(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QSpinBox*>(w);
}

// The parts Qt makes inside a control (a spin box's or editable list's
// field, a table's corner button) are not the window's controls.
bool isPart(const QWidget* w) {
    // Walks every ancestor, not just the parent, so a widget nested anywhere inside a combo box,
    // spin box or item view counts as a part.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

QStringList flagsOf(const QWidget* w) {
    QStringList flags;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isChecked())
        flags << QStringLiteral("checked");
    // WA_ForceDisabled is set only by disabling this widget itself, so a control disabled through
    // its parent does not show as disabled; isHidden likewise reports only an explicit hide.
    if (w->testAttribute(Qt::WA_ForceDisabled))
        flags << QStringLiteral("disabled");
    if (w->isHidden())
        flags << QStringLiteral("hidden");
    if (const auto* b = qobject_cast<const QPushButton*>(w); b && b->autoDefault())
        flags << QStringLiteral("autoDefault");
    if (!w->styleSheet().isEmpty())
        flags << QStringLiteral("style=") + w->styleSheet();
    // A label's default alignment is left and vertically centred; any other shows as its integer
    // value, e.g. Qt::AlignCenter (0x84) gives align=132.
    if (const auto* l = qobject_cast<const QLabel*>(w);
        l && l->alignment() != (Qt::AlignLeft | Qt::AlignVCenter))
        flags << QStringLiteral("align=%1").arg(int(l->alignment()));
    // WA_SetFont is set only when a font was given to this widget itself, so inherited fonts are
    // not listed; a bold 12-point font reads font=<family>/12/bold.
    if (w->testAttribute(Qt::WA_SetFont)) {
        const QFont f = w->font();
        flags << QStringLiteral("font=%1/%2%3")
                     .arg(f.family())
                     .arg(f.pointSize())
                     .arg(f.bold() ? QStringLiteral("/bold") : QString());
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        // 32767 is QLineEdit's default maximum length, so only a changed limit is listed.
        if (e->maxLength() != 32767)
            flags << QStringLiteral("maxLength=%1").arg(e->maxLength());
        if (const auto* v = qobject_cast<const rt::GbkLimitValidator*>(e->validator()))
            flags << QStringLiteral("limit=%1").arg(v->maxBytes());
        else if (e->validator())
            flags << QStringLiteral("validator");
        if (e->isReadOnly())
            flags << QStringLiteral("readOnly");
        if (e->echoMode() != QLineEdit::Normal)
            flags << QStringLiteral("echo=%1").arg(int(e->echoMode()));
        if (!e->inputMask().isEmpty())
            flags << QStringLiteral("mask=") + e->inputMask();
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        flags << QStringLiteral("items=") + items.join(u'|');
        // Index 0 is left out so a combo box left at its first item adds only its item list.
        if (c->currentIndex() != 0)
            flags << QStringLiteral("current=%1").arg(c->currentIndex());
    }
    if (const auto* s = qobject_cast<const QSpinBox*>(w))
        flags << QStringLiteral("range=%1..%2 value=%3")
                     .arg(s->minimum())
                     .arg(s->maximum())
                     .arg(s->value());
    if (const QString tag = kvt::tagOf(w); !tag.isEmpty())
        flags << QStringLiteral("tag=") + tag;
    return flags;
}

} // namespace

QStringList controlFacts(const QWidget* window) {
    QStringList lines;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A control made without a name shows as "-".
        const QString name = w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName();
        if (name.startsWith(QLatin1String("qt_")) || !counted(w) || isPart(w))
            continue;
        // Example: an autoDefault push button named btnOk with caption OK gives: btnOk QPushButton
        // "OK" autoDefault.
        QStringList parts{name, QString::fromLatin1(w->metaObject()->className()),
                          QLatin1Char('"') + captionOf(w) + QLatin1Char('"')};
        parts << flagsOf(w);
        lines << oneLine(parts.join(u' '));
    }
    // Sorting makes the lines independent of findChildren's order, and since it happens before the
    // tab line is appended, "~tab" always comes last.
    lines.sort();
    // The order Tab goes through them, which follows the order they were made.
    QStringList chain;
    // The focus chain is a ring through the window, so the walk stops on coming back to it;
    // const_cast is needed because nextInFocusChain is not const.
    for (QWidget* w = const_cast<QWidget*>(window)->nextInFocusChain(); w && w != window;
         w = w->nextInFocusChain())
        if (counted(w) && !isPart(w) && w->focusPolicy() & Qt::TabFocus)
            chain << (w->objectName().isEmpty() ? QStringLiteral("-") + captionOf(w)
                                                : w->objectName());
    lines << QStringLiteral("~tab ") + chain.join(u' ');
    return lines;
}

namespace {
// The lines kept in a file (one per line; empty lines ignored).
QStringList readFacts(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Dropping empty lines also drops the empty piece after the final newline writeFacts adds.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

bool writeFacts(const QString& path, const QStringList& facts) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write((facts.join(u'\n') + u'\n').toUtf8()) >= 0;
}
} // namespace

void checkFacts(const QWidget* window, const QString& file) {
    const QStringList facts = controlFacts(window);
    // With KVT_WRITE_CONTROLS=1 the current lines become the expected ones and the test passes
    // without comparing.
    if (qEnvironmentVariableIntValue("KVT_WRITE_CONTROLS") == 1) {
        QVERIFY(writeFacts(file, facts));
        return;
    }
    const QStringList kept = readFacts(file);
    // A missing, unreadable or empty file fails here with its path rather than as a first-line
    // mismatch.
    QVERIFY2(!kept.isEmpty(), qPrintable(file));
    // Running to the longer list makes an extra or missing control fail as well, since value past
    // the end gives an empty string; QCOMPARE stops at the first difference.
    for (qsizetype i = 0; i < std::max(facts.size(), kept.size()); ++i)
        QCOMPARE(facts.value(i), kept.value(i));
}

} // namespace kvt::test
