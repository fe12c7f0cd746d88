/*
 * Asks for confirmation, then deletes the word record with this id through dao::deleteWordRecord,
 * passing da with it. It returns true only after a successful delete; a refusal returns false
 * quietly, and a failure is reported through talk first.
 */
#include "word_delete.h"

#include "common_dao.h"

namespace kvt3 {

bool deleteWordAsked(QSqlDatabase db, qint64 id, const QVariant& da, rt::Icon askIcon,
                     rt::Icon failureIcon, const rt::Talk& talk) {
    // Only the first answer, OK, goes on; any other answer returns false without touching the
    // database.
    if (talk(QStringLiteral("提示"), QStringLiteral("按确定将删除分表中相同编号的记录"), askIcon,
             rt::Buttons::OkCancel, 2) != rt::Answer::First)
        return false;
    const dao::Change c = dao::deleteWordRecord(db, id, da);
    if (c.ok())
        return true;
    // A failure with no error text means no record matched, either because it is gone or because
    // it has changed.
    const QString why = c.error.isEmpty() ? QStringLiteral("记录不存在或已改变") : c.error;
    talk(QStringLiteral("删除失败"), QStringLiteral("出错信息:") + why, failureIcon);
    return false;
}

} // namespace kvt3
