#include "dictionary.h"

#include <rt/environment.h>
#include <rt/statusline.h>

#include <QFileInfo>

namespace rt {

bool DictionaryTable::exists(const QString& path) {
    return !path.isEmpty() && QFileInfo(resolvePath(path)).isFile();
}

gridio::ImportResult DictionaryTable::load(const QString& path) {
    m_words.clear();
    m_meanings.clear();
    m_first.clear();
    m_unquoted.clear();
    gridio::FileText file = gridio::readImportFile(path);
    m_text = std::move(file.text);
    if (!file.failure.ok())
        return file.failure;
    // Room for every line at once, or the hash is built again as it grows.
    const qsizetype lines = m_text.count(u'\n') + 1;
    m_words.reserve(lines);
    m_meanings.reserve(lines);
    m_first.reserve(lines);
    const QChar* const begin = m_text.constData();
    const QChar* const end = begin + m_text.size();
    // A quoted field's view lasts only while its line is read.
    auto kept = [&](QStringView field) {
        if (field.isEmpty())
            return field.isNull() ? QStringView() : QStringView(u"");
        if (field.data() >= begin && field.data() < end)
            return field;
        m_unquoted.push_back(field.toString());
        return QStringView(m_unquoted.back());
    };
    // Entries with bytes that are no text are left out, and counted.
    int skipped = 0;
    const QChar bad(QChar::ReplacementCharacter);
    gridio::forEachLine(m_text, file.format, [&](const QList<QStringView>& fields) {
        if (fields.size() == 1 && fields[0].isEmpty())
            return;
        if (!file.malformed.isEmpty() &&
            (fields[0].contains(bad) || fields.value(1).contains(bad))) {
            ++skipped;
            return;
        }
        const QStringView word = kept(fields[0]);
        m_words << word;
        m_meanings << kept(fields.value(1));
        // The first line wins; rows count from 1, so 0 is a new word.
        if (int& first = m_first[word]; first == 0)
            first = int(m_words.size());
    });
    gridio::ImportResult r;
    r.skipped = skipped;
    // Every window that looks words up loads here: the count is told once.
    if (skipped > 0)
        statusLine().setMicrohelp(
            QStringLiteral("词典文件中有%1个词条含不能识别的字节，已跳过").arg(skipped));
    if (m_words.isEmpty()) {
        r.error = gridio::ImportResult::Error::Empty;
        r.message = QStringLiteral("文件中没有内容");
        return r;
    }
    r.rows = count();
    return r;
}

int DictionaryTable::scan(const QString& word) const {
    const int i = int(m_words.indexOf(QStringView(word)));
    return i < 0 ? 0 : i + 1;
}

} // namespace rt
