#pragma once
// The new-word book: the word on screen appended to a hash word list the
// text source can cycle later.
#include <QString>
#include <QStringList>

namespace rt {
class GridData;
}

namespace mikvt {

struct BookAppend {
    bool added = false;       // a line went into the book
    bool openFailed = false;  // "文件不能打开"
    bool writeFailed = false; // "文件写入错误"; also after a failed open
    bool wait = false;        // the pause after an attempt; none for a group header

    // The texts of the boxes to show, in order, each titled "提示".
    QStringList messages() const;
};

// The row on screen is reci - 1 while the meaning is shown, else reci. Its
// line "word#meaning#phonetic" is appended to book in the book's own
// encoding (GBK for a new one); a group header, or no row at all, writes
// nothing and asks for no wait.
BookAppend adword(const rt::GridData& list, int reci, bool meaningShown, const QString& book);

} // namespace mikvt
