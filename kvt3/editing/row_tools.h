#pragma once
// Row tools that the entry window and the rhyme composer share.
#include "editing_dao.h"

#include <grid/grid_data.h>
#include <rt/talk.h>

namespace kvt3 {

// Front parts: every row's meaning without its transcription (null for null).
void frontParts(rt::GridData& rows);
// Back parts: word(meaning) for every row, null when either is null; cut to
// cutBytes GBK bytes when cutBytes > 0.
void backParts(rt::GridData& rows, int cutBytes = 0);

// A notice box through the window's talk: "提示", the information icon, OK.
void notice(const rt::Talk& talk, const QString& text);

// The messages where the two windows' look-ups differ.
struct LookUpTexts {
    QString noRow;
    QString blankWord;
};
// Completes row r from the newest record of its word in the word bank; the
// record found, or nullopt once the reason has been shown.
std::optional<dao::GroupWord> lookUpBankWord(QSqlDatabase db, rt::GridData& rows, int r,
                                             const LookUpTexts& texts, const rt::Talk& talk);

} // namespace kvt3
