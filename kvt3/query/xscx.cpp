/*
 * Builds the approximate query from the GBK bytes of a word. Approximate terms blank, insert
 * wildcards into, reverse or drop bytes of the word, and inside terms take its inner parts. The
 * permutation modes instead produce candidates that CandidateLookup places one at a time into the
 * result grid, from the database, the dictionary table or neither. runQuery trims the word,
 * empties the grid and sends each mode down its path, while permutationRun wraps each look-up with
 * the step and source hooks and turns a dictionary failure into the message that ends the run. The
 * result tools hide repeated words by sorting on da and filtering, and ResultOrder remembers the
 * last sort so that rows shown again are put back in it.
 */
#include "xscx.h"

#include <db/database.h>
#include <rt/gbk.h>

#include <algorithm>

namespace kvt3::query {

namespace {

// Words are cut and joined as GBK bytes; ASCII needs no codec.
bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

QString textOf(const QByteArray& bytes, bool ascii) {
    return ascii ? QString::fromLatin1(bytes) : rt::fromGbk(bytes);
}

class Terms {
public:
    // m_ascii is fixed once per word, so every term of it is decoded the same way: Latin-1 for
    // pure ASCII, GBK otherwise.
    explicit Terms(const QString& word) : m_w(rt::toGbk(word)), m_ascii(isAscii(m_w)) {}
    int n() const { return int(m_w.size()); }
    QByteArray left(int k) const { return m_w.left(k); }
    // from(k) counts from 1, so from(p + 1) is what follows the first p bytes, and from(n + 1) is
    // empty.
    QByteArray from(int k) const { return m_w.mid(k - 1); } // 1-based
    const QByteArray& word() const { return m_w; }
    void equal(const QByteArray& v) { m_out.append({false, textOf(v, m_ascii)}); }
    void like(const QByteArray& v) { m_out.append({true, textOf(v, m_ascii)}); }
    QList<dao::WordTerm> take() { return std::move(m_out); }

private:
    QByteArray m_w;
    bool m_ascii;
    QList<dao::WordTerm> m_out;
};

// For "cat" (n 3) this adds, in order: "tac" exact; "_at", "c_t", "ca_" with each byte blanked;
// "_cat", "c_at", "ca_t", "cat_" with a blank inserted at each of the n+1 places; and "at", "ct",
// "ca" exact with each byte dropped. That is 3n+2 terms.
void level1(Terms& t) {
    const int n = t.n();
    QByteArray reversed = t.word();
    std::reverse(reversed.begin(), reversed.end());
    t.equal(reversed);
    for (int p = 1; p <= n; ++p) {
        QByteArray v = t.word();
        v[p - 1] = '_';
        t.like(v);
    }
    for (int p = 0; p <= n; ++p)
        t.like(t.left(p) + '_' + t.from(p + 1));
    for (int p = 1; p <= n; ++p)
        t.equal(t.left(p - 1) + t.from(p + 1));
}

// For "cat": "__cat", "c__at", "ca__t", "cat__", then "_cat_", "__at" (first byte widened to two
// blanks) and "ca__" (last byte widened); skipFirst drops only "__cat".
void level2(Terms& t, bool skipFirst) {
    const int n = t.n();
    for (int p = skipFirst ? 1 : 0; p <= n; ++p)
        t.like(t.left(p) + "__" + t.from(p + 1));
    t.like('_' + t.word() + '_');
    t.like("__" + t.from(2));
    t.like(t.left(n - 1) + "__");
}

// The same shapes with three blanks: for "cat", "___cat" through "cat___", then "_cat__",
// "__cat_", "___at" and "ca___"; nothing is skipped here.
void level3(Terms& t) {
    const int n = t.n();
    for (int p = 0; p <= n; ++p)
        t.like(t.left(p) + "___" + t.from(p + 1));
    t.like('_' + t.word() + "__");
    t.like("__" + t.word() + '_');
    t.like("___" + t.from(2));
    t.like(t.left(n - 1) + "___");
}

} // namespace

QList<dao::WordTerm> approximateTerms(const QString& word, int level, bool merge) {
    Terms t(word);
    // Merged, levels 1 up to level run in order, at most 3; unmerged, only the level itself runs.
    // Level 3 merged runs level 2 with skipFirst. A level below 1, or above 3 without merge, gives
    // no terms, which runQuery reports as an empty condition.
    for (int i = 1; i <= level && i <= 3; ++i) {
        if (!merge && i != level)
            continue;
        if (i == 1)
            level1(t);
        else if (i == 2)
            level2(t, level == 3 && merge);
        else
            level3(t);
    }
    return t.take();
}

QList<dao::WordTerm> insideTerms(const QString& word) {
    Terms t(word);
    const int n = t.n();
    // For "cats": "ca", "at", "ts", "cat", "ats", "cats"; the whole word is included, and a word
    // of one byte gives no terms.
    for (int j = 2; j <= n; ++j)
        for (int p = 0; p + j <= n; ++p)
            t.equal(t.word().mid(p, j));
    return t.take();
}

dao::GroupRange groupRange(qint64 from, qint64 to) {
    // A from of -1 wins whatever to holds; a to of 0 or below leaves the default range.
    if (from == -1)
        return {dao::GroupRange::Kind::Ungrouped};
    if (to > 0)
        return {dao::GroupRange::Kind::Between, from, to};
    return {};
}

// --- permutations --------------------------------------------------------------

void fullPermutations(const QString& word, qint64 limit, const Candidate& take) {
    const QByteArray letters = rt::toGbk(word);
    const bool ascii = isAscii(letters);
    const int n = int(letters.size());
    // A limit under 5040 has no effect; only a larger one raises the cap.
    const qint64 most = std::max<qint64>(5040, limit);
    QList<bool> used(n, false);
    QByteArray built(n, ' ');
    qint64 taken = 0;
    // False once the run has ended.
    std::function<bool(int)> place = [&](int k) {
        // Bytes are tried in index order, so the first candidate is the word itself and a repeated
        // letter yields repeated candidates: "aab" gives "aab" twice among its six.
        for (int i = 0; i < n; ++i) {
            if (used[i])
                continue;
            built[k] = letters[i];
            used[i] = true;
            if (k + 1 < n) {
                if (!place(k + 1))
                    return false;
            } else if (!take(textOf(built, ascii)) || ++taken >= most) {
                return false;
            }
            used[i] = false;
        }
        return true;
    };
    // An empty word yields no candidate.
    if (n > 0)
        place(0);
}

QStringList partialPermutations(const QString& word) {
    QByteArray w = rt::toGbk(word);
    const bool ascii = isAscii(w);
    QStringList out;
    for (int pass = 0; pass < 2; ++pass) {
        // For "abc": "abc", "bac", "cab", then from "cba": "cba", "bca", "acb"; always 2n strings,
        // with i = 0 repeating the word and then its reverse.
        for (int i = 0; i < w.size(); ++i)
            out << textOf(w.at(i) + w.left(i) + w.mid(i + 1), ascii);
        std::reverse(w.begin(), w.end());
    }
    return out;
}

// --- look-up -------------------------------------------------------------------

CandidateLookup::Outcome CandidateLookup::lookUp(QSqlDatabase db, rt::GridData& grid,
                                                 const QString& candidate, Source source,
                                                 const QString& dictionaryPath) {
    // ListOnly puts the candidate alone in the fourth column, without any look-up.
    if (source == Source::ListOnly) {
        grid.appendRow({{}, {}, {}, candidate, {}, {}, {}, {}});
        return Outcome::Added;
    }
    // Database and DatabaseThenDictionary try the newest record first; only the latter falls
    // through to the dictionary when none is found.
    if (source != Source::Dictionary) {
        if (const auto record = dao::newestRecord(db, candidate)) {
            grid.appendRow(*record, rt::RowOrigin::Retrieved);
            return Outcome::Added;
        }
        if (source == Source::Database)
            return Outcome::NotFound;
    }
    return fromDictionary(grid, candidate, dictionaryPath);
}

CandidateLookup::Outcome
CandidateLookup::fromDictionary(rt::GridData& grid, const QString& candidate, const QString& path) {
    // Existence is checked on every call, but once a load has succeeded the table is kept, even
    // when a later call names another path; a failed load leaves m_loaded false, so the next call
    // tries again.
    if (!rt::DictionaryTable::exists(path))
        return Outcome::NoFile;
    if (!m_loaded) {
        if (!m_table.load(path).ok())
            return Outcome::LoadFailed;
        m_loaded = true;
    }
    const int row = m_table.find(candidate);
    // find returns 0 for a word not in the table.
    if (row == 0)
        return Outcome::NotFound;
    grid.appendRow({-1, {}, {}, candidate, m_table.meaning(row), {}, {}, {}});
    return Outcome::Added;
}

QString CandidateLookup::message(Outcome outcome) {
    switch (outcome) {
    case Outcome::NoFile:
        return QStringLiteral("字典文件不存在或路径设置不正确。");
    case Outcome::LoadFailed:
        return QStringLiteral("导入字典文件失败不能进行字典查询");
    default:
        return {};
    }
}

// --- the run -------------------------------------------------------------------

namespace {

QString permutationRun(QSqlDatabase db, rt::GridData& grid, const QString& word,
                       const RunOptions& o, CandidateLookup& lookup, const RunHooks& hooks,
                       qint64* count) {
    // runQuery has already emptied the grid, so this refusal leaves it empty.
    if (rt::gbkLength(word) < 2)
        return QStringLiteral("字母个数小于2个，不必进行排列查询");
    qint64 cs = 0;
    QString failure;
    {
        const rt::GridBatch batch(grid);
        // Under the dictionary alone a missing or unreadable file ends the
        // run at once: every further candidate would fail the same way.
        const auto look = [&](const QString& candidate) {
            // Without a source hook the database is used; the hook is called for each candidate,
            // so a change during the run takes effect at the next one.
            const Source source = hooks.source ? hooks.source() : Source::Database;
            const auto outcome =
                lookup.lookUp(db, grid, candidate, source,
                              hooks.dictionaryPath ? hooks.dictionaryPath() : QString());
            ++cs;
            // Only under the dictionary source can a failure stop the run; under
            // DatabaseThenDictionary a missing or unreadable file just adds no dictionary rows.
            // Added and NotFound give an empty message, so the run goes on.
            if (source == Source::Dictionary)
                failure = CandidateLookup::message(outcome);
            return failure.isEmpty();
        };
        if (o.mode == Mode::Full) {
            fullPermutations(word, o.limit, [&](const QString& candidate) {
                // The step hook sees the number this candidate will take, cs + 1, before it is
                // looked up.
                if (hooks.step && !hooks.step(cs + 1))
                    return false;
                return look(candidate);
            });
            // The source is asked once more here, and ListOnly rows are kept as they are; partial
            // runs never hide repeats.
            if (failure.isEmpty() && o.hideRepeats &&
                (!hooks.source || hooks.source() != Source::ListOnly))
                hideRepeatedWords(grid);
        } else {
            for (const QString& candidate : partialPermutations(word))
                if (!look(candidate))
                    break;
        }
    }
    if (count)
        *count = cs;
    if (!failure.isEmpty())
        return failure;
    // The total is told only above 5050 candidates: a word of eight letters under a limit of 10000
    // stops at 10000 and reports that number.
    if (cs > 5050)
        return QStringLiteral("查询结束。排列总数为:") + QString::number(cs);
    return {};
}

} // namespace

QString runQuery(QSqlDatabase db, rt::GridData& grid, const QString& text, const RunOptions& o,
                 CandidateLookup& lookup, const RunHooks& hooks, qint64* count) {
    // Zeroed first, so every early return reports no candidates.
    if (count)
        *count = 0;
    const QString word = rt::trimBlanks(text);
    if (word.isEmpty())
        return QStringLiteral("单词为空不能查询");
    // The grid is emptied before any mode runs, so even a refused permutation run leaves it empty.
    grid.reset();
    if (o.mode == Mode::Full || o.mode == Mode::Partial)
        return permutationRun(db, grid, word, o, lookup, hooks, count);
    const QList<dao::WordTerm> terms =
        o.mode == Mode::Inside ? insideTerms(word) : approximateTerms(word, o.level, o.merge);
    // Empty for an inside query on a one-byte word, or for a level that yields no terms.
    if (terms.isEmpty())
        return QStringLiteral("查询条件为空，不能进行该操作。");
    const rt::RetrieveResult r =
        dao::wordsMatching(terms, groupRange(o.from, o.to)).retrieve(grid, db);
    // Repeats are hidden even when the retrieve failed, on whatever rows it left.
    if (o.hideRepeats)
        hideRepeatedWords(grid);
    return r.ok() ? QString() : r.error;
}

// --- result tools ----------------------------------------------------------------

void hideRepeatedWords(rt::GridData& grid) {
    if (grid.rowCount() == 0)
        return;
    // The filter is cleared first so that rows hidden by an earlier call come back and take part
    // again.
    grid.setFilter({});
    grid.applyFilter();
    grid.sort(QStringLiteral("da"), true);
    // After the sort equal words stand together, and the filter keeps the first of each run:
    // apple, apple, bear shows apple, bear.
    grid.setFilter(rt::RowPredicate::differsFromPrevious(QStringLiteral("da")));
    grid.applyFilter();
}

QString answersText(const rt::GridData& grid) {
    QString out;
    for (int row = 1; row <= grid.rowCount(); ++row)
        out += grid.item(row, QStringLiteral("da")).toString() + QStringLiteral("\r\n");
    return out;
}

qint64 recordId(const rt::GridData& grid, int row) {
    const QVariant id = grid.item(row, QStringLiteral("编号"));
    // A null id, or one below 0, gives 0.
    return id.isNull() ? 0 : std::max<qint64>(0, id.toLongLong());
}

void ResultOrder::headingClicked(rt::GridData& grid, const rt::GridHit& hit) {
    // A click off a heading, or on a heading without a column name, leaves both the order and the
    // toggle untouched.
    if (hit.kind != rt::GridHit::Heading || hit.column.isEmpty())
        return;
    m_column = hit.column;
    m_ascending = m_toggle.next();
    grid.sort(m_column, m_ascending);
}

void ResultOrder::hideRepeats(rt::GridData& grid) {
    // On an empty grid the remembered order is kept.
    if (grid.rowCount() == 0)
        return;
    hideRepeatedWords(grid);
    sortedByWord();
}

void ResultOrder::sortedByWord() {
    m_column = QStringLiteral("da");
    m_ascending = true;
}

void ResultOrder::showAll(rt::GridData& grid) {
    grid.setFilter({});
    grid.applyFilter();
    // Rows that come back stand after the others until sorted again.
    grid.sort(m_column, m_ascending);
}

} // namespace kvt3::query
