/*
 * Runs shuffled meaning recall over the RecallQueue member queue, whose front word is the one on
 * show. opened loads the group and shuffles it with reb; a click on the meaning box st_4 reaches
 * st_4_clicked through eventFilter, reveals the meaning and enables 记得 and 不记得. 记得 takes the word
 * off with remembered, while 不记得 counts an error in cccs and calls forgotten, and both go back to
 * asking. When the queue runs empty st_4 is disabled and pass is enabled only if cccs is 0.
 */
#include "w_hx2.h"

#include "pass_button.h"
#include "random.h"
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/player.h>
#include <ui/faces.h>

#include <rt/gbk.h>
#include <rt/messages.h>
#include <sound/sound.h>
#include <text/phonetic.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
// Shown in st_4 at the start and put back after every answer, so the box reads as a prompt again.
const QString kAsk = QStringLiteral("点击显示释义");

// The controls in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {
        {.name = "cbx_1", .kind = K::Check, .caption = "点击发声", .checked = true},
        {.name = "cb_4", .kind = K::Button, .caption = "退出"},
        passButtonRow(),
        {.name = "cb_3", .kind = K::Button, .caption = "重新开始"},
        {.name = "st_4", .kind = K::Label, .caption = kAsk},
        // Both wait for the meaning to be shown.
        {.name = "cb_2", .kind = K::Button, .caption = "不记得", .enabled = false},
        {.name = "cb_1", .kind = K::Button, .caption = "记得", .enabled = false},
        {.name = "pb_1", .kind = K::Button, .caption = "♪"},
        {.name = "st_3", .kind = K::Label},
        {.name = "st_2", .kind = K::Label, .points = 16, .bold = true},
        {.name = "st_1", .kind = K::Label, .caption = "统计:"},
    };
}
} // namespace

WHx2::WHx2(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("词义回想(乱序)"));
    const kvt::Controls c(this, controlTable());
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cb_4 = c.get<QPushButton>("cb_4");
    cb_5 = c.get<kvt::UoButton>("cb_5");
    cb_3 = c.get<QPushButton>("cb_3");
    st_4 = c.get<QLabel>("st_4");
    st_4->setAlignment(Qt::AlignCenter);
    st_4->setMinimumSize(420, 80);
    st_4->setWordWrap(true);
    st_4->installEventFilter(this);
    cb_2 = c.get<QPushButton>("cb_2");
    cb_1 = c.get<QPushButton>("cb_1");
    pb_1 = c.get<QPushButton>("pb_1");
    st_3 = c.get<QLabel>("st_3");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    auto* word = new QHBoxLayout;
    word->addWidget(pb_1);
    word->addWidget(st_2);
    word->addWidget(st_3, 1);
    auto* answers = new QHBoxLayout;
    answers->addWidget(cb_1);
    answers->addWidget(cb_2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbx_1);
    buttons->addStretch();
    buttons->addWidget(cb_3);
    buttons->addWidget(cb_5);
    buttons->addWidget(cb_4);
    auto* top = new QVBoxLayout(this);
    top->addWidget(st_1);
    top->addLayout(word);
    top->addWidget(st_4);
    top->addLayout(answers);
    top->addLayout(buttons);
    // Starts in the asking look, with a box drawn round st_4.
    setAsking(true);

    connect(cb_1, &QPushButton::clicked, this, &WHx2::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WHx2::cb_2_clicked);
    connect(cb_3, &QPushButton::clicked, this, &WHx2::cb_3_clicked);
    connect(cb_4, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(cb_5, &QPushButton::clicked, this, &WHx2::cb_5_clicked);
    connect(pb_1, &QPushButton::clicked, this, &WHx2::pb_1_clicked);
}

void WHx2::opened(const QVariant& param) {
    const DccsSt st = param.value<DccsSt>();
    queue.setList(st.dz, st.zw);
    st_1->setText(QStringLiteral("本组单词总数:%1").arg(queue.listSize()));
    // Shuffled before showCurrent, so the first word shown is already the random one.
    queue.reb(randomSource());
    showCurrent();
    cccs = 0;
    if (g().g_zjzt)
        kvt::setFaceFamily(st_3, kvt::kOwnPhoneticFace);
    showPassCaption(cb_5, g().g_cs);
}

// Does nothing on an empty queue, so the labels keep the last word shown.
void WHx2::showCurrent() {
    if (queue.isEmpty())
        return;
    st_2->setText(queue.front().word);
    st_3->setText(kvt::jqyb(queue.front().meaning));
}

void WHx2::setAsking(bool asking) {
    st_4->setFrameStyle(asking ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

// Only releases on st_4 count, and only while it is enabled.
bool WHx2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == st_4 && event->type() == QEvent::MouseButtonRelease && st_4->isEnabled())
        st_4_clicked();
    return rt::Dialog::eventFilter(watched, event);
}

// Also plays the word when 点击发声 is checked, through the same path as the ♪ button.
void WHx2::st_4_clicked() {
    if (queue.isEmpty())
        return;
    st_4->setText(kvt::qcyb(queue.front().meaning));
    cb_1->setEnabled(true);
    cb_2->setEnabled(true);
    if (cbx_1->isChecked())
        pb_1_clicked();
    setAsking(false);
}

// Both answer buttons end disabled in either branch, so the next answer needs another reveal.
void WHx2::cb_1_clicked() {
    queue.remembered();
    if (!queue.isEmpty()) {
        showCurrent();
        st_4->setText(kAsk);
        setAsking(true);
    } else {
        st_1->setText(QStringLiteral("完成"));
        setAsking(false);
        // Disabling st_4 is what stops eventFilter from revealing again after the list is done.
        st_4->setEnabled(false);
        if (cccs == 0)
            cb_5->setEnabled(true);
    }
    cb_1->setEnabled(false);
    cb_2->setEnabled(false);
}

void WHx2::cb_2_clicked() {
    // Asked again after every word still waiting; each press is an error.
    ++cccs;
    queue.forgotten();
    // What 记得 does next, without taking another word off the queue.
    showCurrent();
    st_4->setText(kAsk);
    setAsking(true);
    cb_1->setEnabled(false);
    cb_2->setEnabled(false);
}

// Resets everything a run counts: the error count, the disabled state of st_4 and the pass button.
void WHx2::cb_3_clicked() {
    queue.clear();
    queue.reb(randomSource());
    st_1->setText(QStringLiteral("本组单词总数:%1").arg(queue.size()));
    st_4->setEnabled(true);
    cb_5->setEnabled(false);
    cccs = 0;
    st_4->setText(kAsk);
    showCurrent();
    setAsking(true);
}

// Checks cccs at the press, showing a notice instead of closing when any word was forgotten.
void WHx2::cb_5_clicked() {
    if (cccs == 0) {
        closeWith(1);
        return;
    }
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("出错次数大于0,不能在主表中增加学习次数"),
                   rt::Icon::Information);
}

// Plays what st_2 shows, trimmed; an empty or blank label plays nothing.
void WHx2::pb_1_clicked() {
    const QString word = rt::trimBlanks(st_2->text());
    if (!word.isEmpty())
        playWord(word, QStringLiteral("w_hx2"));
}

void WHx2::closing() {
    sound().closeAllMedia();
}

} // namespace kvt3
