#pragma once
// The import windows' statements on the word bank.
#include <db/row_batch.h>
#include <db/statement.h>

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kvt3::import::dao {

// w_dr: rhyme groups and their words.

// The highest group number, 0 when there is none.
int highestGroup(QSqlDatabase db);
// How many groups carry the number (0 when the count fails).
qint64 groupsNumbered(QSqlDatabase db, int xh);
kvt::Change insertGroup(QSqlDatabase db, int xh, const QString& digitCode,
                        const QString& association, const QString& title);
kvt::Change insertPlainGroup(QSqlDatabase db, int xh, const QString& title);
// How many ungrouped records hold the word.
qint64 ungroupedCount(QSqlDatabase db, const QString& word);
// Moves the word's one ungrouped record into a group.
kvt::Change moveUngrouped(QSqlDatabase db, int xh, int xh1, const QString& front,
                          const QString& back, const QString& word);
// The meaning of the word's latest grouped record, empty when none.
QString latestGroupedMeaning(QSqlDatabase db, const QString& word);
kvt::Change insertWord(QSqlDatabase db, int xh, int xh1, const QString& word,
                       const QString& meaning, const QString& front, const QString& back);

// w_drwb: imported words and explanations, the word bank's checks and repairs.

// The meaning commit's statements: how many records hold a word, and a new
// ungrouped word with its meaning.
struct MeaningStatements {
    explicit MeaningStatements(QSqlDatabase db);
    kvt::Prepared count;  // da
    kvt::Prepared insert; // da, lx2
};
// The explanation commit's: a word's records and how many of them hold an
// explanation; the explanation set where there is none, and extended where
// there is one.
struct ExplanationStatements {
    explicit ExplanationStatements(QSqlDatabase db);
    kvt::Prepared look;   // da -> records, with an explanation
    kvt::Prepared set;    // text, da
    kvt::Prepared extend; // CR LF + text, da
};
// Every record's id, word and meaning.
kvt::Statement entryRows(QSqlDatabase db);
// The records whose meaning begins with "[": id, meaning.
kvt::Statement bracketRows(QSqlDatabase db);
// A meaning rewritten only while the record still holds the old one.
kvt::Change rewriteMeaning(QSqlDatabase db, qint64 id, const QString& old, const QString& meaning);
// The view of words held more than once (kept in the bank).
QString createDuplicateView(QSqlDatabase db);
// The ungrouped records of words held more than once: word, id.
kvt::Statement duplicateRows(QSqlDatabase db);
// How many grouped records hold the word; nullopt when the count fails.
std::optional<qint64> groupedCount(QSqlDatabase db, const QString& word);
// Deletes the record only while it is ungrouped.
kvt::Change deletePoolRecord(QSqlDatabase db, qint64 id);

} // namespace kvt3::import::dao

// w_dresd: spreadsheet rows into the word bank.
namespace kvt3::import::dao {

// Prepared once for a whole store run.
struct DresdStatements {
    explicit DresdStatements(QSqlDatabase db);
    // The remark of the word's first record; no row when the word is new.
    kvt::Prepared firstRemark;
    kvt::Prepared insert;       // da, lx2, lx3
    kvt::Prepared setRemark;    // lx3, da: records without a remark
    kvt::Prepared appendRemark; // CR LF + lx3, da: records with one
    kvt::Prepared replaceMeaning;
    kvt::Prepared supplement; // phonetic, da
};

} // namespace kvt3::import::dao
