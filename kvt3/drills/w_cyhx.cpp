/*
 * Runs the meaning-recall window: a grid of the group's words whose meanings appear one row at a
 * time as the learner clicks, graded with the shared recall helpers, with buttons to restart,
 * save, count, pass and read the list aloud. opened fills the da column and keeps the meanings in
 * lx2 outside the grid, and rowClicked copies one into its row. The reading buttons share readjz,
 * which turns true only after speak1 has succeeded. Every speech call goes through speechOk, so an
 * unavailable engine stays silent instead of reporting an error.
 */
#include "w_cyhx.h"

#include "pass_button.h"
#include "recall_grading.h"
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/player.h>
#include <kvt3/common/statistics.h>
#include <ui/faces.h>

#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
const QString kWindow = QStringLiteral("w_cyhx");
const QString kPause = QStringLiteral("暂停");
const QString kResume = QStringLiteral("继续");

// The controls after the grid, in the order they are made (Tab follows it).
// The voice box's controls move into it with its layout.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {
        {.name = "st_1", .kind = K::Label, .caption = "统计:"},
        {.name = "cbx_1", .kind = K::Check, .caption = "点击发声", .checked = true},
        {.name = "cb_2", .kind = K::Button, .caption = "重新开始"},
        {.name = "cb_1", .kind = K::Close},
        {.name = "cb_3", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_4", .kind = K::Button, .caption = "统计"},
        // Checks at the press whether every row is right.
        passButtonRow(true),
        {.name = "gb_1", .kind = K::Group, .caption = "合成语音"},
        {.name = "st_3", .kind = K::Label, .caption = "次数"},
        {.name = "em_1", .kind = K::Spin, .minimum = 0, .maximum = 20, .value = 3},
        {.name = "cb_14", .kind = K::Button, .caption = "朗读句子"},
        // Both wait for a reading.
        {.name = "cb_stop", .kind = K::Button, .caption = kPause, .enabled = false},
        {.name = "cb_10", .kind = K::Button, .caption = "停止朗读", .enabled = false},
    };
}
} // namespace

WCyhx::WCyhx(QWidget* parent)
    : rt::Dialog(parent), m_rows(std::make_unique<rt::GridData>(cyhx1Columns())) {
    setWindowTitle(QStringLiteral("词义回想"));
    dw_1 = new rt::GridView(this);
    dw_1->setGrid(m_rows.get());
    dw_1->setGridFont(QFont(QStringLiteral("Arial"), 12));
    dw_1->setCellStyle(cyhx1CellStyle());
    const kvt::Controls c(this, controlTable());
    st_1 = c.get<QLabel>("st_1");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_1 = c.get<kvt::UoClose>("cb_1");
    cb_3 = c.get<QPushButton>("cb_3");
    cb_4 = c.get<QPushButton>("cb_4");
    cb_5 = c.get<kvt::UoButton>("cb_5");
    gb_1 = c.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    st_3 = c.get<QLabel>("st_3");
    em_1 = c.get<QSpinBox>("em_1");
    cb_14 = c.get<QPushButton>("cb_14");
    cb_stop = c.get<QPushButton>("cb_stop");
    cb_10 = c.get<QPushButton>("cb_10");
    makeVoiceBars(gb_1, {.volume = 50, .volumeStep = 10, .rateStep = 1, .pageStep = 1});
    // With auto-default off, Enter does not press whichever button has focus.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The voice group puts the count spin box beside its label, then the three reading buttons
    // across all three columns, then the volume and rate bars from row r on.
    auto* voice = new QGridLayout(gb_1);
    int r = 0;
    voice->addWidget(st_3, r, 0);
    voice->addWidget(em_1, r++, 1, 1, 2);
    voice->addWidget(cb_14, r++, 0, 1, 3);
    voice->addWidget(cb_stop, r++, 0, 1, 3);
    voice->addWidget(cb_10, r++, 0, 1, 3);
    addVoiceBars(voice, r);
    auto* left = new QVBoxLayout;
    left->addWidget(dw_1, 1);
    left->addWidget(st_1);
    auto* right = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cbx_1, cb_2, cb_4, cb_3, cb_5, cb_1, gb_1})
        right->addWidget(w);
    right->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right);
    resize(900, 560);
    // Tracking lets mouseMoveEvent see moves even when no button is pressed.
    setMouseTracking(true);

    // Only the row counts; where in the row the click hit and the keys held are ignored.
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers) { rowClicked(row); });
    connect(cb_2, &QPushButton::clicked, this, &WCyhx::cb_2_clicked);
    connect(cb_3, &QPushButton::clicked, this,
            [this] { rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为")); });
    connect(cb_4, &QPushButton::clicked, this, &WCyhx::cb_4_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WCyhx::cb_5_clicked);
    connect(cb_14, &QPushButton::clicked, this, &WCyhx::cb_14_clicked);
    connect(cb_stop, &QPushButton::clicked, this, &WCyhx::cb_stop_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WCyhx::cb_10_clicked);
    // A slider takes effect on the current speech at once; applyVolumeAndRate sends both values
    // again before a reading and after a pause press.
    connect(htb_1, &QSlider::valueChanged, this, [this](int v) {
        if (kvt::Speech* tts = currentSpeech())
            speechOk(tts->setVolume(v), QStringLiteral("htb_1"));
    });
    connect(htb_2, &QSlider::valueChanged, this, [this](int v) {
        if (kvt::Speech* tts = currentSpeech())
            speechOk(tts->setRate(v), QStringLiteral("htb_2"));
    });
}

WCyhx::~WCyhx() = default;

void WCyhx::opened(const QVariant& param) {
    const DccsSt st = param.value<DccsSt>();
    lx2.clear();
    // Each word gets one meaning, an empty one where zw is shorter, so lx2.value(row - 1) lines up
    // with grid rows.
    for (int i = 0; i < st.dz.size(); ++i)
        lx2 << st.zw.value(i);
    m_rows->assignColumn(m_rows->column(QStringLiteral("da")), st.dz);
    // ri comes from the grid after the assignment; the statistics and the pass check count rows
    // 1..ri.
    ri = m_rows->rowCount();
    if (ri > 1)
        dw_1->setCurrentRow(1);
    st_1->setText(QStringLiteral("本组单词总数:%1").arg(ri));
    showPassCaption(cb_5, g().g_cs);
    if (g().index1 < 0)
        cb_14->setEnabled(false);
    // With g_zjzt set, the meaning column is drawn in the program's own phonetic face.
    if (g().g_zjzt) {
        QFont f = dw_1->font();
        f.setFamily(kvt::kOwnPhoneticFace);
        dw_1->setColumnFont(QStringLiteral("lx2"), f);
    }
    rt::centre(this);
}

void WCyhx::closing() {
    sound().closeAllMedia();
    // A reading goes on after the window; one left paused here would keep
    // every later speech of the program silent.
    if (kvt::Speech* tts = currentSpeech(); tts && tts->isPaused())
        speechOk(tts->resume(), {});
}

bool WCyhx::speechOk(const kvt::SpeechResult& r, const QString& control) {
    // An unavailable engine counts as success, so a missing speech engine raises no message.
    if (r.ok() || r.kind == kvt::SpeechResult::Kind::Unavailable)
        return true;
    speechError(r, kWindow, control);
    return false;
}

bool WCyhx::applyVolumeAndRate(const QString& control) {
    kvt::Speech* tts = currentSpeech();
    // With no speech engine this is true. If the volume fails, the rate is not tried.
    return !tts || (speechOk(tts->setVolume(htb_1->value()), control) &&
                    speechOk(tts->setRate(htb_2->value()), control));
}

void WCyhx::rowClicked(int row) {
    if (row < 1)
        return;
    // The meaning is written again on every click of the row.
    m_rows->setItem(row, QStringLiteral("lx2"), lx2.value(row - 1));
    if (cbx_1->isChecked())
        playWord(m_rows->item(row, QStringLiteral("da")).toString(), kWindow);
}

void WCyhx::cb_2_clicked() {
    // An empty grid returns here, so setCurrentRow(1) never points past the rows.
    if (m_rows->rowCount() == 0)
        return;
    clearAnswers(*m_rows);
    dw_1->setCurrentRow(1);
    dw_1->setFocus();
}

void WCyhx::cb_4_clicked() {
    st_1->setText(statisticsText(countMarks(*m_rows, ri), ri));
}

void WCyhx::cb_5_clicked() {
    // A grid that is not all right only gets the message, and the window stays open.
    if (!allRight(*m_rows, ri)) {
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("在非全对的情况下,不能在主表中增加学习次数"));
        return;
    }
    closeWith(1);
}

void WCyhx::cb_14_clicked() {
    // The box's text as a number; emptied it reads as 0.
    const int passes = em_1->cleanText().toInt();
    // Both buttons are enabled before the reading starts; if nothing is read, their first press
    // finds readjz false and disables them.
    cb_10->setEnabled(true);
    cb_stop->setEnabled(true);
    readjz = false;
    // A count of 0 gives an empty text.
    const QString text = readAloudText(*m_rows, passes);
    if (!applyVolumeAndRate(QStringLiteral("cb_14")))
        return;
    if (speak1(text, kWindow))
        readjz = true; // the event ends at a failed call
}

void WCyhx::cb_stop_clicked() {
    const QString control = QStringLiteral("cb_stop");
    if (readjz) {
        // The caption holds the pause state: 暂停 means the press pauses, 继续 means it resumes.
        const bool pausing = cb_stop->text() == kPause;
        if (kvt::Speech* tts = currentSpeech();
            tts && !speechOk(pausing ? tts->pause() : tts->resume(), control))
            return;
        // The caption flips only after the call succeeded or when there is no engine.
        cb_stop->setText(pausing ? kResume : kPause);
    } else {
        cb_stop->setEnabled(false);
    }
    // Volume and rate are applied again after either branch.
    applyVolumeAndRate(control);
}

void WCyhx::cb_10_clicked() {
    if (!readjz) {
        cb_10->setEnabled(false);
        return;
    }
    // Speaking an empty text with kvt::SpeakPurge is this window's way to end the reading; if that
    // call fails, readjz stays true.
    if (kvt::Speech* tts = currentSpeech();
        tts && !speechOk(tts->speak(QString(), kvt::SpeakPurge), QStringLiteral("cb_10")))
        return;
    readjz = false;
}

void WCyhx::mouseMoveEvent(QMouseEvent* event) {
    // Each mouse move clears the status line's microhelp before the base handling.
    rt::statusLine().setMicrohelp(QString());
    rt::Dialog::mouseMoveEvent(event);
}

} // namespace kvt3
