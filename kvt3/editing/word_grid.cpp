/*
 * The word grid shared by the group editor, the rhyme composer and the entry window: WordGridKind
 * picks its columns, its error messages, its marked cell and which mouse actions apply. WordGrid
 * attaches to a GridView and a GridData it is handed, installs the cell check and the error
 * message, and routes the view's signals. Hovering gives help, a right click opens a text or
 * phonetic dialog for the cell, a click reads the word aloud or sorts (group editor only), and a
 * double click pastes the clipboard. The free functions hold the per-column rules the class
 * applies.
 */
#include "word_grid.h"

#include <kvt3/base/globals.h>
#include <kvt3/common/current_row.h>
#include <kvt3/common/player.h>
#include <ui/faces.h>

#include <rt/clipboard.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/windows.h>
#include <text/phonetic.h>
#include <ui/tooltips.h>

namespace kvt3 {

namespace {
// Help for the kinds whose right click opens a cell dialog.
const QString kHelpWithDialogs = QStringLiteral(
    "在单元格中双击，能把剪贴板中的内容粘贴到该单元格中。右击能打开单元格对应的窗口。");
// Help for the rhyme composer, whose right click does nothing.
const QString kHelpPasteOnly =
    QStringLiteral("在单元格中双击，能把剪贴板中的内容粘贴到该单元格中。");

// An editable text column; limit 0 means no length limit.
rt::GridColumn text(const QString& name, const QString& heading, int limit, int width) {
    return {.name = name, .heading = heading, .width = width, .limit = limit, .editable = true};
}
// An editable whole-number column, with no limit.
rt::GridColumn number(const QString& name, const QString& heading, int width) {
    return {.name = name,
            .type = rt::ColumnType::Long,
            .heading = heading,
            .width = width,
            .editable = true};
}
} // namespace

// The group editor gets 7 columns, the rhyme composer 6 without bh, and the entry window 5 without
// bh or xh1.
QList<rt::GridColumn> wordGridColumns(WordGridKind kind) {
    rt::GridColumn bh = number(QStringLiteral("bh"), QStringLiteral("编号"), 60);
    bh.editable = false; // the save addresses the record by it
    const rt::GridColumn xh1 = number(QStringLiteral("xh1"), QStringLiteral("分序号"), 60);
    const rt::GridColumn da = text(QStringLiteral("da"), QStringLiteral("答案（单词）"), 50, 130);
    const rt::GridColumn lx2 = text(QStringLiteral("lx2"), QStringLiteral("中文（释义）"), 50, 220);
    const rt::GridColumn qbf = text(QStringLiteral("qbf"), QStringLiteral("前部分"), 50, 160);
    const rt::GridColumn hbf = text(QStringLiteral("hbf"), QStringLiteral("后部分"), 50, 160);
    const rt::GridColumn lx3 =
        text(QStringLiteral("lx3"), QStringLiteral("解释（备注）"), 500, 220);
    switch (kind) {
    case WordGridKind::GroupEditor:
        return {bh, xh1, da, lx2, qbf, hbf, lx3};
    case WordGridKind::RhymeComposer:
        return {xh1, qbf, hbf, da, lx2, lx3};
    case WordGridKind::WordEntry: {
        rt::GridColumn remarks = lx3;
        remarks.limit = 0; // the entry window types its remarks without a limit
        return {qbf, hbf, da, lx2, remarks};
    }
    }
    return {};
}

// For example, " 3 " is accepted for xh1. "0" is refused, and so is "abc", since a failed
// toLongLong gives 0.
bool wordCellAccepts(const QString& column, const QString& text) {
    if (column == QLatin1String("da") || column == QLatin1String("lx2"))
        return !text.isEmpty(); // blanks are a text: nothing is trimmed
    if (column == QLatin1String("xh1"))
        return text.trimmed().toLongLong() >= 1;
    return true;
}

QString wordCellError(WordGridKind kind, const QString& column) {
    // The wording differs only for xh1, and only for the two kinds that have that column; every
    // other column shares the empty-cell message.
    if (column == QLatin1String("xh1")) {
        if (kind == WordGridKind::GroupEditor)
            return QStringLiteral("该列内容不能小于1!");
        if (kind == WordGridKind::RhymeComposer)
            return QStringLiteral("序号不能小于1!");
    }
    return QStringLiteral("该列内容不能为空!");
}

// Only one trailing break character is removed: "word\r\n" becomes "word\r", and "word\n" becomes
// "word".
QString pastedText(QString clip) {
    if (!clip.isEmpty()) {
        const QChar last = clip.back();
        if (last == u'\r' || last == u'\n' || last == u'\f' || last == u'\v')
            clip.chop(1);
    }
    return clip;
}

QString textDialogTag(const QString& column) {
    // da opens its dialog under the tag "da1"; every other column uses its own name.
    return column == QLatin1String("da") ? QStringLiteral("da1") : column;
}

WordGrid::WordGrid(WordGridKind kind, rt::GridView* view, rt::GridData* rows, kvt::Tooltips* tips,
                   QObject* parent)
    : QObject(parent), m_kind(kind), m_view(view), m_rows(rows), m_tips(tips),
      m_play([](const QString& word) { playWord(word, QStringLiteral("w_zbxs")); }) {
    m_rows->setColumns(wordGridColumns(kind));
    m_view->setGrid(m_rows);
    m_view->setItemCheck([](int, const QString& column, const QString& text) {
        return wordCellAccepts(column, text);
    });
    m_view->setItemError([this](int, const QString& column, const QString&) {
        rt::messageBox(QStringLiteral("提示信息"), wordCellError(m_kind, column),
                       rt::Icon::Exclamation);
    });
    // The marked cell of the current row: bh in the group editor, qbf in
    // the entry window.
    const QString marked = kind == WordGridKind::GroupEditor ? QStringLiteral("bh")
                           : kind == WordGridKind::WordEntry ? QStringLiteral("qbf")
                                                             : QString();
    // The rhyme composer has no marked cell and so gets no cell style.
    if (!marked.isEmpty())
        m_view->setCellStyle([marked](int, const QString& column, bool current) {
            rt::CellLook look;
            if (column == marked)
                look.background = currentRowBackground(current);
            return look;
        });
    m_view->viewport()->setMouseTracking(true);
    connect(m_view, &rt::GridView::mouseMoved, this, [this] { mouseMoved(); });
    connect(m_view, &rt::GridView::rightButtonDown, this,
            [this](int row, const rt::GridHit&) { rightButtonDown(row); });
    connect(m_view, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers) { clicked(row, hit); });
    connect(m_view, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { doubleClicked(row); });
    // Leaving the grid commits the text being edited into m_rows.
    connect(m_view, &rt::GridView::focusLost, this, [this] { m_view->acceptText(); });
}

QString WordGrid::helpText() const {
    return m_kind == WordGridKind::RhymeComposer ? kHelpPasteOnly : kHelpWithDialogs;
}

void WordGrid::setPhoneticMeaning(bool on) {
    QFont f; // the application's size at 100 %: the view zooms it
    f.setFamily(on ? kvt::kOwnPhoneticFace : kvt::kPlainFace);
    m_view->setColumnFont(QStringLiteral("lx2"), f);
}

void WordGrid::renumber() {
    // For example, three rows get xh1 values 1, 2 and 3 in their current order.
    for (int row = 1; row <= m_rows->rowCount(); ++row)
        m_rows->setItem(row, QStringLiteral("xh1"), row);
}

void WordGrid::clearRhymeParts() {
    const int n = m_rows->rowCount();
    for (int row = 1; row <= n; ++row) {
        // The cells get empty strings, not null values.
        m_rows->setItem(row, QStringLiteral("qbf"), QString(""));
        m_rows->setItem(row, QStringLiteral("hbf"), QString(""));
    }
}

int WordGrid::insertRow(bool above) {
    const int current = m_view->currentRow();
    // With no current row, before is 0. Otherwise, for a current row 3, above inserts before 3 and
    // below before 4.
    const int before = current == 0 ? 0 : (above ? current : current + 1);
    const int row = m_rows->insertRow(before);
    // Only where a bh column exists does the new row get bh 0, so that it counts as a row without
    // a record.
    if (row > 0 && m_rows->column(QStringLiteral("bh")) > 0)
        m_rows->setItem(row, QStringLiteral("bh"), 0);
    return row;
}

void WordGrid::mouseMoved() {
    // The group editor always writes its help to the status line.
    if (m_kind == WordGridKind::GroupEditor || !m_tips)
        rt::statusLine().setMicrohelp(helpText());
    else
        m_tips->showHint(m_view, helpText(), g().g_tsfs);
}

void WordGrid::rightButtonDown(int row) {
    // Rows below 1 are headings or empty space, and the rhyme composer opens no dialog.
    if (m_kind == WordGridKind::RhymeComposer || row < 1)
        return;
    // The view has made the clicked cell current, row and column.
    const QString column = m_view->currentColumn();
    // In the group editor the record id and the sequence number are never edited through a dialog.
    if (m_kind == WordGridKind::GroupEditor &&
        (column == QLatin1String("bh") || column == QLatin1String("xh1")))
        return;
    const QString cell = m_rows->item(row, column).toString();
    // lx2 goes to w_yblr with the cell text. Other columns go to w_lr1 with the tag in front, e.g.
    // da "cat" becomes "da1cat". A cancelled or empty answer leaves the cell.
    const std::optional<QVariant> answer =
        column == QLatin1String("lx2")
            ? rt::windows().exec(QStringLiteral("w_yblr"), cell)
            : rt::windows().exec(QStringLiteral("w_lr1"), textDialogTag(column) + cell);
    const QString text = answer ? answer->toString() : QString();
    // Straight into the cell: the dialogs have their own limits.
    if (!text.isEmpty())
        m_rows->setItem(row, column, text);
}

void WordGrid::clicked(int row, const rt::GridHit& hit) {
    if (m_kind != WordGridKind::GroupEditor)
        return;
    // The edit in progress is committed before the row is read or sorted.
    m_view->acceptText();
    // With reading aloud on, a click on a row plays its word and never sorts. A heading click has
    // row 0 and so falls through to sorting.
    if (row > 0 && m_readAloud && m_readAloud()) {
        const QString word = m_rows->item(row, QStringLiteral("da")).toString();
        if (!word.isEmpty())
            m_play(word);
        return;
    }
    if (hit.kind == rt::GridHit::Heading)
        m_rows->sort(hit.column, m_sort.next());
}

void WordGrid::doubleClicked(int row) {
    if (row < 1)
        return;
    // A double click on a heading or empty space does nothing.
    QString clip = rt::clipboard().text();
    // Only the entry window pastes an empty clipboard (and empties the cell).
    if (clip.isEmpty() && m_kind != WordGridKind::WordEntry)
        return;
    clip = pastedText(clip);
    const QString column = m_view->currentColumn();
    if (m_kind == WordGridKind::GroupEditor) {
        // The row's transcription stays in front, whichever column it is.
        const QString yb = kvt::jqyb(m_rows->item(row, QStringLiteral("lx2")).toString());
        // For example, if lx2's transcription is "[kæt]" and the clipboard holds "cat", the cell
        // receives "[kæt]cat".
        clip = yb + clip;
    }
    m_rows->setItem(row, column, clip); // a text into xh1 is refused
}

} // namespace kvt3
