/*
 * Runs the letter-choice spelling drill on top of the SpellingTest member run, which holds the
 * list, the current puzzle, the counters and the verdict, while this dialog shows them and routes
 * input. opened loads the group, sets the time limit and shows the first puzzle. A left release on
 * one of the four letter labels reaches pick through eventFilter, and run.djsj judges that label's
 * text. A right pick shows the whole word, plays it and starts a one-second pause whose end calls
 * afterPause, which either shows the next word or ends the run with its verdict. Each call of
 * timer feeds the spin box's limit to run.tick.
 */
#include "w_dctk.h"

#include "pass_button.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/player.h>

#include <rt/messages.h>
#include <rt/timing.h>
#include <sound/sound.h>
#include <text/phonetic.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace kvt3 {

namespace {
// How long the whole word stays in st_1 after a right pick before afterPause moves on.
constexpr int kPauseMs = 1000;
// st_1 and st_2 swap these two colours between phases; see setColours.
const QColor kDarkRed(128, 0, 0);
const QColor kBlue(0, 0, 255);

// Changes only the WindowText role of a copy of the label's palette, so every other role the label
// had is kept.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The controls in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // The names here are the keys the constructor fetches by, so renaming one means renaming its
    // get call too.
    return {
        {.name = "cbx_1", .kind = K::Check, .caption = "不闪烁", .checked = true},
        {.name = "st_7", .kind = K::Label},
        {.name = "st_6", .kind = K::Label},
        {.name = "st_5", .kind = K::Label, .caption = "第1"},
        {.name = "st_4", .kind = K::Label, .caption = "秒"},
        // The time limit in seconds, up to four digits.
        {.name = "em_1", .kind = K::Spin, .maximum = 9999},
        passButtonRow(false, QStringLiteral("在出错次数等于0的情况下")),
        {.name = "cb_2", .kind = K::Button, .caption = "取消"},
        {.name = "st_3", .kind = K::Label},
        {.name = "stx_4", .kind = K::Label, .caption = "4", .points = 26, .bold = true},
        {.name = "stx_3", .kind = K::Label, .caption = "3", .points = 26, .bold = true},
        {.name = "stx_2", .kind = K::Label, .caption = "2", .points = 26, .bold = true},
        {.name = "stx_1", .kind = K::Label, .caption = "1", .points = 26, .bold = true},
        {.name = "st_2", .kind = K::Label, .points = 14},
        {.name = "st_1", .kind = K::Label, .points = 24, .bold = true},
        {.name = "cb_1", .kind = K::Button, .caption = "重新开始"},
        {.name = "gb_1", .kind = K::Group, .caption = "供选字母"},
    };
}
} // namespace

WDctk::WDctk(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("单词字母选择练习"));
    const kvt::Controls c(this, controlTable());
    cbx_1 = c.get<QCheckBox>("cbx_1");
    st_7 = c.get<QLabel>("st_7");
    st_6 = c.get<QLabel>("st_6");
    st_5 = c.get<QLabel>("st_5");
    st_4 = c.get<QLabel>("st_4");
    em_1 = c.get<QSpinBox>("em_1");
    cb_5 = c.get<kvt::UoButton>("cb_5");
    cb_2 = c.get<QPushButton>("cb_2");
    st_3 = c.get<QLabel>("st_3");
    // Hidden until afterPause shows a verdict or timer shows a time-out.
    st_3->setAlignment(Qt::AlignCenter);
    st_3->hide();
    stx_4 = c.get<QLabel>("stx_4");
    stx_3 = c.get<QLabel>("stx_3");
    stx_2 = c.get<QLabel>("stx_2");
    stx_1 = c.get<QLabel>("stx_1");
    // Labels emit no click signal, so each letter label sends its events to this dialog's
    // eventFilter, which turns a left release into a pick.
    for (QLabel* letter : {stx_1, stx_2, stx_3, stx_4}) {
        letter->setAlignment(Qt::AlignCenter);
        letter->setFrameStyle(QFrame::Box | QFrame::Plain);
        letter->setMinimumSize(80, 64);
        letter->setCursor(Qt::PointingHandCursor);
        letter->installEventFilter(this);
    }
    st_2 = c.get<QLabel>("st_2");
    st_2->setAlignment(Qt::AlignCenter);
    st_2->setWordWrap(true);
    st_1 = c.get<QLabel>("st_1");
    st_1->setAlignment(Qt::AlignCenter);
    // Phase 0 gives the starting look: the word line dark red, the meaning blue.
    setColours(0);
    cb_1 = c.get<QPushButton>("cb_1");
    gb_1 = c.get<QGroupBox>("gb_1");
    // Keeps any button from becoming the default, so Enter presses none of them.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Slots 1 and 2 on the top row, 3 and 4 below.
    auto* choices = new QGridLayout(gb_1);
    choices->addWidget(stx_1, 0, 0);
    choices->addWidget(stx_2, 0, 1);
    choices->addWidget(stx_3, 1, 0);
    choices->addWidget(stx_4, 1, 1);
    auto* limit = new QHBoxLayout;
    limit->addWidget(em_1);
    limit->addWidget(st_4);
    auto* side = new QVBoxLayout;
    side->addWidget(st_6);
    side->addWidget(st_5);
    side->addWidget(st_7);
    side->addLayout(limit);
    side->addWidget(cbx_1);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(gb_1, 1);
    middle->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_1);
    buttons->addStretch();
    buttons->addWidget(cb_5);
    buttons->addWidget(cb_2);
    auto* top = new QVBoxLayout(this);
    top->addWidget(st_1);
    top->addWidget(st_2);
    top->addLayout(middle, 1);
    top->addLayout(buttons);
    top->addWidget(st_3);
    setMinimumSize(520, 400);

    // The pause after a right pick; the clock goes on meanwhile.
    m_pause = new rt::Timer(this, [this] {
        // Stopping first makes each start from pick lead to a single afterPause.
        m_pause->stop();
        afterPause();
    });

    connect(cb_1, &QPushButton::clicked, this, &WDctk::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(cb_5, &QPushButton::clicked, this, &WDctk::cb_5_clicked);
}

// The order matters: xsini builds the puzzle from word 1 before showPuzzle reads run.puzzle, and
// showRunStart reads run.dzjs after reini. The limit is six seconds per word plus two, so a group
// of 10 words gets 62.
void WDctk::opened(const QVariant& param) {
    const DccsSt st = param.value<DccsSt>();
    run.setList(st.dz, st.zw);
    const int n = run.dzzs();
    st_6->setText(QStringLiteral("总数%1").arg(n));
    st_2->setText(kvt::qcyb(run.meaning(1)));
    em_1->setValue(6 * n + 2);
    showPassCaption(cb_5, g().g_cs);
    setTimer(1);
    run.xsini(run.word(1));
    showPuzzle();
    run.reini();
    showRunStart();
}

// Maps slots 1 to 4 to their labels; any other number gives nullptr, which pick checks.
QLabel* WDctk::choice(int slot) const {
    switch (slot) {
    case 1:
        return stx_1;
    case 2:
        return stx_2;
    case 3:
        return stx_3;
    case 4:
        return stx_4;
    default:
        return nullptr;
    }
}

// QList::value gives an empty string for a missing index, so fewer than four choices leaves the
// extra slots blank.
void WDctk::showPuzzle() {
    st_1->setText(run.puzzle.line);
    for (int s = 1; s <= 4; ++s)
        choice(s)->setText(run.puzzle.choices.value(s - 1));
}

void WDctk::showRunStart() {
    st_5->setText(QStringLiteral("第%1").arg(run.dzjs));
    st_3->hide();
    cb_5->setEnabled(false);
}

// Phase 0 paints st_1 dark red and st_2 blue; any other phase swaps them, so alternating phases
// from run.tick make the two lines flash.
void WDctk::setColours(int phase) {
    setTextColour(st_1, phase == 0 ? kDarkRed : kBlue);
    setTextColour(st_2, phase == 0 ? kBlue : kDarkRed);
}

// Qt sends press, release, double-click, release for a double-click, so the flag set on the
// double-click event marks the release after it.
bool WDctk::eventFilter(QObject* watched, QEvent* event) {
    // A double-click is one click on a letter: its second release is no pick.
    if (event->type() == QEvent::MouseButtonDblClick)
        m_doubleClick = true;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // std::exchange reads and clears the flag on the same left release, so only that one
        // release is skipped.
        const bool second = std::exchange(m_doubleClick, false);
        for (int s = 1; s <= 4; ++s)
            if (watched == choice(s) && !second)
                pick(s);
    }
    // Returns the base filter's answer, so the event still reaches the label.
    return rt::Dialog::eventFilter(watched, event);
}

void WDctk::pick(int slot) {
    QLabel* label = choice(slot);
    if (!label)
        return;
    // An ignored pick changes nothing on screen, and a wrong one only beeps here.
    switch (run.djsj(label->text())) {
    case SpellingTest::Pick::Ignored:
        return;
    case SpellingTest::Pick::Wrong:
        sound().beep(5);
        return;
    case SpellingTest::Pick::Right:
        // The gap is closed by showing run.word for the current number, and that same text is
        // played.
        st_1->setText(run.word(run.dzjs));
        playWord(st_1->text(), QStringLiteral("w_dctk"));
        m_pause->start(kPauseMs);
        return;
    }
}

// Nothing leaves the screen as it is. Word shows the next meaning and puzzle; any other result
// ends the run, showing run.verdict and enabling pass only when run.passed is true.
void WDctk::afterPause() {
    const SpellingTest::Next next = run.afterPause();
    if (next == SpellingTest::Next::Nothing)
        return;
    st_5->setText(QStringLiteral("第%1").arg(run.shownNumber()));
    if (next == SpellingTest::Next::Word) {
        st_2->setText(kvt::qcyb(run.meaning(run.dzjs)));
        showPuzzle();
        return;
    }
    st_3->setText(run.verdict());
    st_3->show();
    cb_5->setEnabled(run.passed());
}

void WDctk::timer() {
    // cleanText drops the spin box's prefix and suffix before readLimit reads it; an uncounted
    // tick changes nothing.
    const SpellingTest::Tick t = run.tick(readLimit(em_1->cleanText()));
    if (!t.counted)
        return;
    // With 不闪烁 checked the colours stay as they are.
    if (!cbx_1->isChecked())
        setColours(t.phase);
    st_7->setText(QString::number(run.ygm));
    // A time-out is only shown in st_3 here.
    if (t.timedOut) {
        st_3->setText(QStringLiteral("已超时"));
        st_3->show();
    }
}

// Stopping the pause first keeps a pending afterPause from moving the new run on. The rest repeats
// opened from the meaning on, so the time limit and 总数 stay as they were.
void WDctk::cb_1_clicked() {
    m_pause->stop();
    st_2->setText(kvt::qcyb(run.meaning(1)));
    run.xsini(run.word(1));
    showPuzzle();
    run.reini();
    showRunStart();
}

// Checks run.errjs at the press, showing a notice instead of closing when it is above zero.
void WDctk::cb_5_clicked() {
    if (run.errjs == 0) {
        closeWith(1);
        return;
    }
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("出错次数大于0,不能在主表中增加学习次数"),
                   rt::Icon::Information);
}

// Clearing run.pausing makes pausing() read false once the dialog has closed.
void WDctk::closing() {
    m_pause->stop();
    run.pausing = false;
    sound().closeAllMedia();
}

} // namespace kvt3
