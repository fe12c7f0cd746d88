/*
 * Hosts the matching game: the MatchingGame member game holds the board, the marks, the errors and
 * the mode, and the grid dw_1 draws game.board() directly, asking game for each cell's mark
 * through its style callback. opened reads the group's rows from the database, deals them with a
 * random source and shows the mode the deal used. A click on a cell goes to game.click; when one
 * returns true and the game is finished, 统计 and pass are enabled. The mode radio buttons and 重新开始
 * each hand game a fresh random source.
 */
#include "w_llk.h"

#include "drills_dao.h"
#include "pass_button.h"
#include "random.h"
#include <db/group_number.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/player.h>

#include <db/database.h>
#include <grid/grid_view.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <sound/sound.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
// Background of a cell the game reports as marked; every other cell is white.
const QColor kMarked(32, 178, 190);

QFont arial(int points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setWeight(QFont::Normal);
    return f;
}

// The controls after the board, in the order they are made (Tab follows it).
// The mode buttons move into 选择 with its layout.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "选择"},
        {.name = "rb_1", .kind = K::Radio, .caption = "口诀", .checked = true, .group = "mode"},
        {.name = "rb_2", .kind = K::Radio, .caption = "单词", .group = "mode"},
        {.name = "cbx_1", .kind = K::Check, .caption = "发声", .checked = true},
        {.name = "cb_1", .kind = K::Button, .caption = "重新开始"},
        {.name = "cb_2", .kind = K::Button, .caption = "取消", .face = "宋体", .points = 12},
        // Both wait for the game's end.
        {.name = "cb_4", .kind = K::Button, .caption = "统计", .enabled = false},
        passButtonRow(),
        {.name = "st_1", .kind = K::Label, .caption = "统计:"},
    };
}
} // namespace

WLlk::WLlk(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("连连看"));
    // Arial 12 for the dialog, while the board gets Arial 14 below.
    setFont(arial(12));
    dw_1 = new rt::GridView(this);
    dw_1->setGrid(&game.board());
    dw_1->setGridFont(arial(14));
    dw_1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(0,128,128); }"));
    // Only the qbf and da columns can be marked, each looked up by row in the game; the third
    // argument is not used.
    dw_1->setCellStyle([this](int row, const QString& column, bool) {
        rt::CellLook look;
        const bool marked = column == QLatin1String("qbf")  ? game.leftMarked(row)
                            : column == QLatin1String("da") ? game.rightMarked(row)
                                                            : false;
        look.background = marked ? kMarked : QColor(Qt::white);
        return look;
    });
    const kvt::Controls c(this, controlTable());
    gb_1 = c.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    rb_1 = c.get<QRadioButton>("rb_1");
    rb_2 = c.get<QRadioButton>("rb_2");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_4 = c.get<QPushButton>("cb_4");
    cb_5 = c.get<kvt::UoButton>("cb_5");
    st_1 = c.get<QLabel>("st_1");
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    auto* modes = new QHBoxLayout(gb_1);
    modes->addWidget(rb_1);
    modes->addWidget(rb_2);
    auto* above = new QHBoxLayout;
    above->addWidget(gb_1);
    above->addWidget(cbx_1);
    above->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(above);
    left->addWidget(dw_1, 1);
    left->addWidget(st_1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : std::initializer_list<QPushButton*>{cb_1, cb_2, cb_4, cb_5})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(820, 560);
    // Needed so mouseMoveEvent arrives without a button held.
    setMouseTracking(true);

    connect(
        dw_1, &rt::GridView::clicked, this,
        [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers) { dw_1_clicked(row, hit); });
    connect(rb_1, &QRadioButton::clicked, this, &WLlk::rb_1_clicked);
    connect(rb_2, &QRadioButton::clicked, this, &WLlk::rb_2_clicked);
    connect(cb_1, &QPushButton::clicked, this, &WLlk::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(cb_4, &QPushButton::clicked, this, &WLlk::cb_4_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WLlk::cb_5_clicked);
}

void WLlk::opened(const QVariant& param) {
    zxh = kvt::groupNumber(param).value_or(0);
    QString code;
    // On failure code receives the text passed to cursorFailed.
    const auto words = dao::matchRows(kvt::sqlca(), zxh, &code);
    if (!words)
        cursorFailed(code);
    game.load(*words, randomSource());
    st_1->setText(QStringLiteral("本组单词总数:%1").arg(game.ri()));
    showPassCaption(cb_5, g().g_cs);
    // Set without a click: the deal is done already.
    rb_1->setChecked(!game.wordMode());
    rb_2->setChecked(game.wordMode());
    // The headings follow the mode game chose in load.
    showHeadings();
    rt::centre(this);
}

void WLlk::closing() {
    sound().closeAllMedia();
}

// qbf heads the prompt and da the answer: meaning and English in word mode, the rhyme line's front
// and back part otherwise.
void WLlk::showHeadings() {
    const bool words = game.wordMode();
    dw_1->setHeading(QStringLiteral("qbf"),
                     words ? QStringLiteral("中文解释") : QStringLiteral("前部分"));
    dw_1->setHeading(QStringLiteral("da"),
                     words ? QStringLiteral("英文") : QStringLiteral("后部分"));
}

// Passes a random source so game can deal again for the new mode, then renames the columns to
// match.
void WLlk::setMode(bool wordMode) {
    game.setWordMode(wordMode, randomSource());
    showHeadings();
}

void WLlk::rb_1_clicked() {
    setMode(false);
}

void WLlk::rb_2_clicked() {
    setMode(true);
}

// Only cells count. A click in da plays its word when 发声 is checked, before game judges it, so a
// wrong pick is heard too. The end buttons are enabled only when click returns true and the game
// then reports finished.
void WLlk::dw_1_clicked(int row, const rt::GridHit& hit) {
    if (hit.kind != rt::GridHit::Cell)
        return; // a heading or empty space
    if (hit.column == QLatin1String("da") && cbx_1->isChecked())
        playWord(game.board().item(row, QStringLiteral("da")).toString(), QStringLiteral("w_llk"));
    if (game.click(row, hit.column) && game.finished()) {
        cb_4->setEnabled(true);
        cb_5->setEnabled(true);
    }
}

// Disables the end buttons again until the new game is finished.
void WLlk::cb_1_clicked() {
    game.restart(randomSource());
    cb_4->setEnabled(false);
    cb_5->setEnabled(false);
}

void WLlk::cb_4_clicked() {
    st_1->setText(game.statistics());
}

// Errors above zero show a notice and keep the dialog open.
void WLlk::cb_5_clicked() {
    if (game.errors() != 0) {
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("出错次数大于0,不能在主表中增加学习次数"));
        return;
    }
    closeWith(1);
}

// Clears the status line's help text on any move over the dialog itself, then lets the base class
// handle the move.
void WLlk::mouseMoveEvent(QMouseEvent* event) {
    rt::statusLine().setMicrohelp(QString());
    rt::Dialog::mouseMoveEvent(event);
}

} // namespace kvt3
