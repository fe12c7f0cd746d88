/*
 * Describes, fetches and places the controls every editing window shares. The row functions give
 * kvt::Controls the frames and the header as tables, and the take functions fetch the made widgets
 * back by the same names, so a name changed in one must change in the other. The take functions
 * also style or restrict the widgets, and layOutGroupHead puts the header on a grid. Callers build
 * the table first, then take, then lay out.
 */
#include "group_head.h"

#include "fields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kvt3 {

QList<kvt::Control> frameRows() {
    using K = kvt::ControlKind;
    return {{.name = "gb_1", .kind = K::Group, .caption = "主表"},
            {.name = "gb_2", .kind = K::Group, .caption = "分表"}};
}

EditingFrames takeFrames(const kvt::Controls& c) {
    const EditingFrames f{c.get<QGroupBox>("gb_1"), c.get<QGroupBox>("gb_2")};
    // Both frames get the blue caption through a style sheet scoped to QGroupBox.
    for (QGroupBox* b : {f.gb_1, f.gb_2})
        b->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    return f;
}

QList<kvt::Control> groupHeadRows(const QString& hint, bool limited) {
    using K = kvt::ControlKind;
    return {{.name = "st_1", .kind = K::Label, .caption = "主序号"},
            {.name = "em_1", .kind = K::Edit},
            {.name = "st_2", .kind = K::Label, .caption = "数字编码"},
            {.name = "sle_szbm", .kind = K::Edit, .limit = limited ? 50 : 0},
            {.name = "st_3", .kind = K::Label, .caption = hint},
            {.name = "sle_bmlx", .kind = K::Edit, .limit = limited ? 80 : 0},
            {.name = "st_4", .kind = K::Label, .caption = "标  题"},
            {.name = "sle_bt", .kind = K::Edit, .limit = limited ? 160 : 0}};
}

GroupHead takeGroupHead(const kvt::Controls& c) {
    const GroupHead h{c.get<QLabel>("st_1"), c.get<QLineEdit>("em_1"),
                      c.get<QLabel>("st_2"), c.get<QLineEdit>("sle_szbm"),
                      c.get<QLabel>("st_3"), c.get<QLineEdit>("sle_bmlx"),
                      c.get<QLabel>("st_4"), c.get<QLineEdit>("sle_bt")};
    // With at most 8 digits the typed number stays within what toInt reads in the group save.
    allowDigits(h.em_1, 8);
    return h;
}

void layOutGroupHead(QGridLayout* grid, const GroupHead& h, int titleSpan) {
    grid->addWidget(h.st_1, 0, 0);
    grid->addWidget(h.em_1, 0, 1);
    grid->addWidget(h.st_2, 0, 2);
    grid->addWidget(h.sle_szbm, 0, 3);
    grid->addWidget(h.st_3, 0, 4);
    grid->addWidget(h.sle_bmlx, 0, 5);
    grid->addWidget(h.st_4, 1, 0);
    grid->addWidget(h.sle_bt, 1, 1, 1, titleSpan);
}

} // namespace kvt3
