/*
 * Reads a group's words through the data layer and appends each word and its meaning to the list
 * in step.
 */
#include "group_words.h"

#include "base_dao.h"
#include "structs.h"

#include <db/database.h>

namespace kvt3 {

std::optional<QString> appendGroupWords(QSqlDatabase db, DccsSt& list, int xh) {
    QString code;
    const auto words = dao::groupWords(db, xh, &code);
    // A failed read returns its code before anything is appended.
    if (!words)
        return code;
    for (const dao::Word& w : *words) {
        list.dz << w.da;
        list.zw << w.lx2;
    }
    return std::nullopt;
}

} // namespace kvt3
