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
    // Room for every line at once, or the hash is built again as it grows.
    const qsizetype lines = file.text.count(u'\n') + 1;
    m_words.reserve(lines);
    m_meanings.reserve(lines);
    m_first.reserve(lines);
    gridio::forEachLine(file.text, file.format, [this](const QStringList& fields) {
        if (fields.size() == 1 && fields[0].isEmpty())
            return;
        m_words << fields[0];
        m_meanings << fields.value(1);
        // The first line wins; rows count from 1, so 0 is a new word.
        if (int& first = m_first[fields[0]]; first == 0)
            first = int(m_words.size());
    });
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
