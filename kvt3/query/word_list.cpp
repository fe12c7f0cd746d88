/*
 * Implements the editable one-column word grid. The constructor builds the grid and wires clicks,
 * focus loss and Enter according to Options. Each tool then acts in place on the same GridData,
 * whose rows count from 1 and whose words sit in column 1. importFile reads a text file whole,
 * decodes it and appends the words extracted from each line. It shows progress on the status line
 * and stops at a word limit or when the caller's callback says so.
 */
#include "word_list.h"

#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <rt/clipboard.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>

#include <QFile>

namespace kvt3::query {

WordList::WordList(const Options& options, QWidget* parent)
    : rt::GridView(parent), m_options(options),
      m_rows(new rt::GridData({{.name = options.column,
                                .heading = QStringLiteral("单词"),
                                .width = 140,
                                .editable = true}},
                              this)) {
    setGrid(m_rows);
    setFooter([](const rt::GridData& g) {
        // The total counts non-empty cells of column 1, the only column, so rows inserted but
        // never filled are left out.
        return QStringLiteral("总计:") + QString::number(g.nonNullCount(1));
    });
    // Without clickSelection, click() is never reached, so m_selection stays as constructed.
    if (m_options.clickSelection)
        connect(
            this, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers mods) { click(row, mods); });
    // Whatever is typed counts before any button sees the list.
    connect(this, &rt::GridView::focusLost, this, [this] { acceptText(); });
    if (m_options.enterAppends)
        connect(this, &rt::GridView::keyPressed, this, [this](int key, Qt::KeyboardModifiers) {
            // Only Enter on the last row adds one, through insertRow(0), the same call insertBelow
            // makes for the last row; when currentRow() is 0 on an empty list, Enter also adds a
            // first row.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                currentRow() == m_rows->rowCount())
                m_rows->insertRow(0);
        });
}

QString WordList::word(int row) const {
    return m_rows->item(row, 1).toString();
}

QStringList WordList::words() const {
    QStringList out;
    for (int row = 1; row <= m_rows->rowCount(); ++row)
        out << word(row);
    return out;
}

void WordList::setWords(const QStringList& words) {
    // The batch is held until setWords returns, covering the reset and every append.
    const rt::GridBatch batch(*m_rows);
    m_rows->reset();
    for (const QString& w : words)
        m_rows->appendRow({w});
}

void WordList::click(int row, Qt::KeyboardModifiers modifiers) {
    m_selection.click(*m_rows, row, modifiers);
}

void WordList::paste() {
    // With pasteTestsClipboard off, an empty clipboard goes straight to the paste.
    if (m_options.pasteTestsClipboard && rt::clipboard().text().isEmpty()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("剪贴板中没有内容或不能粘贴"),
                       rt::Icon::Information);
        return;
    }
    rt::gridio::pasteFromClipboard(*m_rows);
}

void WordList::sortWords() {
    m_rows->sort(1, true);
}

void WordList::clearWords() {
    m_rows->reset();
}

void WordList::insertAbove() {
    m_rows->insertRow(currentRow());
}

void WordList::insertBelow() {
    const int row = currentRow();
    // Row 0 (none current) or the last row takes insertRow(0); otherwise the row after the current
    // one is used, e.g. current row 3 of 5 inserts at 4.
    m_rows->insertRow(row == 0 || row == m_rows->rowCount() ? 0 : row + 1);
}

void WordList::removeSelected() {
    // Only an empty list is refused; with rows but none selected, deleteRows gets an empty list.
    if (m_rows->rowCount() == 0) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("还没有源文件"),
                       rt::Icon::Information);
        return;
    }
    m_rows->deleteRows(m_rows->selectedRows());
}

void WordList::copyWords() const {
    QString text;
    for (const QString& w : words())
        text += w + QStringLiteral("\r\n");
    rt::clipboard().setText(text);
}

void WordList::saveAs(const QString& title) {
    rt::gridio::saveAsWithDialog(*m_rows, title);
}

QString WordList::chooseImportFile() {
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.filters = {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")}};
    request.defaultExtension = QStringLiteral("TXT");
    // The save dialog serves as an open dialog here, so choosing an existing file must not raise
    // an overwrite question.
    request.overwritePrompt = false;
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    return choice.chosen() ? choice.path : QString();
}

WordList::Import WordList::importFile(const QString& path, int limit, bool replace,
                                      const std::function<bool(int)>& further) {
    Import result;
    // The file is read whole before the list changes: one that cannot be
    // read leaves the words the user had.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    result.opened = true;
    // Reached only after a full read, so opened is true from here even if the file yields no
    // words.
    const rt::GridBatch batch(*m_rows);
    if (replace)
        m_rows->reset();
    const QString text = rt::decodeText(bytes);
    // next is the row the next word will take, counted after the reset when replace is set; it is
    // the number the status line shows.
    int next = m_rows->rowCount() + 1;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (const QString& w : extractWords(line.toString(), m_options.apostropheIsLetter)) {
            m_rows->appendRow({w});
            ++result.added;
            ++next;
        }
        rt::statusLine().setMicrohelp(QStringLiteral("正在导入...") + QString::number(next));
        // The limit is checked only after a whole line, so one line can carry result.added past
        // it: with limit 10 and 8 added, a line of 5 words ends with 13 added and limitReached
        // set.
        if (limit > 0 && result.added >= limit) {
            result.limitReached = true;
            break;
        }
        // further sees the running count after each line, but not after the line that reached the
        // limit.
        if (further && !further(result.added))
            break;
    }
    // The status is cleared on every path past the read, an early stop included.
    rt::statusLine().setMicrohelp(QString());
    return result;
}

} // namespace kvt3::query
