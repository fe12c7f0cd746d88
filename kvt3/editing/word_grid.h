#pragma once
// The word grid of the three editing windows (group editor, rhyme composer,
// word-bank entry): its columns, the checks on a typed cell and their
// messages, the help text, the cell dialogs of a right-click, the paste of a
// double-click and, in the group editor, the click that reads the word aloud
// and sorts by a heading. Nothing here touches the database.
#include <grid/click_rules.h>
#include <grid/grid_view.h>

#include <QObject>

#include <functional>

namespace kvt {
class Tooltips;
}

namespace kvt3 {

enum class WordGridKind { GroupEditor, RhymeComposer, WordEntry };

QList<rt::GridColumn> wordGridColumns(WordGridKind kind);

// The cell check: true takes the text.
bool wordCellAccepts(const QString& column, const QString& text);
// The item-error text of a rejected cell.
QString wordCellError(WordGridKind kind, const QString& column);
// A pasted text loses one closing CR, LF, form feed or vertical tab.
QString pastedText(QString clip);
// The three-letter tag of the single text dialog for a column.
QString textDialogTag(const QString& column);

class WordGrid : public QObject {
    Q_OBJECT
public:
    // The window owns the view, the rows and the tooltips; the grid wires
    // itself to the view's events.
    WordGrid(WordGridKind kind, rt::GridView* view, rt::GridData* rows, kvt::Tooltips* tips,
             QObject* parent = nullptr);

    WordGridKind kind() const { return m_kind; }
    QString helpText() const;
    // lx2 in the phonetic face (our own face only: the windows ask only
    // when it is registered).
    void setPhoneticMeaning(bool on);
    // Group editor: whether a click reads the row's word aloud (cbx_2).
    void setReadAloud(std::function<bool()> enabled) { m_readAloud = std::move(enabled); }
    // The player, kvt3::playWord unless a test puts its own.
    void setPlayer(std::function<void(const QString& word)> play) { m_play = std::move(play); }

    // Row tools: nothing reaches the database before the save.
    void renumber();        // positions 1 to n in the order shown
    void clearRhymeParts(); // empty texts; the save stores "null"
    // A new empty row (record id 0) just above or below the current row, or
    // appended when there is none; the current row stays on its word.
    int insertRow(bool above);

    void mouseMoved();
    void rightButtonDown(int row);
    void clicked(int row, const rt::GridHit& hit);
    void doubleClicked(int row);

private:
    WordGridKind m_kind;
    rt::GridView* m_view;
    rt::GridData* m_rows;
    kvt::Tooltips* m_tips;
    rt::HeaderSortToggle m_sort; // ib_flag: one direction for all headings
    std::function<bool()> m_readAloud;
    std::function<void(const QString&)> m_play;
};

} // namespace kvt3
