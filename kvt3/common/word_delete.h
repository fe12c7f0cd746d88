#pragma once
// Deleting one word record on the user's word: asked first (Cancel the
// default), a failure reported with the database's reason.
#include <rt/talk.h>

#include <QSqlDatabase>
#include <QVariant>

namespace kvt3 {

// True when the record is gone; the icons are the asking window's own. The
// record goes only while it holds the word the user sees (da).
bool deleteWordAsked(QSqlDatabase db, qint64 id, const QVariant& da, rt::Icon askIcon,
                     rt::Icon failureIcon, const rt::Talk& talk);

} // namespace kvt3
