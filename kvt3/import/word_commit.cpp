#include "word_commit.h"

#include "import_dao.h"

#include <db/row_batch.h>
#include <grid/grid_data.h>
#include <rt/gbk.h>
#include <rt/textfile.h>

#include <QElapsedTimer>

namespace kvt3::import {

namespace {

constexpr int kMeaningBytes = 50;

// The loop's rows, their marks, and the batch they are written in.
class RowLoop {
public:
    RowLoop(QSqlDatabase db, rt::GridData& grid, const CommitHooks& hooks)
        : m_batch(db), m_grid(grid), m_hooks(hooks) {}

    // Before row `row`: false when Esc ends the loop.
    bool next(int row) {
        if (m_timer.isValid() && m_timer.elapsed() < m_hooks.pauseMs)
            return true;
        commit();
        if (m_hooks.pause)
            m_hooks.pause(row);
        m_timer.start();
        m_atPause = true;
        return !(m_hooks.escapeHeld && m_hooks.escapeHeld());
    }
    // Whether the last next() paused (the keys are tested only then).
    bool paused() const { return m_atPause; }
    void clearPause() { m_atPause = false; }

    void write(int row, const std::function<QString()>& statements) {
        mark(row, m_batch.row(row, statements));
    }
    // Rows a failed commit took back fail too.
    void commit() { mark(0, m_batch.commit()); }

    // A row passed over (no word or no text) can never be stored: it is
    // counted, and goes with the stored ones.
    void skip() { ++skipped; }
    // Rows an Esc left unreached stay in the grid, marked.
    void stopAt(int row) {
        for (int r = row; r <= m_grid.rowCount(); ++r) {
            if (!m_grid.isSelected(r))
                ++unreached;
            m_grid.setSelected(r, true);
        }
    }

    int failures = 0;
    QString firstError;
    int skipped = 0;
    int unreached = 0;

private:
    void mark(int row, const kvt::RowBatch::Result& r) {
        if (row > 0 && m_grid.isSelected(row) != !r.error.isEmpty())
            m_grid.setSelected(row, !r.error.isEmpty());
        if (!r.error.isEmpty())
            ++failures;
        if (firstError.isEmpty())
            firstError = !r.error.isEmpty() ? r.error : r.commitError;
        for (qint64 lost : r.lost) {
            if (!m_grid.isSelected(int(lost)))
                ++failures;
            m_grid.setSelected(int(lost), true);
        }
    }

    kvt::RowBatch m_batch;
    rt::GridData& m_grid;
    const CommitHooks& m_hooks;
    QElapsedTimer m_timer;
    bool m_atPause = false;
};

} // namespace

CommitOutcome commitMeanings(QSqlDatabase db, rt::GridData& grid, bool cut50,
                             const CommitHooks& hooks) {
    dao::MeaningStatements sql(db);
    RowLoop loop(db, grid, hooks);
    const int n = grid.rowCount();
    for (int row = 1; row <= n; ++row) {
        if (!loop.next(row)) {
            loop.stopAt(row);
            break;
        }
        const QString word = rt::trimBlanks(grid.item(row, 1).toString());
        QString meaning = rt::trimBlanks(grid.item(row, 2).toString());
        if (word.isEmpty() || meaning.isEmpty()) {
            loop.skip();
            continue;
        }
        // Two bytes a character at most: a short meaning needs no count.
        if (cut50 && meaning.size() * 2 > kMeaningBytes)
            meaning = rt::gbkLeft(meaning, kMeaningBytes);
        if (cut50 && meaning != grid.item(row, 2).toString())
            grid.setItem(row, 2, meaning); // a row that fails shows what was sent
        loop.write(row, [&]() -> QString {
            if (QString e = sql.count.run({word}); !e.isEmpty())
                return e;
            if (!sql.count.next())
                return QStringLiteral("no count");
            const qint64 held = sql.count.value(0).toLongLong();
            sql.count.next();
            return held > 0 ? QString() : sql.insert.run({word, meaning});
        });
    }
    loop.commit();
    return {loop.failures, loop.firstError, loop.skipped, loop.unreached, {}};
}

CommitOutcome commitExplanations(QSqlDatabase db, rt::GridData& grid, const CommitHooks& hooks) {
    dao::ExplanationStatements sql(db);
    RowLoop loop(db, grid, hooks);
    CommitOutcome out;
    const int n = grid.rowCount();
    for (int row = 1; row <= n; ++row) {
        loop.clearPause();
        if (!loop.next(row)) {
            loop.stopAt(row);
            break;
        }
        if (loop.paused() && hooks.f5Held && hooks.f5Held() && hooks.setNoQuestion)
            hooks.setNoQuestion();
        const QString word = rt::trimBlanks(grid.item(row, 1).toString());
        const QString text = grid.item(row, 2).toString();
        if (word.isEmpty() || text.isEmpty()) {
            loop.skip();
            continue;
        }
        QString lookError = sql.look.run({word});
        if (lookError.isEmpty() && !sql.look.next())
            lookError = QStringLiteral("no answer");
        if (!lookError.isEmpty()) {
            loop.write(row, [&] { return lookError; }); // fails unwritten
            continue;
        }
        const qint64 records = sql.look.value(0).toLongLong();
        const qint64 present = sql.look.value(1).toLongLong();
        sql.look.next(); // done: no read stays open across a savepoint
        if (records == 0) {
            out.missing << WordRow{word, text};
            continue;
        }
        if (present > 0 && !(hooks.noQuestion && hooks.noQuestion())) {
            loop.commit(); // no transaction stays open while the box is up
            if (!hooks.askExtend || !hooks.askExtend(word))
                continue;
        }
        // The extend first: the set would give the empty records a text
        // the extend then takes for one of their own.
        loop.write(row, [&]() -> QString {
            if (present > 0)
                if (QString e = sql.extend.run({QStringLiteral("\r\n") + text, word}); !e.isEmpty())
                    return e;
            return sql.set.run({text, word});
        });
    }
    loop.commit();
    out.failures = loop.failures;
    out.firstError = loop.firstError;
    out.skipped = loop.skipped;
    out.unreached = loop.unreached;
    return out;
}

QString saveMissingWords(const QString& path, const QList<WordRow>& rows) {
    rt::TextWriter out;
    if (!out.open(path, rt::TextWriter::Mode::Replace))
        return out.errorString();
    for (const WordRow& r : rows)
        if (!out.writeLine(r.word + QLatin1Char('\t') + r.text.toString()))
            return out.errorString();
    return out.close() ? QString() : out.errorString();
}

} // namespace kvt3::import
