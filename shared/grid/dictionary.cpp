#include "dictionary.h"

#include <rt/environment.h>

#include <QFileInfo>

namespace rt {

bool DictionaryTable::exists(const QString& path) {
    return !path.isEmpty() && QFileInfo(resolvePath(path)).isFile();
}

gridio::ImportResult DictionaryTable::load(const QString& path) {
    m_words.clear();
    m_meanings.clear();
    m_first.clear();
    const gridio::FileText file = gridio::readImportFile(path);
    if (!file.failure.ok())
        return file.failure;
    const QList<QStringList> lines = gridio::parseFields(file.text, file.format);
    m_words.reserve(lines.size());
    m_meanings.reserve(lines.size());
    m_first.reserve(lines.size());
    for (const QStringList& fields : lines) {
        if (fields.size() == 1 && fields[0].isEmpty())
            continue;
        m_words << fields[0];
        m_meanings << fields.value(1);
        if (!m_first.contains(fields[0])) // the first line wins
            m_first.insert(fields[0], int(m_words.size()));
    }
    gridio::ImportResult r;
    if (m_words.isEmpty()) {
        r.error = gridio::ImportResult::Error::Empty;
        r.message = QStringLiteral("文件中没有内容");
        return r;
    }
    r.rows = count();
    return r;
}

int DictionaryTable::scan(const QString& word) const {
    const int i = int(m_words.indexOf(word));
    return i < 0 ? 0 : i + 1;
}

} // namespace rt
