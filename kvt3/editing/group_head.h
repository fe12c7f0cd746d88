#pragma once
// The group's header block the editing windows share: the group number, its
// digit code, the code's hint and the title, each after its caption.
#include <ui/controls.h>

#include <QList>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt3 {

// The two frames an editing window makes first: 主表 round the header, 分表
// round the words, both captioned in blue.
struct EditingFrames {
    QGroupBox* gb_1;
    QGroupBox* gb_2;
};

QList<kvt::Control> frameRows();
EditingFrames takeFrames(const kvt::Controls& c);

struct GroupHead {
    QLabel* st_1;
    QLineEdit* em_1;
    QLabel* st_2;
    QLineEdit* sle_szbm;
    QLabel* st_3;
    QLineEdit* sle_bmlx;
    QLabel* st_4;
    QLineEdit* sle_bt;
};

// The block's table rows, number first. hint is st_3's caption; limited
// keeps the code, hint and title to what the bank stores.
QList<kvt::Control> groupHeadRows(const QString& hint = QStringLiteral("标题联想"),
                                  bool limited = true);

// The block's controls from the window's table; the number takes up to 8 digits.
GroupHead takeGroupHead(const kvt::Controls& c);

// Number, code and hint on row 0 from column 0, the title on row 1 over
// titleSpan columns.
void layOutGroupHead(QGridLayout* grid, const GroupHead& h, int titleSpan);

} // namespace kvt3
