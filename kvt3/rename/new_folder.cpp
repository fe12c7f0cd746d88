#include "new_folder.h"

#include <rt/gbk.h>

#include <QDir>
#include <QFileInfo>

namespace kvt3::rename {

NewFolder makeNewFolder(const QString& parent, const QString& name) {
    QString typed = rt::trimBlanks(name);
    typed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The folder is made inside the parent: an absolute name or a ".." level
    // would leave it.
    if (typed.startsWith(QLatin1Char('/')) ||
        typed.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return NewFolder::Failed;
    QString path = parent + QLatin1Char('/') + typed;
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
