/*
 * Implements the time-machine dialog, which lets the word window review an earlier day. On open it
 * connects through the word window, finds the earliest missed review day, and has proposeDay turn
 * that into a day offset, a date and a note. The em_1 spin box (from -30 to 7 days) then moves the
 * adjusted date lsdqsj. Confirming stores the date in G.dqsj and asks the word window to reload
 * between two pause toggles. Closing drops the default database connection.
 */
#include "w_sgjq.h"

#include "time_machine.h"
#include "word_window.h"

#include <mikvt/base/globals.h>

#include <db/database.h>
#include <review/schedule.h>
#include <rt/clock.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <ui/controls.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace mikvt {

namespace {

// Connects through the word window; a failure is told here, not taken for
// an empty schedule.
bool connectForReview() {
    // No answer, for example when no word window is open, counts as a failure with an empty error
    // text.
    const kvt::DbResult r =
        rt::ask<kvt::DbResult>(wordWindow(), "ljsjk").value_or(kvt::DbResult{false, {}, {}});
    if (!r.ok)
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("数据库连接失败:") + r.error,
                       rt::Icon::Information);
    return r.ok;
}

// The controls in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // em_1 allows going back up to 30 days or forward up to 7, and starts at -1. st_4 keeps the
    // text none until opened() sets or hides it.
    return {{.name = "st_1", .kind = K::Label, .caption = "今天日期："},
            {.name = "st_3", .kind = K::Label, .caption = "调整值(天):"},
            {.name = "em_1", .kind = K::Spin, .minimum = -30, .maximum = 7, .value = -1},
            {.name = "st_2", .kind = K::Label, .caption = "调整后日期："},
            {.name = "st_4", .kind = K::Label, .caption = "none"},
            {.name = "cb_1", .kind = K::Button, .caption = "确定"},
            {.name = "cb_2", .kind = K::Button, .caption = "重启"},
            {.name = "cb_3", .kind = K::Button, .caption = "取消"}};
}

} // namespace

WSgjq::WSgjq(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("时光机器"));
    const kvt::Controls c(this, controlTable());
    st_1 = c.get<QLabel>("st_1");
    st_3 = c.get<QLabel>("st_3");
    em_1 = c.get<QSpinBox>("em_1");
    st_2 = c.get<QLabel>("st_2");
    st_4 = c.get<QLabel>("st_4");
    st_4->setStyleSheet(QStringLiteral("color: blue; font-size: 10pt"));
    cb_1 = c.get<QPushButton>("cb_1");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_3 = c.get<QPushButton>("cb_3");
    for (QPushButton* b : {cb_1, cb_2, cb_3})
        b->setAutoDefault(false);
    invo_tooltip.addTool(cb_1,
                         QStringLiteral("如果调整后日期与今天日期不一致，按确定后播放窗口的数据源"
                                        "将为调整后的日期需复习的分组。"));
    invo_tooltip.addTool(cb_2,
                         QStringLiteral("如果没有需要复习的单词分组,才需要按此按钮，使播放的数据源"
                                        "切换到设置窗口设置的数据源。"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(st_1, 0, 0, 1, 3);
    grid->addWidget(st_3, 1, 0);
    grid->addWidget(em_1, 1, 1, 1, 2);
    grid->addWidget(st_2, 2, 0, 1, 3);
    grid->addWidget(st_4, 3, 0, 1, 3);
    grid->addWidget(cb_1, 4, 0);
    grid->addWidget(cb_2, 4, 1);
    grid->addWidget(cb_3, 4, 2);

    // Holds today until opened() applies the proposed offset.
    lsdqsj = rt::Clock::today();
    // Connected after the open's own settings, so that those show no date.
    connect(cb_1, &QPushButton::clicked, this, &WSgjq::confirm);
    connect(cb_2, &QPushButton::clicked, this, &WSgjq::restartCompanion);
    // Cancel only closes; closing() still drops the connection.
    connect(cb_3, &QPushButton::clicked, this, [this] { requestClose(); });
}

void WSgjq::opened(const QVariant&) {
    const QDate today = rt::Clock::today();
    std::optional<int> found;
    const bool connected = connectForReview();
    // Searched only over a working connection, so found stays empty when connecting fails.
    if (connected)
        found = kvt::earliestMissedDay(kvt::sqlca(), today, g().fxd, 0);
    const DayProposal proposal = proposeDay(connected, found);
    lsdqsj = today.addDays(proposal.days);
    // Set before valueChanged is connected below, so adjust() does not run and st_2 shows a date
    // only when the proposal asks for one.
    em_1->setValue(proposal.days);
    if (proposal.dateShown)
        st_2->setText(QStringLiteral("调整后日期：") + rt::dateText(lsdqsj));
    if (!proposal.note.isEmpty())
        st_4->setText(proposal.note);
    // An empty note hides st_4 and leaves the none placeholder unseen.
    st_4->setVisible(!proposal.note.isEmpty());
    st_1->setText(QStringLiteral("今天日期：") + rt::dateText(today));
    connect(em_1, &QSpinBox::valueChanged, this, &WSgjq::adjust);
}

void WSgjq::adjust() {
    // Offset from today. For example, a value of -3 gives the day three days before today.
    lsdqsj = rt::Clock::today().addDays(em_1->value());
    st_2->setText(QStringLiteral("调整后日期：") + rt::dateText(lsdqsj));
}

void WSgjq::confirm() {
    Globals& G = g();
    // Recomputes from the spin first, so lsdqsj matches what is shown even if the spin never
    // changed.
    adjust();
    // A forward offset (1 to 7) resets G.dqsj to today, says that early review is not allowed, and
    // closes.
    if (em_1->value() > 0) {
        G.dqsj = rt::Clock::today();
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("不能提前复习"),
                       rt::Icon::Information);
        requestClose();
        return;
    }
    QObject* w = wordWindow();
    // With no word window, the click does nothing and the dialog stays open.
    if (!w)
        return;
    // The reload reads over the dialog's connection; one lost since the
    // open is made again, and a failure stays here instead of ending the run.
    if (!kvt::sqlca().isOpen() && !connectForReview())
        return;
    // Set before the reload so that sjms1 reads the adjusted date. It stays set even when the
    // reload finds nothing.
    G.dqsj = lsdqsj;
    rt::trigger(w, "ue_pause");
    // No answer counts as 0. Only 1 closes the dialog; anything else shows the no-data notice and
    // keeps the dialog open.
    const int r = rt::ask<int>(w, "sjms1").value_or(0);
    // The second toggle brings back the state from before, whatever the reload found.
    rt::trigger(w, "ue_pause");
    if (r == 1) {
        requestClose();
        return;
    }
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("这个日期没有要复习的数据"),
                   rt::Icon::Information);
}

void WSgjq::restartCompanion() {
    // Closes first, so closing() drops the connection before the restart.
    requestClose();
    rt::restart(rt::RestartReason::Requested);
}

void WSgjq::closing() {
    kvt::disconnectDatabase();
}

} // namespace mikvt
