#pragma once
// The statements of the drills.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kvt3::dao {

// A word of a group as the matching game reads it: a null column reads as "".
struct MatchRow {
    QString da;
    QString lx2;
    QString qbf;
};
// The group's words in position order; nullopt when the cursor cannot open,
// with the database's code in *code. A failing fetch ends the list there.
std::optional<QList<MatchRow>> matchRows(QSqlDatabase db, int xh, QString* code = nullptr);

} // namespace kvt3::dao
