/*
 * The word-test window: a grid whose word column is filled from the DccsSt handed in on opening,
 * with each meaning held back as its row key and shown by display mode or by clicking. Speech,
 * spelling, wav playback and recording all run through WordRun, which this window feeds through
 * runInputs and runHooks. Shared flags tie the handlers together: reacti and m_cleared stop
 * activated from refilling the list, readstop and readjz tell runs to stop and say whether a
 * sentence is being read, and m_recording routes speech failures to a recording in progress.
 * opened or reopened must set m_st before activated fills from it.
 */
#include "w_dccs.h"

#include "display.h"
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/player.h>
#include <kvt3/common/statistics.h>
#include <ui/faces.h>

#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <media/media.h>
#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <rt/timing.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>
#include <rt/environment.h>

namespace kvt3 {

namespace {
// The source name passed to playWord and speechError from this window.
const QString kWindow = QStringLiteral("w_dccs");
// Each refusal message appends the name of the refused action to this prefix.
const QString kBusy =
    QStringLiteral("录音或连播wav未结束(使连播wav复选框处于未选状态，就能结束连播)，不能");
const QString kCb5Tag = QStringLiteral("单击它能弹出录音方式选择窗口");
constexpr int kCb8Width = 462; // layout units at the design screen

// The controls after the grid, in the order they are made (Tab follows it).
QList<kvt::Control> testControls() {
    using K = kvt::ControlKind;
    // Each ddlb_1 item starts with its mode digit, which cb_15_clicked reads as the display mode.
    // em_1 gives the number of passes (1 to 20) and em_2 the seconds between them (0 to 20), as
    // runInputs reads them.
    return {
        {.name = "st_1", .kind = K::Label, .caption = "统计:"},
        {.name = "cb_6", .kind = K::HelpButton, .caption = "重新开始", .tag = "重新开始单词测试"},
        {.name = "cb_4", .kind = K::Button, .caption = "统计"},
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {"1.显示中文(含音标)", "2.显示中文(含字母)", "3.显示纯中文"}},
        {.name = "cb_15", .kind = K::Button, .caption = "确认显示"},
        {.name = "cbx_1", .kind = K::Check, .caption = "点击发声", .checked = true},
        {.name = "cb_11", .kind = K::Button, .caption = "粘贴导入"},
        {.name = "cb_12", .kind = K::Button, .caption = "向上插入"},
        {.name = "cb_13", .kind = K::Button, .caption = "向下插入"},
        {.name = "cb_8", .kind = K::Button, .caption = "清空"},
        {.name = "st_12", .kind = K::Label, .caption = "调整文字大小:"},
        {.name = "em_3", .kind = K::Spin, .minimum = 12, .maximum = 60, .value = 12},
        {.name = "cb_3", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_1", .kind = K::Close},
        {.name = "cbx_2", .kind = K::Check, .caption = "连播wav"},
        {.name = "cbx_6", .kind = K::Check, .caption = "拼读"},
        {.name = "cb_5", .kind = K::Button, .caption = "1"},
        {.name = "cbx_3", .kind = K::Check, .caption = "朗读(连播)2列"},
        {.name = "st_3", .kind = K::Label, .caption = "次数"},
        {.name = "em_1", .kind = K::Spin, .minimum = 1, .maximum = 20, .value = 1},
        {.name = "st_2", .kind = K::Label, .caption = "间隔"},
        {.name = "em_2", .kind = K::Spin, .minimum = 0, .maximum = 20, .value = 1},
    };
}

// The speech and recording controls, after the voice bars and the progress bar.
QList<kvt::Control> speechControls() {
    using K = kvt::ControlKind;
    // cb_stop starts disabled until reading begins. rb_1 and rb_2 share the "voice" group, so they
    // exclude each other. The ddlb_2 index becomes yyyz.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "合成语音"},
        {.name = "cb_9", .kind = K::Button, .caption = "间隔连播"},
        {.name = "cb_14", .kind = K::Button, .caption = "朗读句子"},
        {.name = "cb_stop", .kind = K::Button, .caption = "暂停", .enabled = false},
        {.name = "cb_10", .kind = K::Button, .caption = "停止朗读"},
        {.name = "gb_2", .kind = K::Group, .caption = "录音"},
        {.name = "cbx_4", .kind = K::Check, .caption = "录成单个文件", .checked = true},
        {.name = "cbx_5", .kind = K::Check, .caption = "录音2列"},
        {.name = "rb_1",
         .kind = K::Radio,
         .caption = "混合语音",
         .checked = true,
         .group = "voice"},
        {.name = "rb_2", .kind = K::Radio, .caption = "合成语音", .group = "voice"},
        {.name = "st_13", .kind = K::Label, .caption = "音质"},
        {.name = "ddlb_2", .kind = K::Combo, .items = {"一般", "较高", "很高"}},
        {.name = "cb_ly", .kind = K::Button, .caption = "开始录音"},
    };
}

} // namespace

// The grid model is made in the initializer so the view can be attached to it at once. Each named
// control is then fetched with the type its kind creates.
WDccs::WDccs(QWidget* parent)
    : rt::Window(parent), m_rows(std::make_unique<rt::GridData>(cyhx1Columns())),
      m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("单词测试、朗读及录音"));
    dw_1 = new rt::GridView(this);
    dw_1->setGrid(m_rows.get());
    dw_1->setCellStyle(cyhx1CellStyle());
    const kvt::Controls tests(this, testControls());
    st_1 = tests.get<QLabel>("st_1");
    cb_6 = tests.get<kvt::UoButton>("cb_6");
    cb_4 = tests.get<QPushButton>("cb_4");
    ddlb_1 = tests.get<QComboBox>("ddlb_1");
    cb_15 = tests.get<QPushButton>("cb_15");
    cbx_1 = tests.get<QCheckBox>("cbx_1");
    cb_11 = tests.get<QPushButton>("cb_11");
    cb_12 = tests.get<QPushButton>("cb_12");
    cb_13 = tests.get<QPushButton>("cb_13");
    cb_8 = tests.get<QPushButton>("cb_8");
    st_12 = tests.get<QLabel>("st_12");
    em_3 = tests.get<QSpinBox>("em_3");
    cb_3 = tests.get<QPushButton>("cb_3");
    cb_1 = tests.get<kvt::UoClose>("cb_1");
    cbx_2 = tests.get<QCheckBox>("cbx_2");
    cbx_6 = tests.get<QCheckBox>("cbx_6");
    cb_5 = tests.get<QPushButton>("cb_5");
    cbx_3 = tests.get<QCheckBox>("cbx_3");
    st_3 = tests.get<QLabel>("st_3");
    em_1 = tests.get<QSpinBox>("em_1");
    st_2 = tests.get<QLabel>("st_2");
    em_2 = tests.get<QSpinBox>("em_2");
    makeVoiceBars(this,
                  {.volumeStep = 10, .rateStep = 1, .pageStep = 1, .zero = QStringLiteral("0 ")});
    vpb_1 = new QProgressBar(this);
    const kvt::Controls speech(this, speechControls());
    gb_1 = speech.get<QGroupBox>("gb_1");
    cb_9 = speech.get<QPushButton>("cb_9");
    cb_14 = speech.get<QPushButton>("cb_14");
    cb_stop = speech.get<QPushButton>("cb_stop");
    cb_10 = speech.get<QPushButton>("cb_10");
    gb_2 = speech.get<QGroupBox>("gb_2");
    cbx_4 = speech.get<QCheckBox>("cbx_4");
    cbx_5 = speech.get<QCheckBox>("cbx_5");
    rb_1 = speech.get<QRadioButton>("rb_1");
    rb_2 = speech.get<QRadioButton>("rb_2");
    st_13 = speech.get<QLabel>("st_13");
    ddlb_2 = speech.get<QComboBox>("ddlb_2");
    cb_ly = speech.get<QPushButton>("cb_ly");

    // Mouse tracking lets plain moves over cb_5 reach eventFilter, which shows its hint.
    cb_5->installEventFilter(this);
    cb_5->setMouseTracking(true);
    vpb_1->setOrientation(Qt::Vertical);
    vpb_1->setRange(0, 100);
    for (QGroupBox* b : {gb_1, gb_2})
        b->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    // With autoDefault off, no focused button becomes the one Return presses.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    layOut();
    resize(1200, 640);
    setMouseTracking(true);

    connect(cb_15, &QPushButton::clicked, this, &WDccs::cb_15_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WDccs::cb_6_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WDccs::cb_4_clicked);
    connect(cb_8, &QPushButton::clicked, this, &WDccs::cb_8_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WDccs::cb_11_clicked);
    // Rows are numbered from 1: currentRow()+1 inserts below the current row, while cb_12 inserts
    // at it, pushing it down.
    connect(cb_13, &QPushButton::clicked, this,
            [this] { m_rows->insertRow(dw_1->currentRow() + 1); });
    connect(cb_12, &QPushButton::clicked, this, [this] { m_rows->insertRow(dw_1->currentRow()); });
    connect(cb_3, &QPushButton::clicked, this,
            [this] { rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为")); });
    connect(em_3, &QSpinBox::valueChanged, this, &WDccs::em_3_modified);
    connect(cb_5, &QPushButton::clicked, this, &WDccs::cb_5_clicked);
    connect(cb_9, &QPushButton::clicked, this, &WDccs::cb_9_clicked);
    connect(cb_14, &QPushButton::clicked, this, &WDccs::cb_14_clicked);
    connect(cb_stop, &QPushButton::clicked, this, &WDccs::cb_stop_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WDccs::cb_10_clicked);
    connect(cbx_2, &QCheckBox::clicked, this, &WDccs::cbx_2_clicked);
    connect(cb_ly, &QPushButton::clicked, this, &WDccs::cb_ly_clicked);
    // Without a speech object the slider moves silently. A failed setting is reported under the
    // slider's name.
    connect(htb_1, &QSlider::valueChanged, this, [this](int v) {
        if (currentSpeech())
            speechOk(currentSpeech()->setVolume(v), QStringLiteral("htb_1"));
    });
    connect(htb_2, &QSlider::valueChanged, this, [this](int v) {
        if (currentSpeech())
            speechOk(currentSpeech()->setRate(v), QStringLiteral("htb_2"));
    });
    // activated fires only on a user choice, so "一般" gives 1, "较高" 2 and "很高" 3. opened sets yyyz
    // itself to match its setCurrentIndex(0).
    connect(ddlb_2, &QComboBox::activated, this, [this](int index) { yyyz = index + 1; });
    // Only the row matters: the hit and modifiers are dropped.
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers) { rowClicked(row); });
}

WDccs::~WDccs() = default;

void WDccs::layOut() {
    // Grid on the left with its size box under it; the test and list
    // buttons beside it; the speech and recording settings on the right.
    // The group boxes are frames behind controls that stay the window's own.
    auto* left = new QVBoxLayout;
    left->addWidget(dw_1, 1);
    auto* under = new QHBoxLayout;
    // Only the count text takes the width left over, and while it is hidden
    // nobody does: the size box and 清空 keep their own widths.
    em_3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A fixed width in design units. opened scales it again when the window is resized to a saved
    // size.
    cb_8->setFixedWidth(rt::unitsToPixelsX(kCb8Width));
    under->addWidget(st_12);
    under->addWidget(em_3);
    under->addWidget(cb_8);
    under->addWidget(st_1, 1);
    under->addStretch();
    left->addLayout(under);
    auto* tests = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_6, cb_4, ddlb_1, cb_15, cbx_1, cb_11,
                                                      cb_12, cb_13, cb_3, cb_1})
        tests->addWidget(w);
    tests->addStretch();
    auto* speech = new QGridLayout;
    int r = 0;
    // Controls take the next free row in turn, so r always names the row after the last one
    // placed.
    speech->addWidget(cbx_2, r++, 0, 1, 3);
    speech->addWidget(cbx_6, r, 0, 1, 2);
    speech->addWidget(cb_5, r++, 2);
    speech->addWidget(cbx_3, r++, 0, 1, 3);
    speech->addWidget(st_3, r, 0);
    speech->addWidget(em_1, r++, 1, 1, 2);
    speech->addWidget(st_2, r, 0);
    speech->addWidget(em_2, r++, 1, 1, 2);
    addVoiceBars(speech, r);
    // The speech box begins at whatever row r holds once the voice bars are placed.
    const int box1 = r;
    // gb_1 and the button layout share the same 4-by-3 span. The box is drawn behind, and the top
    // margin of 22 keeps the buttons clear of its title.
    speech->addWidget(gb_1, box1, 0, 4, 3);
    auto* voiced = new QVBoxLayout;
    voiced->setContentsMargins(10, 22, 10, 8);
    for (QPushButton* b : {cb_9, cb_14, cb_stop, cb_10})
        voiced->addWidget(b);
    speech->addLayout(voiced, box1, 0, 4, 3);
    r += 4;
    speech->addWidget(gb_2, r, 0, 4, 3);
    auto* recording = new QGridLayout;
    recording->setContentsMargins(10, 22, 10, 8);
    recording->addWidget(cbx_4, 0, 0, 1, 2);
    recording->addWidget(cbx_5, 1, 0, 1, 2);
    recording->addWidget(rb_1, 2, 0);
    recording->addWidget(rb_2, 2, 1);
    recording->addWidget(st_13, 3, 0);
    recording->addWidget(ddlb_2, 3, 1);
    recording->addWidget(cb_ly, 4, 0, 1, 2);
    speech->addLayout(recording, r, 0, 4, 3);
    // The stretch row under the recording box keeps the settings packed at the top.
    speech->setRowStretch(r + 4, 1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(tests);
    top->addWidget(vpb_1);
    top->addLayout(speech);
}

// m_st must be set here, because activated fills the grid from it.
void WDccs::opened(const QVariant& param) {
    m_st = param.value<DccsSt>();
    if (g().newwidth1 > 0 && g().newheight1 > 0) {
        // A fixed width does not follow the resize, so cb_8 is scaled by the same factor. For
        // example, a factor of 1.5 gives 693 design units.
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
        const double factor = kvt::resizeFactor(g().newwidth1, g().newheight1);
        cb_8->setFixedWidth(rt::unitsToPixelsX(int(kCb8Width * factor)));
    }
    // A negative voice index means no voice, so reading aloud, reading sentences and recording are
    // disabled.
    if (g().index1 < 0)
        for (QPushButton* b : {cb_9, cb_14, cb_ly})
            b->setEnabled(false);
    if (g().g_zjzt) {
        QFont f;
        f.setFamily(kvt::kOwnPhoneticFace);
        dw_1->setColumnFont(QStringLiteral("lx2"), f);
    }
    // Mode 3 is preselected, but the meanings change only when cb_15 is pressed.
    ddlb_1->setCurrentIndex(2);
    vpb_1->hide();
    ddlb_2->setCurrentIndex(0);
    yyyz = 1;
    rt::centre(this);
}

void WDccs::reopened(const QVariant& param) {
    m_st = param.value<DccsSt>();
    // Cleared only until the window is handed a new list, so the next activation refills.
    m_cleared = false;
}

void WDccs::activated() {
    // While reacti or m_cleared is set, activation leaves the grid as it is.
    if (reacti || m_cleared)
        return;
    zdi = int(m_st.dz.size());
    // An empty word list leaves nothing to restart or count.
    if (zdi == 0) {
        cb_6->setEnabled(false);
        cb_4->setEnabled(false);
        st_1->hide();
        return;
    }
    // With 30 words put into an empty grid, ri is 30, row 1 becomes current and the label reads
    // 单词总数:30.
    ri = fillWords(*m_rows, m_st.dz, m_st.zw);
    if (ri > 1)
        dw_1->setCurrentRow(1);
    st_1->setText(QStringLiteral("单词总数:%1").arg(ri));
}

bool WDccs::closeQuery() {
    // The window closes only when xhjs reports no recording or wav playback running; otherwise the
    // close is refused.
    if (g().xhjs())
        return true;
    reacti = true; // before the box: its activation must not refill the list
    rt::messageBox(QStringLiteral("提示"), kBusy + QStringLiteral("关闭窗口。"));
    return false;
}

void WDccs::closing() {
    sound().closeAllMedia();
    // A voice left paused here would keep every later speech silent.
    if (kvt::Speech* tts = currentSpeech(); tts && tts->isPaused())
        tts->resume();
}

void WDccs::cb_8_clicked() {
    // Clearing is refused while a recording or playback is running, as is closing.
    if (!g().xhjs()) {
        rt::messageBox(QStringLiteral("提示"), kBusy + QStringLiteral("清空数据窗口内容。"));
        return;
    }
    m_rows->reset();
    // Keeps the next activation from refilling what was just cleared.
    m_cleared = true;
}

void WDccs::cb_11_clicked() {
    // An empty clipboard is reported instead of pasting nothing.
    if (rt::clipboard().text().isEmpty()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("剪贴板中没有内容或不能粘贴"));
        return;
    }
    rt::gridio::pasteFromClipboard(*m_rows);
}

void WDccs::em_3_modified() {
    // Only the size: the meaning keeps the face its display mode chose, and
    // the marks keep their font.
    for (const QString& column : {QStringLiteral("da"), QStringLiteral("lx2")}) {
        // A column with no font of its own starts from the plain face before the size is applied.
        QFont f = m_rows->columnAt(m_rows->column(column)).font.value_or(QFont(kvt::kPlainFace));
        f.setPointSize(em_3->value());
        dw_1->setColumnFont(column, f);
    }
}

void WDccs::cb_5_clicked() {
    reacti = true; // coming back from the dialog must not refill the list
    const std::optional<QVariant> pattern = rt::windows().exec(QStringLiteral("w_pdxx"));
    if (!pattern)
        return; // closed without 确定: the pattern stays
    cb_5->setText(pattern->toString());
    cbx_6->setChecked(true);
}

void WDccs::cb_15_clicked() {
    const QString text = ddlb_1->currentText();
    // An empty combo text gives a null mode, which shownMeaning and modeDrill reject, so nothing
    // is rewritten or preset.
    const QChar mode = text.isEmpty() ? QChar() : text.front();
    // Disabled while rows are rewritten, so another press cannot start a second pass.
    cb_15->setEnabled(false);
    QFont f = m_rows->columnAt(m_rows->column(QStringLiteral("lx2"))).font.value_or(QFont());
    // The own phonetic face is used only in mode 1 with g_zjzt on; every other case uses the plain
    // face.
    f.setFamily(g().g_zjzt && mode == u'1' ? kvt::kOwnPhoneticFace : kvt::kPlainFace);
    dw_1->setColumnFont(QStringLiteral("lx2"), f);
    showMeanings(*m_rows, mode);
    // Modes 2 and 3 tick meanings-in-recording and spelling. Mode 3 sets 3 passes 3 seconds apart;
    // mode 2 sets 1 pass and leaves the interval as it was.
    if (const std::optional<ModeDrill> drill = modeDrill(mode)) {
        cbx_5->setChecked(true);
        cbx_6->setChecked(true);
        em_1->setValue(drill->passes);
        if (drill->seconds)
            em_2->setValue(*drill->seconds);
    }
    cb_15->setEnabled(true);
}

void WDccs::cb_6_clicked() {
    // There is nothing to restart in an empty grid.
    if (m_rows->rowCount() == 0)
        return;
    clearAnswers(*m_rows);
    dw_1->setCurrentRow(1);
    dw_1->setFocus();
}

void WDccs::cb_4_clicked() {
    // Counts against ri, the row count from the last fill.
    st_1->setText(statisticsText(countMarks(*m_rows, ri), ri));
}

void WDccs::rowClicked(int row) {
    // Rows start at 1; a click outside the rows gives less than that.
    if (row < 1)
        return;
    dw_1->scrollToRow(row);
    const RowClick click = rowClick(*m_rows, row, cbx_1->isChecked());
    kvt::Speech* tts = currentSpeech();
    // A word plays on its own. A meaning is spoken only when a voice is selected (index1 of 1 or
    // more) and a speech object exists.
    if (click.sound == RowClick::Sound::Word)
        playWord(click.word, kWindow);
    else if (click.sound == RowClick::Sound::Meaning && g().index1 >= 1 && tts)
        speechError(sayMeaning(*tts, click.meaning, g().index3, g().index1), kWindow);
    // After the sound, the held-back meaning is written into the row's meaning cell.
    if (const std::optional<QString> held = revealedMeaning(*m_rows, row, click.word))
        m_rows->setItem(row, QStringLiteral("lx2"), *held);
}

bool WDccs::speechOk(const kvt::SpeechResult& r, const QString& control) {
    // An unavailable voice counts as success, so it is never reported.
    if (r.ok() || r.kind == kvt::SpeechResult::Kind::Unavailable)
        return true;
    // During a recording the failure goes to the run, which reports it when it ends, instead of
    // opening a box mid-recording.
    if (m_recording)
        m_recording->noteFailure(r);
    else
        speechError(r, kWindow, control);
    return false;
}

WordRunInputs WDccs::runInputs(bool recording) const {
    const Globals& G = g();
    WordRunInputs in;
    in.passes = em_1->value();
    in.seconds = em_2->value();
    in.spell = cbx_6->isChecked();
    in.pattern = cb_5->text();
    // Recording reads cbx_5 and reading aloud reads cbx_3 for whether meanings are included.
    in.meanings = (recording ? cbx_5 : cbx_3)->isChecked();
    in.mixed = rb_1->isChecked();
    in.volume = htb_1->value();
    in.rate = htb_2->value();
    in.quality = yyyz;
    in.voice = G.index1;
    in.output = G.index2;
    in.chinese = G.index3;
    in.silent = G.index4;
    in.wavFolder = G.g_fwav;
    in.programFolder = rt::programFolder();
    return in;
}

WordRunHooks WDccs::runHooks() {
    WordRunHooks h;
    h.inputs = [this] { return runInputs(false); };
    h.showRow = [this](int row) { dw_1->scrollToRow(row); };
    // The maximum is set on every call, so the bar follows the count the run reports.
    h.progress = [this](int done, int count) {
        vpb_1->setMaximum(count);
        vpb_1->setValue(done);
    };
    h.failed = [this](const kvt::SpeechResult& r, const QString& control) { speechOk(r, control); };
    return h;
}

void WDccs::cb_9_clicked() {
    // While wav playback runs, read-aloud is refused.
    if (cbx_2->isChecked())
        return;
    kvt::Speech* tts = currentSpeech();
    if (!tts)
        return;
    // A close asked for meanwhile waits until this run has let go of the window.
    std::optional<rt::BusyMark> busy;
    WordRunHooks h = runHooks();
    h.started = [this, &busy] {
        cb_ly->setEnabled(false);
        vpb_1->show();
        cb_stop->setText(QStringLiteral("暂停")); // the layer resumes a paused voice itself
        readstop = false;
        cb_14->setEnabled(false);
        cb_stop->setEnabled(false);
        busy.emplace(this);
    };
    // The run stops on readstop or on a close asked for meanwhile. wait fails on either, so a
    // closing window ends the run quickly.
    h.stopped = [this] { return readstop || rt::closePending(this); };
    h.wait = [this](int ms) { return rt::wait(ms, this) && !rt::closePending(this); };
    // The buttons and bar go back to idle here only after a run that ends Done.
    if (WordRun(tts, h).readAloud(*m_rows) != RunEnd::Done)
        return;
    vpb_1->hide();
    cb_14->setEnabled(true);
    cb_stop->setEnabled(true);
    cb_ly->setEnabled(true);
}

void WDccs::cb_14_clicked() {
    if (cbx_2->isChecked())
        return;
    // The other read-aloud and recording buttons are blocked, and stop and pause are offered,
    // while the sentence is read.
    cb_9->setEnabled(false);
    cb_ly->setEnabled(false);
    cb_10->setEnabled(true);
    cb_stop->setEnabled(true);
    readjz = false;
    // The sentence is built from the rows, the pass count and whether meanings are read.
    const std::optional<QString> text = wordSentence(*m_rows, em_1->value(), cbx_3->isChecked());
    readstop = true;
    kvt::Speech* tts = currentSpeech();
    // An invalid sentence is reported, then the buttons go back to idle. A failed speakSentence
    // returns with them still blocked.
    if (!text)
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("朗读的句子无效"));
    else if (tts && !WordRun(tts, runHooks()).speakSentence(*text))
        return;
    // readjz tells cb_stop and cb_10 whether a sentence is in progress.
    readjz = true;
    cb_9->setEnabled(true);
    cb_ly->setEnabled(true);
}

void WDccs::cb_stop_clicked() {
    // The caption records the state: "暂停" means the next press pauses.
    const bool pausing = cb_stop->text() == QStringLiteral("暂停");
    const PauseTurn turn = WordRun(currentSpeech(), runHooks()).pauseOrResume(readjz, pausing);
    // Nothing is being read, so there is nothing to pause. A failed turn leaves the caption as it
    // was.
    if (turn == PauseTurn::NotReading)
        cb_stop->setEnabled(false);
    else if (turn != PauseTurn::Failed)
        cb_stop->setText(turn == PauseTurn::Paused ? QStringLiteral("继续")
                                                   : QStringLiteral("暂停"));
}

void WDccs::cb_10_clicked() {
    // When cutSentence reports nothing was cut, the state is left as it is.
    if (!WordRun(currentSpeech(), runHooks()).cutSentence(readjz))
        return;
    readjz = false;
    // Unticking also stops wav playback, whose stopped hook watches cbx_2.
    cbx_2->setChecked(false);
    readstop = true;
    vpb_1->hide();
    for (QPushButton* b : {cb_9, cb_14, cb_ly})
        b->setEnabled(true);
}

void WDccs::cbx_2_clicked(bool ticked) {
    if (!ticked)
        return;                    // a running playback sees it at its next check
    const rt::GuardedLoop running; // the program does not end under it
    cb_stop->setText(QStringLiteral("暂停"));
    // Idle again however the playback ends, a speech failure or an empty
    // list included: unticked, so the read-aloud buttons work again.
    QPointer<WDccs> self(this);
    const auto idle = qScopeGuard([self] {
        if (!self)
            return;
        self->cbx_2->setChecked(false);
        self->vpb_1->hide();
        for (QPushButton* b : {self->cb_9, self->cb_14, self->cb_ly})
            b->setEnabled(true);
    });
    WordRunHooks h = runHooks();
    h.started = [this] {
        readstop = false;
        for (QPushButton* b : {cb_9, cb_14, cb_ly})
            b->setEnabled(false);
        vpb_1->show();
    };
    // Playback ends on readstop or once cbx_2 is unticked, whether by the user or by cb_10.
    h.stopped = [this] { return readstop || !cbx_2->isChecked(); };
    h.wait = [this](int ms) { return rt::wait(ms, this); };
    // Each word's wav comes from g_fwav.
    h.playWav = [](const QString& word) { return kvt::plawav(playContext(), word, g().g_fwav); };
    WordRun(currentSpeech(), h).playRound(*m_rows);
}

void WDccs::cb_ly_clicked() {
    // Recording needs a voice; a negative index returns without a message.
    if (g().index1 < 0)
        return;
    if (m_rows->rowCount() < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("数据窗口的记录为空，不能录音。"));
        return;
    }
    // A single file is chosen with a save dialog, while separate files need a folder.
    const bool single = cbx_4->isChecked();
    rt::FileChoice where;
    if (single) {
        rt::FileRequest request;
        request.title = QStringLiteral("选择文件");
        request.initialName = QStringLiteral("hbly.wav");
        // A taken name is never overwritten: the next free one is used.
        request.overwritePrompt = false;
        request.defaultExtension = QStringLiteral("WAV");
        request.filters = {{QStringLiteral("WAV文件(*.WAV)"), QStringLiteral("*.WAV")}};
        where = rt::fileDialogs().saveFile(request);
    } else {
        where = rt::fileDialogs().chooseFolder(
            QStringLiteral("选择欲放置录音形成的wav文件的文件夹"), rt::programFolder());
    }
    if (!where.chosen()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("操作被取消"));
        return;
    }
    kvt::Speech* tts = currentSpeech();
    // Without a speech object the choice is dropped silently.
    if (!tts)
        return;
    // The recording processes events, so the window can be deleted under it. self is checked after
    // each such point.
    QPointer<WDccs> self(this);
    // The normal end ends the run before its box.
    std::optional<rt::GuardedLoop> running;
    bool started = false;
    WordRunHooks h = runHooks();
    // Recording reads cbx_5 for meanings, where reading aloud reads cbx_3.
    h.inputs = [this] { return runInputs(true); };
    // started records whether the buttons were disabled, so only then are they re-enabled below.
    h.started = [this, &running, &started] {
        started = true;
        readstop = false;
        cb_stop->setText(QStringLiteral("暂停"));
        for (QPushButton* b : {cb_9, cb_14, cb_10, cb_ly})
            b->setEnabled(false);
        vpb_1->show();
        running.emplace();
    };
    WordRun run(tts, h);
    // While set, speechOk sends failures to this run. It is cleared once record returns and the
    // window still exists.
    m_recording = &run;
    const RecordResult result = run.record(*m_rows, where.path, single);
    if (!self)
        return;
    m_recording = nullptr;
    // A finished recording re-enables the buttons before its box, and the box can close the
    // window.
    if (result.finished) {
        running.reset();
        vpb_1->hide();
        for (QPushButton* b : {cb_9, cb_14, cb_10})
            b->setEnabled(true);
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("录音结束"));
        if (!self)
            return;
    }
    // Idle again however it ends.
    if (started) {
        vpb_1->hide();
        for (QPushButton* b : {cb_9, cb_14, cb_10, cb_ly})
            b->setEnabled(true);
    }
    running.reset();
    // A failure noted during the run is shown only now, after the idle state is restored.
    if (!result.failure.isEmpty())
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("录音出错:") + result.failure,
                       rt::Icon::Exclamation);
}

void WDccs::mouseMoveEvent(QMouseEvent* event) {
    // Moving over the window clears the status-line help.
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(event);
}

bool WDccs::eventFilter(QObject* watched, QEvent* event) {
    // The hint is shown in the mode g_tsfs selects.
    if (watched == cb_5 && event->type() == QEvent::MouseMove)
        m_tips->showHint(cb_5, kCb5Tag, g().g_tsfs);
    return rt::Window::eventFilter(watched, event);
}

} // namespace kvt3
