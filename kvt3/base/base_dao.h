#pragma once
// The statements every room needs: a group's words.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kvt3::dao {

// One group's words in position order; nullopt when the cursor cannot open.
struct Word {
    QString da;
    QString lx2;
};
std::optional<QList<Word>> groupWords(QSqlDatabase db, int xh, QString* error = nullptr);

} // namespace kvt3::dao
