#pragma once
// The matching game: prompts on the left in group order, the group's words
// dealt on the right. A pair is judged by comparing texts, so a deal keeps
// no permutation and a repeated word pairs with either of its cells.
#include "drills_dao.h"

#include <grid/grid_data.h>

#include <QStringList>

namespace kvt3 {

class RandomSource;

// llk: the left cell qbf, the right cell da, and per row the marks xs (the
// row while its left cell is selected), bz (left cell matched), xs1 and bz1
// (right cell matched).
QList<rt::GridColumn> llkColumns();

class MatchingGame {
public:
    MatchingGame();

    // The board of a group, dealt, in the 单词 mode when the group's first
    // word has no front part (qbf "null"), else in the 口诀 mode. Meanings
    // lose their transcription.
    void load(const QList<dao::MatchRow>& words, RandomSource& random);
    // 口诀 (front parts on the left) or 单词 (meanings on the left): the left
    // column is rewritten and dealt afresh; the counts stay.
    void setWordMode(bool on, RandomSource& random);
    bool wordMode() const { return m_wordMode; }
    // The right column in a new order, every mark cleared, no selection.
    void deal(RandomSource& random);
    // A new deal with the counts back to 0.
    void restart(RandomSource& random);

    // A click on a cell of the board: column "qbf" or "da", anything else
    // (a header, empty space) is no click. False when it did not count.
    bool click(int row, const QString& column);

    // Whether the left or right cell of a row shows as selected or matched.
    bool leftMarked(int row) const;
    bool rightMarked(int row) const;

    int ri() const { return m_ri; }
    int djzs() const { return m_djzs; } // clicks counted
    int zjcs() const { return m_zjcs; } // pairs found
    bool selecting() const { return m_djcs == 2; }
    int selectedRow() const { return m_oldH; }
    // Every left cell matched: statistics and completion are open until a
    // restart, a mode change's new deal included.
    bool finished() const { return m_finished; }
    // Clicks beyond two a word.
    int errors() const { return m_djzs - 2 * m_ri; }
    QString statistics() const;

    rt::GridData& board() { return m_board; }
    const rt::GridData& board() const { return m_board; }

private:
    void writeLeftColumn();
    bool allLeftMatched() const;

    rt::GridData m_board;
    QStringList m_da, m_lx2, m_qbf;
    int m_ri = 0;
    int m_djcs = 1;
    int m_oldH = 0;
    int m_zjcs = 0;
    int m_djzs = 0;
    bool m_wordMode = false;
    bool m_finished = false;
};

} // namespace kvt3
