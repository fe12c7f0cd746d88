/*
 * Validates settings fields: each rule pairs a test on the field name with a test on its text and
 * a message. fieldRejection walks the rules in order and returns the message of the first rule
 * that applies and fails, or a null string when every applicable rule accepts.
 */
#include "field_rules.h"

#include <db/database.h>

namespace kvt {

// Text that is not a whole number after trimming counts as 0, so it fails every numeric rule, all
// of which need at least 1.
qint32 fieldNumber(const QString& text) {
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

const QList<FieldRule>& settingsFieldRules() {
    static const QList<FieldRule> rules{
        {[](const QString& f) { return f == QLatin1String("cs"); },
         [](const QString& t) { return fieldNumber(t) >= 3; },
         QStringLiteral("总次数不能小于3次!")},
        {[](const QString& f) { return f == QLatin1String("m3u") || f.startsWith(u'l'); },
         [](const QString& t) {
             const qint32 n = fieldNumber(t);
             return n >= 1 && n <= 60;
         },
         QStringLiteral("不能小于1或大于60!")},
        {[](const QString& f) {
             // Names starting with t except those starting with test; "t1" applies, "test2" does
             // not.
             return f.startsWith(u't') && !f.startsWith(QLatin1String("test"));
         },
         [](const QString& t) { return fieldNumber(t) >= 1; }, QStringLiteral("天数不能小于1天!")},
        {[](const QString& f) { return f == QLatin1String("udsn"); },
         [](const QString& t) { return !t.isEmpty(); }, QStringLiteral("用户数据源名称不能为空!")},
        // The name goes into the data-source store; one that the next start
        // refuses would lock the user out.
        {[](const QString& f) { return f == QLatin1String("udsn"); },
         [](const QString& t) { return isValidDataSourceName(t); },
         QStringLiteral("用户数据源名称无效!")},
    };
    return rules;
}

QString fieldRejection(const QList<FieldRule>& rules, const QString& field, const QString& text) {
    for (const FieldRule& r : rules)
        if (r.applies(field) && !r.accepts(text))
            return r.message;
    return {};
}

} // namespace kvt
