#include "w_dccs.h"

#include "display.h"
#include <base/errors.h>
#include <base/globals.h>
#include <base/services.h>
#include <common/play.h>
#include <common/statistics.h>
#include <ui/faces.h>

#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <media/media.h>
#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <rt/timing.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/buttons.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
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

namespace kvt3 {

namespace {
const QString kWindow = QStringLiteral("w_dccs");
const QString kBusy =
    QStringLiteral("录音或连播wav未结束(使连播wav复选框处于未选状态，就能结束连播)，不能");
const QString kCb5Tag = QStringLiteral("单击它能弹出录音方式选择窗口");
constexpr int kCb8Width = 462; // layout units at the design screen

QSpinBox* spin(int low, int high, int value, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

} // namespace

WDccs::WDccs(QWidget* parent)
    : rt::Window(parent), m_rows(std::make_unique<rt::GridData>(cyhx1Columns())),
      m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("单词测试、朗读及录音"));
    dw_1 = new rt::GridView(this);
    dw_1->setGrid(m_rows.get());
    dw_1->setCellStyle(cyhx1CellStyle());
    st_1 = new QLabel(QStringLiteral("统计:"), this);
    cb_6 = new kvt::UoButton(QStringLiteral("重新开始"), this);
    cb_6->setTag(QStringLiteral("重新开始单词测试"));
    cb_4 = new QPushButton(QStringLiteral("统计"), this);
    ddlb_1 = new QComboBox(this);
    ddlb_1->addItems({QStringLiteral("1.显示中文(含音标)"), QStringLiteral("2.显示中文(含字母)"),
                      QStringLiteral("3.显示纯中文")});
    cb_15 = new QPushButton(QStringLiteral("确认显示"), this);
    cbx_1 = new QCheckBox(QStringLiteral("点击发声"), this);
    cbx_1->setChecked(true);
    cb_11 = new QPushButton(QStringLiteral("粘贴导入"), this);
    cb_12 = new QPushButton(QStringLiteral("向上插入"), this);
    cb_13 = new QPushButton(QStringLiteral("向下插入"), this);
    cb_8 = new QPushButton(QStringLiteral("清空"), this);
    st_12 = new QLabel(QStringLiteral("调整文字大小:"), this);
    em_3 = spin(12, 60, 12, this);
    cb_3 = new QPushButton(QStringLiteral("另存为"), this);
    cb_1 = new kvt::UoClose(this);
    cbx_2 = new QCheckBox(QStringLiteral("连播wav"), this);
    cbx_6 = new QCheckBox(QStringLiteral("拼读"), this);
    cb_5 = new QPushButton(QStringLiteral("1"), this);
    cb_5->installEventFilter(this);
    cb_5->setMouseTracking(true);
    cbx_3 = new QCheckBox(QStringLiteral("朗读(连播)2列"), this);
    st_3 = new QLabel(QStringLiteral("次数"), this);
    em_1 = spin(1, 20, 1, this);
    st_2 = new QLabel(QStringLiteral("间隔"), this);
    em_2 = spin(0, 20, 1, this);
    makeVoiceBars(this,
                  {.volumeStep = 10, .rateStep = 1, .pageStep = 1, .zero = QStringLiteral("0 ")});
    vpb_1 = new QProgressBar(this);
    vpb_1->setOrientation(Qt::Vertical);
    vpb_1->setRange(0, 100);
    gb_1 = new QGroupBox(QStringLiteral("合成语音"), this);
    cb_9 = new QPushButton(QStringLiteral("间隔连播"), this);
    cb_14 = new QPushButton(QStringLiteral("朗读句子"), this);
    cb_stop = new QPushButton(QStringLiteral("暂停"), this);
    cb_stop->setEnabled(false);
    cb_10 = new QPushButton(QStringLiteral("停止朗读"), this);
    gb_2 = new QGroupBox(QStringLiteral("录音"), this);
    cbx_4 = new QCheckBox(QStringLiteral("录成单个文件"), this);
    cbx_4->setChecked(true);
    cbx_5 = new QCheckBox(QStringLiteral("录音2列"), this);
    rb_1 = new QRadioButton(QStringLiteral("混合语音"), this);
    rb_1->setChecked(true);
    rb_2 = new QRadioButton(QStringLiteral("合成语音"), this);
    st_13 = new QLabel(QStringLiteral("音质"), this);
    ddlb_2 = new QComboBox(this);
    ddlb_2->addItems({QStringLiteral("一般"), QStringLiteral("较高"), QStringLiteral("很高")});
    cb_ly = new QPushButton(QStringLiteral("开始录音"), this);
    for (QGroupBox* b : {gb_1, gb_2})
        b->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Grid on the left with its size box under it; the test and list
    // buttons beside it; the speech and recording settings on the right.
    // The group boxes are frames behind controls that stay the window's own.
    auto* left = new QVBoxLayout;
    left->addWidget(dw_1, 1);
    auto* under = new QHBoxLayout;
    // Only the count text takes the width left over, and while it is hidden
    // nobody does: the size box and 清空 keep their own widths.
    em_3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    speech->addWidget(cbx_2, r++, 0, 1, 3);
    speech->addWidget(cbx_6, r, 0, 1, 2);
    speech->addWidget(cb_5, r++, 2);
    speech->addWidget(cbx_3, r++, 0, 1, 3);
    speech->addWidget(st_3, r, 0);
    speech->addWidget(em_1, r++, 1, 1, 2);
    speech->addWidget(st_2, r, 0);
    speech->addWidget(em_2, r++, 1, 1, 2);
    addVoiceBars(speech, r);
    const int box1 = r;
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
    speech->setRowStretch(r + 4, 1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(tests);
    top->addWidget(vpb_1);
    top->addLayout(speech);
    resize(1200, 640);
    setMouseTracking(true);

    connect(cb_15, &QPushButton::clicked, this, &WDccs::cb_15_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WDccs::cb_6_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WDccs::cb_4_clicked);
    connect(cb_8, &QPushButton::clicked, this, &WDccs::cb_8_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WDccs::cb_11_clicked);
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
    connect(htb_1, &QSlider::valueChanged, this, [this](int v) {
        if (g().tts)
            speechOk(g().tts->setVolume(v), QStringLiteral("htb_1"));
    });
    connect(htb_2, &QSlider::valueChanged, this, [this](int v) {
        if (g().tts)
            speechOk(g().tts->setRate(v), QStringLiteral("htb_2"));
    });
    connect(ddlb_2, &QComboBox::activated, this, [this](int index) { yyyz = index + 1; });
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers) { rowClicked(row); });
}

WDccs::~WDccs() = default;

void WDccs::opened(const QVariant& param) {
    m_st = param.value<DccsSt>();
    if (g().newwidth1 > 0 && g().newheight1 > 0) {
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
        const double factor = kvt::resizeFactor(g().newwidth1, g().newheight1);
        cb_8->setFixedWidth(rt::unitsToPixelsX(int(kCb8Width * factor)));
    }
    if (g().index1 < 0)
        for (QPushButton* b : {cb_9, cb_14, cb_ly})
            b->setEnabled(false);
    if (g().g_zjzt) {
        QFont f;
        f.setFamily(kvt::kOwnPhoneticFace);
        dw_1->setColumnFont(QStringLiteral("lx2"), f);
    }
    ddlb_1->setCurrentIndex(2);
    vpb_1->hide();
    ddlb_2->setCurrentIndex(0);
    yyyz = 1;
    rt::centre(this);
}

void WDccs::reopened(const QVariant& param) {
    m_st = param.value<DccsSt>();
    m_cleared = false;
}

void WDccs::activated() {
    if (reacti || m_cleared)
        return;
    zdi = int(m_st.dz.size());
    if (zdi == 0) {
        cb_6->setEnabled(false);
        cb_4->setEnabled(false);
        st_1->hide();
        return;
    }
    // Rows 1 to zdi get the words; their meanings and marks stay.
    m_rows->assignColumn(m_rows->column(QStringLiteral("da")), m_st.dz);
    // The meanings are held back with their words' rows (the row key), so
    // inserts above cannot shift them.
    for (int row = 1; row <= zdi; ++row)
        m_rows->setRowKey(row, m_st.zw.value(row - 1));
    ri = m_rows->rowCount();
    if (ri > 1)
        dw_1->setCurrentRow(1);
    st_1->setText(QStringLiteral("单词总数:%1").arg(ri));
}

bool WDccs::closeQuery() {
    if (g().xhjs())
        return true;
    reacti = true; // before the box: its activation must not refill the list
    rt::messageBox(QStringLiteral("提示"), kBusy + QStringLiteral("关闭窗口。"));
    return false;
}

void WDccs::closing() {
    sound().closeAllMedia();
    // A voice left paused here would keep every later speech silent.
    if (kvt::Speech* tts = g().tts; tts && tts->isPaused())
        tts->resume();
}

void WDccs::cb_8_clicked() {
    if (!g().xhjs()) {
        rt::messageBox(QStringLiteral("提示"), kBusy + QStringLiteral("清空数据窗口内容。"));
        return;
    }
    m_rows->reset();
    m_cleared = true;
}

void WDccs::cb_11_clicked() {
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

QString WDccs::sourceText(int row) const {
    if (const QVariant held = m_rows->rowKey(row); held.isValid())
        return held.toString();
    return rt::trimBlanks(m_rows->item(row, QStringLiteral("lx2")).toString());
}

void WDccs::cb_15_clicked() {
    const int count = m_rows->rowCount();
    const QString text = ddlb_1->currentText();
    const QChar mode = text.isEmpty() ? QChar() : text.front();
    cb_15->setEnabled(false);
    QFont f = m_rows->columnAt(m_rows->column(QStringLiteral("lx2"))).font.value_or(QFont());
    f.setFamily(g().g_zjzt && mode == u'1' ? kvt::kOwnPhoneticFace : kvt::kPlainFace);
    dw_1->setColumnFont(QStringLiteral("lx2"), f);
    m_rows->beginBatch();
    for (int row = 1; row <= count; ++row) {
        const QString source = sourceText(row);
        if (source.isEmpty())
            continue;
        if (const std::optional<QString> shown = shownMeaning(mode, source))
            m_rows->setItem(row, QStringLiteral("lx2"), *shown);
    }
    m_rows->endBatch();
    if (mode == u'2' || mode == u'3') {
        cbx_5->setChecked(true);
        cbx_6->setChecked(true);
        em_1->setValue(mode == u'2' ? 1 : 3);
        if (mode == u'3')
            em_2->setValue(3);
    }
    cb_15->setEnabled(true);
}

void WDccs::cb_6_clicked() {
    if (m_rows->rowCount() == 0)
        return;
    clearAnswers(*m_rows);
    dw_1->setCurrentRow(1);
    dw_1->setFocus();
}

void WDccs::cb_4_clicked() {
    st_1->setText(statisticsText(countMarks(*m_rows, ri), ri));
}

void WDccs::rowClicked(int row) {
    if (row < 1)
        return;
    dw_1->scrollToRow(row);
    const QVariant da = m_rows->item(row, QStringLiteral("da"));
    const QString word = da.toString();
    if (cbx_1->isChecked()) {
        if (word.isEmpty()) {
            // No word: the meaning is read in the Chinese voice.
            const QString text =
                rt::trimBlanks(m_rows->item(row, QStringLiteral("lx2")).toString());
            kvt::Speech* tts = g().tts;
            if (!text.isEmpty() && g().index1 >= 1 && tts) {
                kvt::SpeechResult r = tts->selectVoice(g().index3);
                if (r.ok())
                    r = tts->speak(text, kvt::SpeakAsync);
                if (r.ok())
                    r = tts->waitUntilDone(-1);
                if (r.ok())
                    r = tts->selectVoice(g().index1);
                speechError(r, kWindow);
            }
        } else {
            playWord(word, kWindow);
        }
    }
    if (const QVariant held = m_rows->rowKey(row); held.isValid() && !word.isEmpty())
        m_rows->setItem(row, QStringLiteral("lx2"), held.toString());
}

bool WDccs::spellByPattern(const QString& word, const std::function<bool()>& pauseBetween) {
    const QString pattern = cb_5->text();
    const QString letters = fhen(word);
    if (pattern == QLatin1String("1"))
        return readzm(letters);
    if (pattern == QLatin1String("2"))
        return readzm1(word);
    return readzm1(letters) && pauseBetween() && readzm(letters);
}

bool WDccs::speechOk(const kvt::SpeechResult& r, const QString& control) {
    if (r.ok() || r.kind == kvt::SpeechResult::Kind::Unavailable)
        return true;
    if (m_recordingFailure)
        *m_recordingFailure = r.text;
    else
        speechError(r, kWindow, control);
    return false;
}

bool WDccs::spell(const QString& letters, int rate) {
    kvt::Speech* tts = g().tts;
    if (!tts)
        return true;
    if (!speechOk(tts->setRate(rate), QStringLiteral("readzm")))
        return false;
    for (const QChar c : letters) {
        if (!speechOk(tts->speak(QString(c), kvt::SpeakAsync), QStringLiteral("readzm")) ||
            !speechOk(tts->waitUntilDone(-1), QStringLiteral("readzm")))
            return false;
    }
    return rate == 0 || speechOk(tts->setRate(0), QStringLiteral("readzm1"));
}

bool WDccs::readzm(const QString& letters) {
    return spell(letters, 0);
}

bool WDccs::readzm1(const QString& letters) {
    return spell(letters, -10);
}

bool WDccs::intervalWait(int seconds) {
    // At least one round of events, even for no pause at all.
    return rt::wait(std::max(1, seconds * 1000), this) && !rt::closePending(this);
}

void WDccs::cb_9_clicked() {
    if (cbx_2->isChecked())
        return;
    kvt::Speech* tts = g().tts;
    if (!tts)
        return;
    const QString control = QStringLiteral("cb_9");
    if (!speechOk(tts->selectVoice(g().index1), control) ||
        !speechOk(tts->selectOutput(g().index2), control) ||
        !speechOk(tts->setVolume(htb_1->value()), control) ||
        !speechOk(tts->setRate(htb_2->value()), control))
        return;
    cb_ly->setEnabled(false);
    vpb_1->show();
    cb_stop->setText(QStringLiteral("暂停")); // the layer resumes a paused voice itself
    const bool twoColumns = cbx_3->isChecked();
    const int passes = em_1->value();
    const int seconds = em_2->value();
    const int count = m_rows->rowCount();
    const bool spellOut = cbx_6->isChecked();
    readstop = false;
    cb_14->setEnabled(false);
    cb_stop->setEnabled(false);
    // A close asked for meanwhile waits until this run has let go of the window.
    const rt::BusyMark busy(this);
    for (int pass = 1; pass <= passes; ++pass) {
        vpb_1->setMaximum(count);
        vpb_1->setValue(0);
        for (int r = 1; r <= count + 1; ++r) {
            if (readstop || rt::closePending(this))
                return;
            // Rows removed meanwhile end the pass at the last row.
            if (r > count || r > m_rows->rowCount())
                break;
            dw_1->scrollToRow(r);
            if (!intervalWait(seconds))
                return;
            const QString word = m_rows->item(r, QStringLiteral("da")).toString();
            if (!word.isEmpty() && (!speechOk(tts->speak(word, kvt::SpeakAsync), control) ||
                                    !speechOk(tts->waitUntilDone(-1), control)))
                return;
            if (spellOut) {
                if (!intervalWait(seconds))
                    return;
                const QString letters = fhen(word);
                if (pass == 1) {
                    if (!readzm(letters))
                        return;
                } else if (!speechOk(tts->speak(QStringLiteral("<SPELL>") + letters +
                                                    QStringLiteral("</SPELL>"),
                                                kvt::SpeakAsync),
                                     control) ||
                           !speechOk(tts->waitUntilDone(-1), control)) {
                    return;
                }
                if (r <= m_rows->rowCount())
                    dw_1->scrollToRow(r);
            }
            vpb_1->setValue(r);
            if (twoColumns) {
                const QString meaning =
                    rt::trimBlanks(m_rows->item(r, QStringLiteral("lx2")).toString());
                if (!meaning.isEmpty()) {
                    if (!intervalWait(seconds))
                        return;
                    if (!speechOk(tts->selectVoice(g().index3), control) ||
                        !speechOk(tts->speak(meaning, kvt::SpeakAsync), control) ||
                        !speechOk(tts->waitUntilDone(-1), control) ||
                        !speechOk(tts->selectVoice(g().index1), control))
                        return;
                }
            }
        }
    }
    vpb_1->hide();
    cb_14->setEnabled(true);
    cb_stop->setEnabled(true);
    cb_ly->setEnabled(true);
}

void WDccs::cb_14_clicked() {
    if (cbx_2->isChecked())
        return;
    cb_9->setEnabled(false);
    cb_ly->setEnabled(false);
    const bool twoColumns = cbx_3->isChecked();
    const int passes = em_1->value();
    cb_10->setEnabled(true);
    cb_stop->setEnabled(true);
    readjz = false;
    const int count = m_rows->rowCount();
    QString text;
    bool valueless = false; // a cell never filled leaves no sentence
    for (int pass = 1; pass <= passes; ++pass) {
        for (int row = 1; row <= count; ++row) {
            const QVariant word = m_rows->item(row, QStringLiteral("da"));
            valueless = valueless || word.isNull();
            if (!twoColumns) {
                text += rt::trimBlanks(word.toString()) + QStringLiteral("  ");
                continue;
            }
            const QVariant meaning = m_rows->item(row, QStringLiteral("lx2"));
            valueless = valueless || meaning.isNull();
            text += rt::trimBlanks(word.toString()) + QStringLiteral(",  ") +
                    rt::trimBlanks(meaning.toString()) + QStringLiteral("   ");
        }
    }
    readstop = true;
    kvt::Speech* tts = g().tts;
    if (valueless || text.isEmpty()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("朗读的句子无效"));
    } else if (tts) {
        const QString control = QStringLiteral("cb_14");
        if (!speechOk(tts->setVolume(htb_1->value()), control) ||
            !speechOk(tts->setRate(htb_2->value()), control) ||
            !speechOk(tts->speak(QStringLiteral(" "), kvt::SpeakPurge), control) ||
            !speechOk(tts->speak(text, kvt::SpeakAsync), control))
            return;
    }
    readjz = true;
    cb_9->setEnabled(true);
    cb_ly->setEnabled(true);
}

void WDccs::cb_stop_clicked() {
    kvt::Speech* tts = g().tts;
    const QString control = QStringLiteral("cb_stop");
    if (tts && (!speechOk(tts->setVolume(htb_1->value()), control) ||
                !speechOk(tts->setRate(htb_2->value()), control)))
        return;
    if (!readjz) {
        cb_stop->setEnabled(false);
        return;
    }
    const bool pausing = cb_stop->text() == QStringLiteral("暂停");
    if (tts && !speechOk(pausing ? tts->pause() : tts->resume(), control))
        return;
    cb_stop->setText(pausing ? QStringLiteral("继续") : QStringLiteral("暂停"));
}

void WDccs::cb_10_clicked() {
    if (readjz) {
        if (kvt::Speech* tts = g().tts;
            tts && !speechOk(tts->speak(QString(), kvt::SpeakPurge), QStringLiteral("cb_10")))
            return;
        readjz = false;
    }
    cbx_2->setChecked(false);
    readstop = true;
    vpb_1->hide();
    for (QPushButton* b : {cb_9, cb_14, cb_ly})
        b->setEnabled(true);
}

void WDccs::cbx_2_clicked(bool ticked) {
    if (!ticked)
        return; // a running playback sees it at its next check
    kvt::Speech* tts = g().tts;
    const QString control = QStringLiteral("cbx_2");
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
    if (tts && (!speechOk(tts->setVolume(htb_1->value()), control) ||
                !speechOk(tts->setRate(htb_2->value()), control)))
        return;
    readstop = false;
    for (QPushButton* b : {cb_9, cb_14, cb_ly})
        b->setEnabled(false);
    vpb_1->show();
    const int n = em_1->value();
    const int pause = std::max(1, em_2->value()) * 1000;
    const int count = m_rows->rowCount();
    vpb_1->setMaximum(count);
    vpb_1->setValue(0);
    if (count == 0)
        return; // nothing to play
    auto stopped = [this] { return readstop || !cbx_2->isChecked(); };
    for (int r = 1;;) {
        if (stopped())
            return;
        const QString word = m_rows->item(r, QStringLiteral("da")).toString();
        dw_1->scrollToRow(std::min(r, m_rows->rowCount()));
        // Always at least one pause a row, so the loop stays responsive.
        const int playings = word.isEmpty() ? 0 : n;
        for (int i = 0; i < playings; ++i) {
            if (!speechOk(kvt::plawav(playContext(), word, g().g_fwav), control) ||
                !rt::wait(pause, this))
                return;
        }
        if (playings == 0 && !rt::wait(pause, this))
            return;
        if (stopped())
            return;
        if (cbx_6->isChecked()) {
            if (!rt::wait(pause, this))
                return;
            if (!spellByPattern(word, [this] { return rt::wait(1000, this); }))
                return;
        }
        if (stopped())
            return;
        if (cbx_3->isChecked() && tts) {
            const QString meaning =
                rt::trimBlanks(m_rows->item(r, QStringLiteral("lx2")).toString());
            if (!meaning.isEmpty() && g().index1 > 0) {
                if (!rt::wait(pause, this) || !speechOk(tts->selectVoice(g().index3), control) ||
                    !speechOk(tts->speak(QStringLiteral(" "), kvt::SpeakPurge), control) ||
                    !speechOk(tts->speak(meaning, kvt::SpeakAsync), control) ||
                    !speechOk(tts->waitUntilDone(-1), control) ||
                    !speechOk(tts->selectVoice(g().index1), control))
                    return;
            }
        }
        r = r >= count ? 1 : r + 1;
        if (!cbx_2->isChecked())
            return;
        vpb_1->setValue(r);
    }
}

void WDccs::cb_ly_clicked() {
    if (g().index1 < 0)
        return;
    if (m_rows->rowCount() < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("数据窗口的记录为空，不能录音。"));
        return;
    }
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
            QStringLiteral("选择欲放置录音形成的wav文件的文件夹"), g().ls_path);
    }
    if (!where.chosen()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("操作被取消"));
        return;
    }
    kvt::Speech* tts = g().tts;
    if (!tts)
        return;
    const QString control = QStringLiteral("cb_ly");
    // A failure stops the recording and is shown here; it never reaches the
    // error handler, which would restart the program.
    QString failure;
    m_recordingFailure = &failure;
    bool fileOpen = false;
    QPointer<WDccs> self(this);
    const auto finish = qScopeGuard([self, tts, &failure, &fileOpen] {
        if (!self)
            return;
        self->m_recordingFailure = nullptr;
        if (failure.isEmpty())
            return;
        if (fileOpen)
            tts->endFile(); // a valid header on what was written
        tts->selectOutput(g().index2);
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("录音出错:") + failure,
                       rt::Icon::Exclamation);
    });
    auto ok = [this, &control](const kvt::SpeechResult& r) { return speechOk(r, control); };
    if (!ok(tts->selectVoice(g().index1)) || !ok(tts->selectOutput(g().index2)) ||
        !ok(tts->setVolume(htb_1->value())) || !ok(tts->setRate(htb_2->value())))
        return;
    readstop = false;
    cb_stop->setText(QStringLiteral("暂停"));
    const bool twoColumns = cbx_5->isChecked();
    for (QPushButton* b : {cb_9, cb_14, cb_10})
        b->setEnabled(false);
    vpb_1->show();
    const int seconds = em_2->value();
    auto silence = [](int ms) { return QStringLiteral("<SILENCE MSEC=\"%1\"/>").arg(ms); };
    const QString longPause = silence(seconds * 1000);
    const QString shortPause = silence(seconds * 500);
    const bool spellOut = cbx_6->isChecked();
    const int n = em_1->value();
    // The normal end ends the run before its box.
    std::optional<rt::GuardedLoop> running(std::in_place);
    // Idle again however it ends.
    const auto idle = qScopeGuard([self] {
        if (!self)
            return;
        self->vpb_1->hide();
        for (QPushButton* b : {self->cb_9, self->cb_14, self->cb_10, self->cb_ly})
            b->setEnabled(true);
    });
    // A name that cannot be created fails the recording as a failed open.
    auto open = [&](const QString& wanted) {
        const QString name = freeWavName(wanted);
        if (name.isEmpty()) {
            failure = QStringLiteral("不能创建文件 ") + wanted;
            return false;
        }
        fileOpen = ok(tts->beginFile(name, yyyz));
        return fileOpen;
    };
    auto close = [&] {
        fileOpen = false;
        return ok(tts->endFile());
    };
    const int count = m_rows->rowCount();
    vpb_1->setMaximum(count);
    vpb_1->setValue(0);
    // Every part is waited for, so the parts land in the file in order.
    auto say = [&](const QString& text, int voice) {
        return ok(tts->selectVoice(voice)) && ok(tts->speak(text, kvt::SpeakAsync)) &&
               ok(tts->waitUntilDone(-1));
    };
    auto pause = [&](const QString& markup) {
        return say(markup, g().index4) && ok(tts->selectVoice(g().index1));
    };
    if (single && !open(where.path))
        return;
    cb_ly->setEnabled(false);
    for (int r = 1; r <= count; ++r) {
        const QString word = m_rows->item(r, QStringLiteral("da")).toString();
        // A row without a word opens no file of its own: in that mode it
        // records nothing.
        const bool recorded = single || !word.isEmpty();
        if (!word.isEmpty()) {
            if (!single && !open(wordWavPath(where.path, word)))
                return;
            const QString own = kvt::filen(QStringLiteral(".wav"), word, QStringLiteral("wav"),
                                           g().g_fwav, g().ls_path);
            for (int i = 0; i < n; ++i) {
                if (!pause(shortPause))
                    return;
                const bool mixed = rb_1->isChecked() && !own.isEmpty() && QFileInfo::exists(own);
                if (mixed ? !(ok(tts->speakWavFile(own)) && ok(tts->waitUntilDone(-1)))
                          : !say(word, g().index1))
                    return;
            }
            if (spellOut) {
                if (!pause(longPause))
                    return;
                if (!spellByPattern(word, [&] { return pause(shortPause); }))
                    return;
            }
        }
        if (recorded) {
            if (twoColumns) {
                const QString meaning =
                    rt::trimBlanks(m_rows->item(r, QStringLiteral("lx2")).toString());
                if (!meaning.isEmpty() && g().index1 > 0 &&
                    (!pause(longPause) || !say(meaning, g().index3) ||
                     !ok(tts->selectVoice(g().index1))))
                    return;
            }
            if (!pause(longPause))
                return;
        }
        vpb_1->setValue(r);
        if (!single && !word.isEmpty() && !close())
            return;
    }
    if (single && !close())
        return;
    // Back to the speakers.
    if (!ok(tts->selectOutput(g().index2)))
        return;
    m_recordingFailure = nullptr;
    running.reset();
    vpb_1->hide();
    for (QPushButton* b : {cb_9, cb_14, cb_10})
        b->setEnabled(true);
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("录音结束"));
}

void WDccs::mouseMoveEvent(QMouseEvent* event) {
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(event);
}

bool WDccs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cb_5 && event->type() == QEvent::MouseMove)
        m_tips->showHint(cb_5, kCb5Tag);
    return rt::Window::eventFilter(watched, event);
}

} // namespace kvt3
