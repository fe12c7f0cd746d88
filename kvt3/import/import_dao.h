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
