#pragma once
// The three rhyme text layouts, read a row at a time. Rows are taken as GBK
// bytes and every position is a 1-based byte position; a double-byte
// character is never a letter, a digit or a bracket, and is never
// lower-cased.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kvt3::import {

enum class RhymeLayout { Bracket, Hash, Tab };

// "简单" is the tab layout; otherwise a "#" in row 2 picks the hash layout.
RhymeLayout chooseLayout(bool simple, const QString& row2);

// Carried from row to row through one store run: the bracket positions the
// latest rows recorded.
struct RhymeParserState {
    int zwz1 = 0; // first "["
    int zwz3 = 0; // first "]"
    int zwz4 = 0; // second "["
    int zwz5 = 0; // second "]"
};

struct RhymeBox {
    QString title;
    QString text;
};

struct RhymeRow {
    enum class Kind { Title, Word, Rejected };
    Kind kind = Kind::Title;
    // A title: its text; a bracketed one also its number, digit code and
    // association text.
    QString title;
    bool bracketed = false;
    int number = 0;
    QString digitCode;
    QString association;
    // A word row.
    QString word;
    QString meaning;
    QString front;
    QString back;
    int wz1 = 0; // word start (or its separator)
    int wz3 = 0; // opening parenthesis
    int wz4 = 0; // closing parenthesis
    // A rejected row: the boxes to show, in order.
    QList<RhymeBox> boxes;
};

// One row of the text; rowNumber (from 1) names the row in a refusal.
RhymeRow parseRhymeRow(RhymeLayout layout, const QString& row, int rowNumber,
                       RhymeParserState& state);

// The GBK bytes between positions a and b, both included (1-based); empty
// when b < a, cut at the end of the bytes.
QByteArray bytesBetween(const QByteArray& bytes, int a, int b);
// Blanks (0x20) off both ends, nothing else.
QByteArray trimBlankBytes(const QByteArray& bytes);
// For each byte whether a character starts there.
QList<bool> characterStarts(const QByteArray& bytes);

} // namespace kvt3::import
