#include "new_folder.h"

#include <rt/gbk.h>

#include <QDir>
#include <QFileInfo>

namespace kvt3::rename {

NewFolder makeNewFolder(const QString& parent, const QString& name) {
    QString path = parent + QLatin1Char('/') + rt::trimBlanks(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isDir())
        return NewFolder::Exists;
    // Linux takes a line break in a name; the user never meant one.
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return NewFolder::Failed;
    return QDir().mkdir(path) ? NewFolder::Made : NewFolder::Failed;
}

} // namespace kvt3::rename
