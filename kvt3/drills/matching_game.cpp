#include "matching_game.h"

#include "random.h"
#include <kvt3/common/statistics.h>

#include <text/phonetic.h>

#include <utility>

namespace kvt3 {

namespace {
const QString kLeft = QStringLiteral("qbf");
const QString kRight = QStringLiteral("da");
} // namespace

QList<rt::GridColumn> llkColumns() {
    auto mark = [](const char* name) {
        return rt::GridColumn{
            .name = QString::fromLatin1(name), .type = rt::ColumnType::Long, .hidden = true};
    };
    // Both texts stay editable: the pair test takes whatever the cell holds.
    return {
        {.name = kLeft,
         .heading = QStringLiteral("前部分"),
         .width = 420,
         .limit = 100,
         .editable = true},
        {.name = kRight,
         .heading = QStringLiteral("后部分"),
         .width = 230,
         .limit = 50,
         .editable = true},
        mark("xs"),
        mark("bz"),
        mark("xs1"),
        mark("bz1"),
    };
}

MatchingGame::MatchingGame() : m_board(llkColumns()) {}

void MatchingGame::load(const QList<dao::MatchRow>& words, RandomSource& random) {
    m_da.clear();
    m_lx2.clear();
    m_qbf.clear();
    for (const dao::MatchRow& w : words) {
        m_da << w.da;
        m_lx2 << kvt::qcyb(w.lx2);
        m_qbf << w.qbf;
    }
    m_ri = int(words.size());
    m_board.beginBatch();
    m_board.reset();
    for (int i = 0; i < m_ri; ++i)
        m_board.insertRow(0);
    m_board.endBatch();
    // Only the first word decides; later words without a front part show "null".
    m_wordMode = !m_qbf.isEmpty() && m_qbf.front() == QLatin1String("null");
    writeLeftColumn();
    m_djzs = 0;
    m_zjcs = 0;
    m_finished = false;
    deal(random);
}

void MatchingGame::writeLeftColumn() {
    m_board.assignColumn(m_board.column(kLeft), m_wordMode ? m_lx2 : m_qbf);
}

void MatchingGame::setWordMode(bool on, RandomSource& random) {
    m_wordMode = on;
    writeLeftColumn();
    deal(random);
}

void MatchingGame::deal(RandomSource& random) {
    QList<int> ki(m_ri);
    for (int k = 0; k < m_ri; ++k)
        ki[k] = k;
    // Downward, one draw from 1 to i for each i.
    for (int i = m_ri; i >= 1; --i)
        std::swap(ki[i - 1], ki[random.draw(1, i) - 1]);
    m_board.beginBatch();
    for (int row = 1; row <= m_ri; ++row) {
        m_board.setItem(row, kRight, m_da[ki[row - 1]]);
        for (const char* mark : {"xs", "bz", "xs1", "bz1"})
            m_board.setItem(row, QString::fromLatin1(mark), 0);
    }
    m_board.endBatch();
    m_djcs = 1;
}

void MatchingGame::restart(RandomSource& random) {
    deal(random);
    m_finished = false;
    m_djzs = 0;
    m_zjcs = 0;
}

bool MatchingGame::click(int row, const QString& column) {
    if (row < 1 || row > m_board.rowCount() || (column != kLeft && column != kRight))
        return false;
    if (m_djcs == 1 && column == kLeft) {
        // A matched left cell can be selected again, though it pairs no more.
        m_board.setItem(row, QStringLiteral("xs"), row);
        m_oldH = row;
        m_djcs = 2;
    } else if (m_djcs == 2 && column == kRight) {
        const QString word = m_da.value(m_oldH - 1);
        const bool same = m_board.item(row, kRight).toString() == word;
        const bool leftFound = m_board.item(m_oldH, QStringLiteral("bz")).toInt() == 1;
        const bool rightFound = m_board.item(row, QStringLiteral("bz1")).toInt() == 1;
        // A word paired before is no new pair: counted again, it would pass
        // a game with words never paired. A prompt answered before lets go
        // of its selection; a word cell taken before is as a wrong one, so
        // the other cell of a repeated word can still be chosen.
        if (same && leftFound) {
            m_djcs = 1;
        } else if (same && !rightFound) {
            ++m_zjcs;
            m_board.setItem(m_oldH, QStringLiteral("bz"), 1);
            m_board.setItem(row, QStringLiteral("xs1"), row);
            m_board.setItem(row, QStringLiteral("bz1"), 1);
            // In the rhyme mode the word shows its meaning once found, and
            // then no longer equals the word.
            if (!m_wordMode)
                m_board.setItem(row, kRight, word + u'(' + m_lx2.value(m_oldH - 1) + u')');
            m_djcs = 1;
        }
    }
    ++m_djzs;
    if (allLeftMatched())
        m_finished = true;
    return true;
}

bool MatchingGame::allLeftMatched() const {
    for (int row = 1; row <= m_board.rowCount(); ++row)
        if (m_board.item(row, QStringLiteral("bz")).toInt() != 1)
            return false;
    return m_board.rowCount() > 0;
}

bool MatchingGame::leftMarked(int row) const {
    return m_board.item(row, QStringLiteral("xs")).toInt() == row ||
           m_board.item(row, QStringLiteral("bz")).toInt() == 1;
}

bool MatchingGame::rightMarked(int row) const {
    return m_board.item(row, QStringLiteral("xs1")).toInt() == row ||
           m_board.item(row, QStringLiteral("bz1")).toInt() == 1;
}

QString MatchingGame::statistics() const {
    // Every word counts as marked: the word list's line with the clicks
    // beyond two a word as its errors.
    return statisticsText(MarkCount{.wrong = errors()}, m_ri);
}

} // namespace kvt3
