/*
 * Session keeps the learning window's state between its controls and the database: the open
 * parameters, the loaded group (m_zxh, count m_cs, date m_sj), its words m_da, meanings m_zw, and
 * the typing grid m_typed of one row per word plus a closing row. open must come before load, and
 * load before the calls that read the group. leaveRow marks typed rows, typedPass and drillPassed
 * record a pass, and nextGroup and walked choose the next group. In review (m_lsxhq nonzero) the
 * walk follows m_param.fxh, setting each passed group to 0; in first learning it moves to the next
 * number.
 */
#include "session.h"

#include <kvt3/common/common_dao.h>
#include <review/schedule.h>
#include <rt/environment.h>
#include <rt/statusline.h>
#include <text/phonetic.h>

namespace kvt3::learning {

QList<rt::GridColumn> typedColumns(int wordWidth, int markWidth) {
    // kTyped is the cell the user types into; kMark takes the kRight or kWrong mark that leaveRow
    // sets.
    return {{.name = kTyped,
             .heading = QStringLiteral("单词"),
             .width = wordWidth,
             .editable = true,
             .acceptEachKey = true},
            {.name = kMark, .heading = QStringLiteral("对错"), .width = markWidth}};
}

Session::Session(WordsOf wordsOf, Globals& globals)
    : m_g(globals), m_wordsOf(std::move(wordsOf)), m_typed(typedColumns()) {}

// --- opening -------------------------------------------------------------------

qint64 Session::open(QSqlDatabase db, const KvtSt& param) {
    m_param = param;
    m_zdi = int(param.fxh.size());
    m_lsxhq = param.dxh;
    // A review with fewer than two due groups has no other group to walk to, so the walk starts
    // closed.
    if (m_lsxhq > 0 && m_zdi < 2)
        m_walkOpen = false;
    // Every open starts in mode 2, ChineseFirst.
    m_prs = 2;
    if (m_lsxhq != 0)
        return m_lsxhq;
    // Wide: the current group + 1 must not overflow.
    const std::optional<int> current = dao::currentGroup(db);
    // First learning starts after the highest current group: 41 gives 42, while none or a value of
    // 0 or less gives 1.
    return !current || *current <= 0 ? 1 : qint64(*current) + 1;
}

QString Session::title() const {
    return m_lsxhq == 0 ? QStringLiteral("背单词（初记）") : QStringLiteral("背单词（复习）");
}

// --- the group load --------------------------------------------------------------

void Session::load(QSqlDatabase db, int xh) {
    m_zxh = xh;
    // A number without a group row has no count and no date.
    const std::optional<dao::GroupRecord> rec = dao::groupRecord(db, xh);
    m_cs = rec ? std::optional<int>(int(rec->cs)) : std::nullopt;
    m_sj = rec ? rec->sj : QDate();
    m_szbm = rec ? rec->szbm : QString();

    ++m_loads;
    m_typedPassFailed = false;
    m_typed.reset();
    const DccsSt words = m_wordsOf(xh);
    m_da = words.dz;
    m_zw = words.zw;
    m_typed.beginBatch();
    // n words and the closing row make n + 1 rows; 5 words give rows 1 to 6, with row 6 closing.
    for (int i = 0; i <= m_da.size(); ++i) // the words and the closing row
        m_typed.appendRow({});
    m_typed.endBatch();
    m_row = 1;
    // m_yjs marks a pass already recorded for this load, so each load starts unrecorded.
    m_yjs = false;
    m_changed = false;
}

std::optional<QString> Session::loadHint() const {
    switch (learning::hintMode(m_prs)) {
    case HintMode::ChineseAfter:
        // ChineseAfter opens with the group's digit code, if it has one.
        if (m_szbm.isEmpty())
            return std::nullopt;
        return QStringLiteral("数字编码:") + m_szbm;
    case HintMode::ChineseFirst:
        // ChineseFirst opens with the first meaning's qcyb face and "(?)", or "" when the group
        // has no words.
        return m_zw.isEmpty() ? QString() : kvt::qcyb(m_zw[0]) + QStringLiteral("(?)");
    case HintMode::FrontFirst:
        break;
    }
    return std::nullopt;
}

Cycle Session::startCycle(QSqlDatabase db, const rt::Talk& talk) {
    // Only a first learning whose stored count is above 0 is checked; review, count 0 or no group
    // row go straight on.
    if (m_lsxhq != 0 || !m_cs || *m_cs <= 0)
        return Cycle::Ready;
    // A cycle is finished when the count exceeds what passTotal allows, or when the date lies more
    // than fxd[7] days before today.
    const bool finished = kvt::passTotal(m_g.xxcs1) < *m_cs ||
                          (m_sj.isValid() && m_sj < m_g.dqsj.addDays(-m_g.fxd[7]));
    // Not finished: the caller asks the user with question() and may call resetCount.
    if (!finished)
        return Cycle::Ask;
    // The old count and date go to the file before the reset; if writing fails, the count is kept.
    if (!writeStudyRecord(talk))
        return Cycle::Ready;
    const QString error = dao::resetCount(db, m_zxh);
    if (!error.isEmpty()) {
        talk(QStringLiteral("提示"), QStringLiteral("出错信息:") + error);
        return Cycle::Ready;
    }
    // Changed in memory only after the database reset succeeded.
    m_cs = 0;
    rt::statusLine().setMicrohelp(
        QStringLiteral("原学习情况已保存在'学习记录.txt'中。将开始新一轮的学习"));
    return Cycle::Ready;
}

QString Session::question() const {
    return QStringLiteral("初学学习次数应该为零，按确定学习次数清零；按取消将进入下一组学习；"
                          "按Esc键关闭背单词窗口。本组主序号：") +
           QString::number(m_zxh);
}

void Session::resetCount(QSqlDatabase db, const rt::Talk& talk) {
    const QString error = dao::resetCount(db, m_zxh);
    if (error.isEmpty())
        m_cs = 0;
    else
        talk(QStringLiteral("提示"), QStringLiteral("出错信息:") + error);
}

void Session::settle() {
    // g_cs decides whether later passes of this load are recorded; m_dqi is the group's 1-based
    // due position, or 0.
    m_g.g_cs = passCounts(m_lsxhq == 0, m_cs, m_sj, m_g.dqsj, m_g.fxd);
    m_dqi = fxhi(m_param.fxh, m_zxh);
}

bool Session::writeStudyRecord(const rt::Talk& talk) {
    const QString path = rt::programFolder() + u'/' + kStudyRecordName;
    const QString error = appendStudyRecord(path, m_zxh, m_cs, m_sj);
    if (error.isEmpty())
        return true;
    talk(QStringLiteral("提示"), error);
    return false;
}

// --- the pass ------------------------------------------------------------------

bool Session::recordPass(QSqlDatabase db, const QDate& sj, const rt::Talk& talk) {
    // First learning is a count of exactly 0; a group without a row has no count and is not
    // treated as first learning.
    const bool firstLearning = m_cs && *m_cs == 0;
    // A review pass already recorded for this load does nothing; a first learning stores its date
    // again.
    if (!firstLearning && m_yjs)
        return true;
    // !m_yjs adds one to the count only on the first recorded pass of the load.
    const QString error = dao::recordPass(db, m_zxh, firstLearning, sj, !m_yjs);
    if (!error.isEmpty()) {
        talk(QStringLiteral("提示"), QStringLiteral("出错信息:") + error);
        return false;
    }
    m_yjs = true;
    // Clearing g_cs stops awaitsTypedPass, typedPass and drillPassed from recording the same load
    // again.
    m_g.g_cs = false;
    // In review the passed group's due entry becomes 0, so nextDue and fxzt skip it.
    if (m_lsxhq > 0 && m_zdi > 0) {
        m_dqi = fxhi(m_param.fxh, m_zxh);
        if (m_dqi >= 1)
            m_param.fxh[m_dqi - 1] = 0;
    }
    return true;
}

bool Session::awaitsTypedPass() const {
    // One row means only the closing row, with no words to type.
    return m_typed.rowCount() != 1 && m_g.g_cs;
}

void Session::typedPass(QSqlDatabase db, int currentRow, const QDate& today, const rt::Talk& talk) {
    m_row = currentRow;
    const int n = wordRows();
    int k = 0;
    // Counts kRight marks over the word rows; 5 words all right give k = 5 = n.
    for (int row = 1; row <= n; ++row)
        if (m_typed.item(row, kMark).toString() == kRight)
            ++k;
    // A failed recording is shown once: each later focus loss of this load
    // would show the same box again. The next load tries again.
    if (k == n && m_g.g_cs && !m_typedPassFailed)
        m_typedPassFailed = !recordPass(db, today, talk);
}

AfterDrill Session::drillPassed(int result, QSqlDatabase db, const rt::Talk& talk) {
    // Only result 1, a passed drill, moves anything.
    if (result != 1)
        return AfterDrill::Nothing;
    if (m_g.g_cs) {
        recordPass(db, m_g.dqsj, talk);
        return AfterDrill::Recorded;
    }
    // Without a pass to record, review moves along the open walk and first learning moves to the
    // next number.
    if (m_lsxhq > 0 && m_zdi > 0 && m_walkOpen)
        return AfterDrill::NextDue;
    return AfterDrill::NextNumber;
}

std::optional<qint64> Session::nextGroup(qint64 shown) {
    // First learning simply takes the shown number plus one.
    if (m_lsxhq == 0)
        return shown + 1;
    const std::optional<int> next = nextDue(m_param.fxh, m_dqi);
    if (!next || *next < 1) {
        m_walkOpen = false; // every due group is done
        return std::nullopt;
    }
    return *next;
}

void Session::walked() {
    // With all but one entry done there is no other group left to walk to.
    if (m_lsxhq != 0 && fxzt(m_param.fxh))
        m_walkOpen = false;
}

// --- the typed rows ------------------------------------------------------------

int Session::wordRows() const {
    // The closing row is not a word row; an empty grid gives 0, not -1.
    return qMax(0, m_typed.rowCount() - 1);
}

void Session::typedChanged() {
    m_changed = true;
}

bool Session::leaveRow(int row, int newRow, bool byReturn,
                       const std::function<void(const QString&)>& play) {
    // Ignored while loading, when nothing was typed or cleared since the load, and on rows below
    // 1.
    if (m_loading || !m_changed || row < 1)
        return false;
    const QString text = m_typed.item(row, kTyped).toString();
    // An emptied cell loses its mark.
    if (text.isEmpty()) {
        m_typed.setItem(row, kMark, QString());
    } else if (row < m_typed.rowCount()) {
        const QString& stored = m_da.value(row - 1);
        if (typedRight(text, stored)) {
            // The word is said only when the row is left with Return and the play mode is "1".
            if (byReturn && m_playMode == QLatin1String("1"))
                play(stored);
            m_typed.setItem(row, kMark, kRight);
        } else {
            m_typed.setItem(row, kMark, kWrong);
        }
    }
    // Tells the caller that the row being entered is the closing row.
    return newRow == m_typed.rowCount();
}

bool Session::enterRow(int row) {
    if (m_loading)
        return false;
    m_row = row;
    return true;
}

QString Session::typedOrStored(int row) const {
    QString word = m_typed.item(row, kTyped).toString();
    // An empty cell on a word row falls back to the stored word.
    if (word.isEmpty() && isWordRow(row))
        word = m_da.value(row - 1);
    return word;
}

void Session::clearTyped() {
    m_changed = true;
    // The closing row is left as it is; m_changed lets the next leaveRow mark again.
    for (int row = 1; row < m_typed.rowCount(); ++row) {
        m_typed.setItem(row, kTyped, QString());
        m_typed.setItem(row, kMark, QString());
    }
}

std::optional<QString> Session::currentWord() const {
    if (!isWordRow(m_row))
        return std::nullopt;
    return m_da.value(m_row - 1);
}

// --- hints ---------------------------------------------------------------------

QString Session::rowHint(QSqlDatabase db, int row, bool phonetic) const {
    std::optional<QString> front;
    // The stored front part is read only in FrontFirst mode and on word rows; wordText gives
    // nothing when there is no record.
    if (learning::hintMode(m_prs) == HintMode::FrontFirst && row >= 1 && row <= m_da.size())
        front = dao::wordText(db, "qbf", m_zxh, row);
    return learning::rowHint(m_prs, row, m_da, m_zw, phonetic, front);
}

QString Session::buttonHint(QSqlDatabase db, const QByteArray& which) const {
    // Each name given to wordText or groupText must be on that call's allow-list.
    if (which == "qbf" || which == "hbf" || which == "lx3")
        return dao::wordText(db, which.constData(), m_zxh, m_row).value_or(QString());
    if (which == "word")
        return isWordRow(m_row) ? m_da.value(m_row - 1) : QString();
    if (which == "meaning")
        return isWordRow(m_row) ? m_zw.value(m_row - 1) : QString();
    if (which == "bt" || which == "bmlx")
        return dao::groupText(db, which.constData(), m_zxh).value_or(QString());
    return {};
}

QString Session::rhyme(QSqlDatabase db, int xh, const QList<dao::RhymeParts>& parts) const {
    const std::optional<QString> title = dao::groupText(db, "bt", xh);
    // The current group uses the lists already loaded; any other group is fetched through
    // m_wordsOf.
    const DccsSt words = xh == m_zxh ? DccsSt{m_da, m_zw} : m_wordsOf(xh);
    QList<std::pair<QVariant, QVariant>> lines;
    for (const dao::RhymeParts& p : parts)
        lines.append({p.qbf, p.hbf});
    return composeRhyme(title, lines, words.dz, words.zw);
}

std::optional<QString> Session::faceSwapped(bool toPhonetic, bool chineseFirst,
                                            const QString& shown) {
    // The meaning of the current row, or "" past the end.
    const QString meaning = m_zw.value(m_row - 1);
    if (toPhonetic) {
        // The phonetic face appears only in ChineseFirst mode while the box still shows a "(?)"
        // face; m_sj1 remembers the swap.
        if (!chineseFirst || !shown.endsWith(QLatin1String("(?)")))
            return std::nullopt;
        m_sj1 = true;
        return kvt::jqyb(meaning);
    }
    // Turning back needs an earlier swap; with an empty phonetic the plain meaning returns,
    // otherwise the qcyb face, either with "(?)".
    if (!chineseFirst || !m_sj1)
        return std::nullopt;
    m_sj1 = false;
    const QString yb = kvt::jqyb(meaning);
    return (yb.isEmpty() ? meaning : kvt::qcyb(meaning)) + QStringLiteral("(?)");
}

std::optional<DccsSt> Session::wordTest(const std::optional<QString>& code) const {
    // Nothing on the first row when a code is given; otherwise the current group's words, or an
    // empty list for group 0.
    if (m_row <= 1 && code && !code->isEmpty())
        return std::nullopt;
    return m_zxh > 0 ? m_wordsOf(m_zxh) : DccsSt{};
}

// --- play mode -----------------------------------------------------------------

Playback Session::continuous() const {
    // Modes "3" and "4" play WAV, "5" plays MP3, and any other mode plays nothing continuously.
    if (m_playMode == QLatin1String("3") || m_playMode == QLatin1String("4"))
        return Playback::Wav;
    if (m_playMode == QLatin1String("5"))
        return Playback::Mp3;
    return Playback::None;
}

std::optional<Replay> Session::replay(int row, int seconds) const {
    if (row < 1)
        return std::nullopt;
    // Returns an empty Replay, not nothing, when there is no replay; seconds 1 sets the time but
    // no word.
    const bool replays = m_playMode == QLatin1String("2") || continuous() == Playback::Wav;
    Replay r;
    if (replays && isWordRow(row)) {
        if (seconds > 1)
            r.word = m_da.value(row - 1);
        r.seconds = seconds;
    }
    return r;
}

// --- word lists for other windows ------------------------------------------------

std::optional<DccsSt> Session::drillWords() const {
    const int n = wordRows();
    if (n < 1)
        return std::nullopt;
    // Takes the first n entries, so the lists match the typing rows.
    return DccsSt{m_da.mid(0, n), m_zw.mid(0, n)};
}

QStringList Session::neighbourWords() const {
    QStringList words;
    const int n = qMin(int(m_da.size()), m_typed.rowCount() - 1);
    // Stops at the first empty word, so words after a gap are left out.
    for (int i = 0; i < n && !m_da[i].isEmpty(); ++i)
        words << m_da[i];
    return words;
}

QString Session::neighbourCandidate(QSqlDatabase db, int xh, int row) const {
    return learning::neighbourCandidate(
        row, m_typed.rowCount(), m_typed.item(row, kTyped).toString(),
        row > 1 ? m_typed.item(row - 1, kTyped).toString() : QString(),
        [db, xh](int position) { return dao::wordText(db, "da", xh, position); });
}

} // namespace kvt3::learning
