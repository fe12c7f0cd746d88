#pragma once
// The one-column list of English words that the approximate query and the
// two word-list dialogs build up before using it, with the tools that edit
// it. Each window places its own buttons and calls these.
#include "plgl.h"

#include <grid/click_rules.h>
#include <grid/grid_data.h>
#include <grid/grid_view.h>

#include <QStringList>

namespace kvt3::query {

class WordList : public rt::GridView {
    Q_OBJECT
public:
    struct Options {
        QString column = QStringLiteral("da");
        bool apostropheIsLetter = true;
        bool pasteTestsClipboard = true; // "剪贴板中没有内容或不能粘贴"
        bool clickSelection = false;     // plain, Ctrl and Shift clicks select
        bool enterAppends = false;       // Enter on the last row adds a row
    };
    explicit WordList(const Options& options, QWidget* parent = nullptr);

    rt::GridData& rows() { return *m_rows; }
    const rt::GridData& rows() const { return *m_rows; }
    QString word(int row) const;
    QStringList words() const;
    void setWords(const QStringList& words);
    const rt::ClickSelection& selection() const { return m_selection; }

    // The tools; each shows its own message under "提示".
    void paste();
    void sortWords();
    void clearWords();
    void insertAbove();
    void insertBelow();
    void removeSelected();
    void copyWords() const;
    void saveAs(const QString& title);

    // Reads the words of a text file into the list (emptied first when
    // replace), up to limit words (0: no limit), checked after each line;
    // further tells, per line, whether to go on. Status "正在导入..." and the
    // row to come.
    struct Import {
        bool opened = false;
        bool limitReached = false;
        int added = 0;
    };
    Import importFile(const QString& path, int limit, bool replace,
                      const std::function<bool(int taken)>& further = {});
    // The file for importFile, asked for through the save dialog, which also
    // takes the name of a file that is not there; "" when cancelled.
    static QString chooseImportFile();

private:
    void click(int row, Qt::KeyboardModifiers modifiers);

    Options m_options;
    rt::GridData* m_rows;
    rt::ClickSelection m_selection{rt::ClickSelection::Plain::SelectAlone};
};

} // namespace kvt3::query
