#include "sources.h"

#include "word_list.h"

#include <algorithm>

namespace mikvt {

namespace {

// A bound as written: blanks around a number; anything else, or a number
// below 1, is group 1.
int bound(const QString& text) {
    return std::max(1, numberValue(text.trimmed()));
}

} // namespace

DueRead wfxzq(QSqlDatabase db, const QDate& day, const kvt::Offsets& fxd) {
    DueRead due = readDueGroups(db, day, fxd);
    if (due.groups.size() > kMaxDueGroups)
        due.groups.resize(kMaxDueGroups);
    return due;
}

LoadResult fxsjload(QSqlDatabase db, const QList<kvt::DueGroup>& zxh, int iend,
                    rt::GridData& list) {
    // One model reset for the whole load, not a signal per row.
    const rt::GridBatch batch(list);
    WordRowWriter writer(list);
    const auto write = [&writer](int xh, const QString& bt, const QString& da, const QString& lx2) {
        writer.add(xh, bt, da, lx2);
    };
    const int last = std::min(iend, int(zxh.size()));
    for (int i = 0; i < last; ++i) {
        writer.restart();
        const LoadResult read = readGroupWords(db, zxh.at(i).xh, write);
        if (!read.ok)
            return read;
    }
    return {};
}

GroupRange parseGroupRange(const QString& gtfz) {
    const qsizetype dash = gtfz.indexOf(u'-');
    if (dash < 0)
        return {1, bound(gtfz)};
    return {bound(gtfz.left(dash)), bound(gtfz.mid(dash + 1))};
}

LoadResult gtfzload(QSqlDatabase db, const QString& gtfz, rt::GridData& list, QList<int>& zxh) {
    const GroupRange range = parseGroupRange(gtfz);
    const rt::GridBatch batch(list);
    WordRowWriter writer(list, &zxh);
    // BETWEEN selects nothing with the larger bound first; either edit may
    // hold the start.
    return readRangeWords(db, std::min(range.xhq, range.xhz), std::max(range.xhq, range.xhz),
                          [&writer](int xh, const QString& bt, const QString& da,
                                    const QString& lx2) { writer.add(xh, bt, da, lx2); });
}

} // namespace mikvt
