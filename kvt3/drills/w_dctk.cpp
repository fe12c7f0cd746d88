#include "w_dctk.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/player.h>

#include <rt/messages.h>
#include <rt/timing.h>
#include <sound/sound.h>
#include <text/phonetic.h>
#include <ui/buttons.h>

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
constexpr int kPauseMs = 1000;
const QColor kDarkRed(128, 0, 0);
const QColor kBlue(0, 0, 255);

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QFont sized(const QFont& base, int points, bool bold) {
    QFont f = base;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}
} // namespace

WDctk::WDctk(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("单词字母选择练习"));
    cbx_1 = new QCheckBox(QStringLiteral("不闪烁"), this);
    cbx_1->setChecked(true);
    st_7 = new QLabel(this);
    st_6 = new QLabel(this);
    st_5 = new QLabel(QStringLiteral("第1"), this);
    st_4 = new QLabel(QStringLiteral("秒"), this);
    em_1 = new QSpinBox(this);
    em_1->setRange(0, 9999); // the old mask "####"
    em_1->setSingleStep(1);
    cb_5 = new kvt::UoButton(QStringLiteral("增学习次数"), this);
    cb_5->setTag(
        QStringLiteral("在出错次数等于0的情况下,点击该按钮后,退出本窗口,主表中的学习次数增1次。"));
    cb_5->setEnabled(false);
    cb_2 = new QPushButton(QStringLiteral("取消"), this);
    st_3 = new QLabel(this);
    st_3->setAlignment(Qt::AlignCenter);
    st_3->hide();
    stx_4 = new QLabel(QStringLiteral("4"), this);
    stx_3 = new QLabel(QStringLiteral("3"), this);
    stx_2 = new QLabel(QStringLiteral("2"), this);
    stx_1 = new QLabel(QStringLiteral("1"), this);
    for (QLabel* c : {stx_1, stx_2, stx_3, stx_4}) {
        c->setFont(sized(c->font(), 26, true));
        c->setAlignment(Qt::AlignCenter);
        c->setFrameStyle(QFrame::Box | QFrame::Plain);
        c->setMinimumSize(80, 64);
        c->setCursor(Qt::PointingHandCursor);
        c->installEventFilter(this);
    }
    st_2 = new QLabel(this);
    st_2->setAlignment(Qt::AlignCenter);
    st_2->setWordWrap(true);
    st_2->setFont(sized(st_2->font(), 14, false));
    st_1 = new QLabel(this);
    st_1->setAlignment(Qt::AlignCenter);
    st_1->setFont(sized(st_1->font(), 24, true));
    setColours(0);
    cb_1 = new QPushButton(QStringLiteral("重新开始"), this);
    gb_1 = new QGroupBox(QStringLiteral("供选字母"), this);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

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
        m_pause->stop();
        afterPause();
    });

    connect(cb_1, &QPushButton::clicked, this, &WDctk::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(cb_5, &QPushButton::clicked, this, &WDctk::cb_5_clicked);
}

void WDctk::opened(const QVariant& param) {
    const DccsSt st = param.value<DccsSt>();
    run.setList(st.dz, st.zw);
    const int n = run.dzzs();
    st_6->setText(QStringLiteral("总数%1").arg(n));
    st_2->setText(kvt::qcyb(run.meaning(1)));
    em_1->setValue(6 * n + 2);
    cb_5->setText(g().g_cs ? QStringLiteral("增学习次数") : QStringLiteral("进入下一组"));
    setTimer(1);
    run.xsini(run.word(1));
    showPuzzle();
    run.reini();
    showRunStart();
}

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

void WDctk::setColours(int phase) {
    setTextColour(st_1, phase == 0 ? kDarkRed : kBlue);
    setTextColour(st_2, phase == 0 ? kBlue : kDarkRed);
}

bool WDctk::eventFilter(QObject* watched, QEvent* event) {
    // A double-click is one click on a letter: its second release is no pick.
    if (event->type() == QEvent::MouseButtonDblClick)
        m_doubleClick = true;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const bool second = std::exchange(m_doubleClick, false);
        for (int s = 1; s <= 4; ++s)
            if (watched == choice(s) && !second)
                pick(s);
    }
    return rt::Dialog::eventFilter(watched, event);
}

void WDctk::pick(int slot) {
    QLabel* label = choice(slot);
    if (!label)
        return;
    switch (run.djsj(label->text())) {
    case SpellingTest::Pick::Ignored:
        return;
    case SpellingTest::Pick::Wrong:
        sound().beep(5);
        return;
    case SpellingTest::Pick::Right:
        st_1->setText(run.word(run.dzjs));
        playWord(st_1->text(), QStringLiteral("w_dctk"));
        m_pause->start(kPauseMs);
        return;
    }
}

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
    const SpellingTest::Tick t = run.tick(readLimit(em_1->cleanText()));
    if (!t.counted)
        return;
    if (!cbx_1->isChecked())
        setColours(t.phase);
    st_7->setText(QString::number(run.ygm));
    if (t.timedOut) {
        st_3->setText(QStringLiteral("已超时"));
        st_3->show();
    }
}

void WDctk::cb_1_clicked() {
    m_pause->stop();
    st_2->setText(kvt::qcyb(run.meaning(1)));
    run.xsini(run.word(1));
    showPuzzle();
    run.reini();
    showRunStart();
}

void WDctk::cb_5_clicked() {
    if (run.errjs == 0) {
        closeWith(1);
        return;
    }
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("出错次数大于0,不能在主表中增加学习次数"),
                   rt::Icon::Information);
}

void WDctk::closing() {
    m_pause->stop();
    run.pausing = false;
    sound().closeAllMedia();
}

} // namespace kvt3
