/*
 * Builds the rhyme import window: a one-column grid of rhyme lines on the left, and on the right a
 * read-only help text, the choice between the complex and simple layouts, and the command buttons.
 * Rows are appended from a file or the clipboard and can be edited in the grid. They are then
 * passed to storeRhymes or saved to a file. Before either of those reads the rows, it commits any
 * cell edit still open with acceptText, and losing focus does the same.
 */
#include "w_dr.h"

#include "rhyme_store.h"
#include "rhyme_text.h"

#include <kvt3/base/globals.h>

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/clipboard.h>
#include <rt/environment.h>
#include <rt/messages.h>
#include <rt/styles.h>
#include <ui/controls.h>
#include <ui/resize.h>

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3::import {

namespace {

// The controls beside the grid, in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // rb_1 and rb_2 share the group "kind" and rb_1 starts checked. cb_2_clicked reads only rb_2,
    // so the complex layout is stored unless simple is chosen.
    return {
        {.name = "st_1", .kind = K::Label, .caption = "口诀类型说明："},
        {.name = "mle_1", .kind = K::MultiLine},
        {.name = "gb_1", .kind = K::Group, .caption = "口诀类型选择"},
        {.name = "rb_1", .kind = K::Radio, .caption = "复杂", .checked = true, .group = "kind"},
        {.name = "rb_2", .kind = K::Radio, .caption = "简单", .group = "kind"},
        {.name = "cb_1", .kind = K::Button, .caption = "文件导入", .points = 12},
        {.name = "cb_10", .kind = K::Button, .caption = "粘贴导入", .points = 12},
        {.name = "cb_2", .kind = K::Button, .caption = "确认入库", .points = 12},
        {.name = "cb_6", .kind = K::Button, .caption = "另存为", .points = 12},
        {.name = "cb_3", .kind = K::Button, .caption = "取消", .points = 12},
    };
}

} // namespace

WDr::WDr(QWidget* parent) : rt::Window(parent) {
    setWindowTitle(QStringLiteral("口诀导入"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(11);
    setFont(arial);

    // The grid data is a child of the window and is shared with the view. rows() hands out this
    // same object by reference.
    m_rows = new rt::GridData(rhymeColumns(), this);
    dw_1 = new rt::GridView(this);
    dw_1->setGrid(m_rows);
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPointSize(12);
    dw_1->setGridFont(gridFont);
    dw_1->setFrameShadow(QFrame::Sunken);
    const kvt::Controls c(this, controlTable());
    st_1 = c.get<QLabel>("st_1");
    st_1->setStyleSheet(QStringLiteral("color: blue"));
    mle_1 = c.get<QPlainTextEdit>("mle_1");
    mle_1->setReadOnly(true);
    gb_1 = c.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox::title { color: blue }"));
    rb_1 = c.get<QRadioButton>("rb_1");
    rb_2 = c.get<QRadioButton>("rb_2");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_10 = c.get<QPushButton>("cb_10");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_3 = c.get<QPushButton>("cb_3");
    // With auto-default off, Enter in the grid or the help box does not click one of these
    // buttons.
    for (QPushButton* b : {cb_1, cb_10, cb_2, cb_6, cb_3})
        b->setAutoDefault(false);

    auto* choice = new QHBoxLayout(gb_1);
    choice->addWidget(rb_1);
    choice->addWidget(rb_2);
    auto* imports = new QVBoxLayout;
    imports->addWidget(cb_1);
    imports->addWidget(cb_10);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(imports);
    buttons->addWidget(cb_2);
    buttons->addWidget(cb_6);
    buttons->addWidget(cb_3);
    auto* side = new QVBoxLayout;
    side->addWidget(st_1, 0, Qt::AlignHCenter);
    side->addWidget(mle_1, 1);
    side->addWidget(gb_1, 0, Qt::AlignHCenter);
    side->addLayout(buttons);
    // The grid and the side column split the width equally with stretch 1 each. Inside the side
    // column only the help text grows in height.
    auto* main = new QHBoxLayout(this);
    main->addWidget(dw_1, 1);
    main->addLayout(side, 1);
    resize(992, 492);

    // An edit is never lost to a click on a button.
    connect(dw_1, &rt::GridView::focusLost, this, [this] { dw_1->acceptText(); });
    connect(cb_1, &QPushButton::clicked, this, &WDr::cb_1_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WDr::cb_10_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WDr::cb_2_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WDr::cb_6_clicked);
    connect(cb_3, &QPushButton::clicked, this, &QWidget::close);
}

// The parameter is ignored. The shared size from the globals is applied only when both width and
// height are positive. If 口诀类型.txt in the program folder cannot be read, the help box is left
// empty.
void WDr::opened(const QVariant&) {
    if (g().newwidth1 > 0 && g().newheight1 > 0)
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
    mle_1->setPlainText(
        readHelpText(QDir(rt::programFolder()).filePath(QStringLiteral("口诀类型.txt"))));
    rt::centre(this);
}

// A cancelled dialog changes nothing. The view is disabled and not redrawn while the file is read,
// so a long file is painted once at the end. Any message from appendRhymeFile, including one for
// an unreadable file, is shown only after the view is restored.
void WDr::cb_1_clicked() {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.defaultExtension = QStringLiteral("txt");
    request.filters = {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")},
                       {QStringLiteral("(*.dat)"), QStringLiteral("*.dat")}};
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    if (!choice.chosen())
        return;
    dw_1->setEnabled(false);
    dw_1->setRedraw(false);
    const QString failure = appendRhymeFile(*m_rows, choice.path);
    dw_1->setRedraw(true);
    dw_1->setEnabled(true);
    if (!failure.isEmpty())
        rt::messageBox(QStringLiteral("提示"), failure);
}

// Adds to the rows already in the grid, the same as the file import. An empty clipboard adds
// nothing, because its one empty line is skipped.
void WDr::cb_10_clicked() {
    // Lines as the file import takes them: a tab-layout rhyme keeps its TABs.
    appendRhymeText(*m_rows, rt::clipboard().text());
}

// The edit is committed first so that the cell still being typed is stored too. The flag passed is
// true for the simple (tab) layout. Each box that storeRhymes returns is shown in turn, in its
// order.
void WDr::cb_2_clicked() {
    dw_1->acceptText();
    for (const RhymeBox& b : storeRhymes(kvt::sqlca(), *m_rows, rb_2->isChecked()).boxes)
        rt::messageBox(b.title, b.text);
}

void WDr::cb_6_clicked() {
    dw_1->acceptText();
    rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为"));
}

} // namespace kvt3::import
