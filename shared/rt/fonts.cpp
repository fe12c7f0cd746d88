/*
 * Registers each font file once per absolute path and keeps its id, so a repeated add returns the
 * first id and removal drops both.
 */
#include "fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

namespace rt {

namespace {
QHash<QString, int>& registered() {
    static QHash<QString, int> ids;
    return ids;
}
} // namespace

int addFontFile(const QString& path) {
    const QString key = QFileInfo(path).absoluteFilePath();
    if (registered().contains(key))
        return registered().value(key);
    const int id = QFontDatabase::addApplicationFont(path);
    // A failed load (-1) is not kept, so a later call tries again.
    if (id >= 0)
        registered().insert(key, id);
    return id;
}

void removeFontFile(const QString& path) {
    const QString key = QFileInfo(path).absoluteFilePath();
    if (registered().contains(key))
        QFontDatabase::removeApplicationFont(registered().take(key));
}

} // namespace rt
