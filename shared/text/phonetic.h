#pragma once
// Splitting a meaning field into its leading transcription and the rest.
// Fields are GBK texts; positions count GBK bytes, as the stored data was
// written by a program that worked on bytes.
#include <QString>

namespace kvt {

// The leading transcription ("/kat/" with its slashes, or the inside of
// "[kat]"), or "" when the field does not open with one or it holds no
// ASCII letter byte.
QString jqyb(const QString& yb1);

// The field without its leading transcription, trimmed of blanks.
QString qcyb(const QString& yb1);

// The same two as views into the field, for walks over many rows that
// copy nothing; an empty view where jqyb gives "", a null view for a
// null field in qcybView.
QStringView jqybView(QStringView yb1);
QStringView qcybView(QStringView yb1);

// Literal "\n" pairs become line feeds (fs != 1) or vanish (fs == 1).
QString replace1n(const QString& yzf, int fs);

} // namespace kvt
