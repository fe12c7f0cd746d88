#pragma once
// What the learning window keeps and decides, apart from its controls: the
// group loaded and its words, the typed rows and their marks, the pass and
// its record, the walk over the due groups, the hint mode and the play mode.
// Boxes in the middle of an operation go through the window's talk.
#include "learning.h"
#include "learning_dao.h"

#include <grid/grid_data.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>
#include <rt/talk.h>

#include <QDate>
#include <QSqlDatabase>

#include <functional>
#include <optional>

namespace kvt3::learning {

// The typing grid: the word typed (a1) and its mark (a2).
inline const QString kTyped = QStringLiteral("a1");
inline const QString kMark = QStringLiteral("a2");
inline const QString kRight = QStringLiteral("对");
inline const QString kWrong = QStringLiteral("错");
QList<rt::GridColumn> typedColumns(int wordWidth = 80, int markWidth = 80);

// In a first learning, a group with a count either has finished its cycle
// (then it starts again by itself) or asks whether its count goes back to 0.
enum class Cycle { Ready, Ask };
// A drill's result: nothing, the pass recorded, or the next group to load.
enum class AfterDrill { Nothing, Recorded, NextDue, NextNumber };
// Play mode 3 or 4 plays the group's wav files one after another, 5 its mp3.
enum class Playback { None, Wav, Mp3 };

struct Replay {
    std::optional<QString> word; // heard at once
    int seconds = 0;             // then again at this interval; 0 stops it
};

class Session {
public:
    // A group's words and meanings in position order.
    using WordsOf = std::function<DccsSt(int xh)>;
    Session(WordsOf wordsOf, Globals& globals);

    rt::GridData& typed() { return m_typed; }
    const rt::GridData& typed() const { return m_typed; }

    // --- opening: the group to load first, the current one + 1 in a first
    // learning (1 when none is current).
    qint64 open(QSqlDatabase db, const KvtSt& param);
    bool review() const { return m_lsxhq > 0; }
    const KvtSt& parameter() const { return m_param; }
    // "下一组" still leads to a due group.
    bool walkOpen() const { return m_walkOpen; }
    QString title() const;

    // --- the group load
    // The rows a load puts in are no row the learner moves to.
    void setLoading(bool on) { m_loading = on; }
    // Reads the group and its words and starts its typing afresh.
    void load(QSqlDatabase db, int xh);
    // What the hint box shows on a load; nothing leaves it as it is.
    std::optional<QString> loadHint() const;
    // A finished cycle is written to the study record and its count reset
    // (failures shown); Ask: the window asks question().
    Cycle startCycle(QSqlDatabase db, const rt::Talk& talk);
    QString question() const;
    void resetCount(QSqlDatabase db, const rt::Talk& talk);
    // The load is done: whether a pass counts, and its place in the due list.
    void settle();
    // Loads so far: a playback plays one load's words.
    quint64 loads() const { return m_loads; }

    int zxh() const { return m_zxh; }
    std::optional<int> xxcs() const { return m_cs; }
    bool yjs() const { return m_yjs; }
    int dqi() const { return m_dqi; }
    const QStringList& da() const { return m_da; }

    // --- the study record: appended for the loaded group; false when it
    // failed and was shown.
    bool writeStudyRecord(const rt::Talk& talk);

    // --- the pass
    // The pass of the loaded group in one transaction; a failure is shown and
    // leaves the pass to be counted again.
    bool recordPass(QSqlDatabase db, const QDate& sj, const rt::Talk& talk);
    // A leaving focus can count a typed pass.
    bool awaitsTypedPass() const;
    // Every word typed right is a pass, today; a failure is shown once per
    // load.
    void typedPass(QSqlDatabase db, int currentRow, const QDate& today, const rt::Talk& talk);
    AfterDrill drillPassed(int result, QSqlDatabase db, const rt::Talk& talk);
    // "下一组": the number to load, or nothing when every due group is done.
    std::optional<qint64> nextGroup(qint64 shown);
    // After the walk's load: the last due group closes the walk.
    void walked();

    // --- the typed rows
    int wordRows() const; // the rows less the closing one
    bool isWordRow(int row) const { return row >= 1 && row < m_typed.rowCount(); }
    int row() const { return m_row; }
    void typedChanged();
    // Marks the row left right or wrong; a right word left by Enter in play
    // mode 1 is heard first. True when the replay stops (the closing row).
    bool leaveRow(int row, int newRow, bool byReturn,
                  const std::function<void(const QString&)>& play);
    // False while loading.
    bool enterRow(int row);
    QString typedOrStored(int row) const;
    // Clears every typed word and mark (the row count stays).
    void clearTyped();
    // The current row's word, nothing off the words.
    std::optional<QString> currentWord() const;

    // --- hints
    void nextHintMode() { m_prs = learning::nextHintMode(m_prs); }
    QString hintModeName() const { return learning::hintModeName(m_prs); }
    QString rowHint(QSqlDatabase db, int row, bool phonetic) const;
    // The text of a hint button (qbf, hbf, lx3, word, meaning, bt, bmlx;
    // anything else clears).
    QString buttonHint(QSqlDatabase db, const QByteArray& which) const;
    // A group's rhyme; another group's lines take that group's own words.
    QString rhyme(QSqlDatabase db, int xh, const QList<dao::RhymeParts>& parts) const;
    // The double-click on the hint box swaps its face; in mode 2 the meaning
    // and its transcription swap with it. The text to show, if it changes.
    std::optional<QString> faceSwapped(bool toPhonetic, bool chineseFirst, const QString& shown);
    // "数字编码" with its code shown: the words of the word test to open,
    // or nothing when the code is all there is to see.
    std::optional<DccsSt> wordTest(const std::optional<QString>& code) const;

    // --- play mode (the first character of the mode list's entry)
    void setPlayMode(const QString& mode) { m_playMode = mode; }
    const QString& playMode() const { return m_playMode; }
    Playback continuous() const;
    std::optional<Replay> replay(int row, int seconds) const;

    // --- word lists for other windows
    std::optional<DccsSt> drillWords() const; // nothing for a group without words
    QStringList neighbourWords() const;       // up to the first empty one
    // The word a double-click on a typed row looks for in group xh; "" when none.
    QString neighbourCandidate(QSqlDatabase db, int xh, int row) const;

private:
    Globals& m_g;
    WordsOf m_wordsOf;
    rt::GridData m_typed;
    KvtSt m_param;           // bbb
    int m_zdi = 0;           // due groups passed
    int m_lsxhq = 0;         // the group to start with, 0 in a first learning
    int m_dqi = 0;           // 1-based place of the loaded group in the due list
    int m_zxh = 0;           // the loaded group
    std::optional<int> m_cs; // i_xxcs: its count, nothing without a group row
    QDate m_sj;              // i_sj
    QString m_szbm;          // its digit code
    bool m_yjs = false;      // this load's pass was counted
    QStringList m_da, m_zw;  // its words and meanings
    int m_prs = 2;           // hint mode
    int m_row = 0;           // ii_row1: the row the learner is on
    QString m_playMode = QStringLiteral("1");
    bool m_sj1 = false; // mode 2's meaning shows its transcription
    bool m_walkOpen = true;
    bool m_changed = false; // a row was typed since the load
    bool m_loading = false;
    quint64 m_loads = 0;
    bool m_typedPassFailed = false; // this load's typed pass failed to record
};

} // namespace kvt3::learning
