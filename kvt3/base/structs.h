#pragma once
// The parameter structures that windows hand to each other.
#include <QList>
#include <QMetaType>
#include <QStringList>

namespace kvt3 {

// The learning window's parameter: groups due for review (in the review
// list's order) and the group to start with (0 = first learning).
struct KvtSt {
    QList<int> fxh;
    int dxh = 0;
};

// A word list: words and their meanings (lx2, transcription included).
struct DccsSt {
    QStringList dz;
    QStringList zw;
};

// One word or a word list.
struct PpSt {
    QStringList da;
};

// Words chosen for a rhyme: words, meanings, remarks, record ids.
struct BkjSt {
    QStringList dz;
    QStringList zw;
    QStringList bz;
    QList<qint64> bh;
};

} // namespace kvt3

Q_DECLARE_METATYPE(kvt3::KvtSt)
Q_DECLARE_METATYPE(kvt3::DccsSt)
Q_DECLARE_METATYPE(kvt3::PpSt)
Q_DECLARE_METATYPE(kvt3::BkjSt)
