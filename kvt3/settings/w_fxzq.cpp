#include "w_fxzq.h"

#include "settings.h"
#include "settings_dao.h"

#include <base/errors.h>
#include <base/globals.h>
#include <base/services.h>
#include <common/play.h>

#include <db/database.h>
#include <media/media.h>
#include <media/speech_setup.h>
#include <rt/messages.h>
#include <rt/profile.h>
#include <rt/styles.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/buttons.h>
#include <ui/form_fields.h>
#include <ui/resize.h>

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kvt3::settings {

namespace {

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

WFxzq::WFxzq(QWidget* parent) : rt::Window(parent) {
    setWindowTitle(QStringLiteral("软件设置"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);

    cb_5 = button(QStringLiteral("标题长度修改"), this);
    st_7 = new QLabel(QStringLiteral("、"), this);
    QFont bold = arial;
    bold.setBold(true);
    bold.setPointSize(14);
    st_7->setFont(bold);
    st_7->hide();
    ddlb_2 = new QComboBox(this);
    st_6 = new QLabel(QStringLiteral("XML朗读引擎:"), this);
    sle_2 = new QLineEdit(QStringLiteral("海洋"), this);
    st_5 = new QLabel(QStringLiteral("中文朗读引擎:"), this);
    ddlb_1 = new QComboBox(this);
    cb_4 = button(QStringLiteral("测试"), this);
    sle_1 = new QLineEdit(QStringLiteral("sea"), this);
    st_4 = new QLabel(QStringLiteral("测试文本："), this);
    st_3 = new QLabel(QStringLiteral("提示："), this);
    ddlb_audio_out = new QComboBox(this);
    st_2 = new QLabel(QStringLiteral("音频输出设备:"), this);
    ddlb_voice = new QComboBox(this);
    st_1 = new QLabel(QStringLiteral("英文朗读引擎:"), this);
    cb_3 = new kvt::UoClose(this);
    cb_2 = button(QStringLiteral("恢复ini"), this);
    dw_1 = new QFrame(this);
    dw_1->setFrameShape(QFrame::Panel);
    dw_1->setFrameShadow(QFrame::Sunken);
    cb_1 = button(QStringLiteral("保存"), this);
    gb_1 = new QGroupBox(QStringLiteral("TTS设置"), this);

    // The form: one row of fields, laid out as its rows read.
    m_form = new kvt::FormFields(kvt::settingsFieldRules(), this);
    const auto edit = [this](const QString& name, int maxLength) {
        auto* e = new QLineEdit(dw_1);
        e->setObjectName(name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        m_form->addEdit(name, e);
        return e;
    };
    const auto number = [&edit](const QString& name) {
        QLineEdit* e = edit(name, 0);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), e));
        return e;
    };
    const auto formButton = [this](const QString& name, const QString& text) {
        QPushButton* b = button(text, dw_1);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus); // not in the form's tab sequence
        buttons.insert(name, b);
        connect(b, &QPushButton::clicked, this, [this, name] { buttonClicked(name); });
        return b;
    };
    const auto label = [this](const QString& text) { return new QLabel(text, dw_1); };

    auto* cycle = new QGroupBox(QStringLiteral("复习周期"), dw_1);
    auto* cycleGrid = new QGridLayout(cycle);
    for (int k = 1; k <= 7; ++k) {
        const int row = k <= 4 ? 0 : 1, col = ((k - 1) % 4) * 3;
        cycleGrid->addWidget(label(QStringLiteral("周期%1").arg(k)), row, col);
        cycleGrid->addWidget(number(QStringLiteral("t%1").arg(k)), row, col + 1);
        cycleGrid->addWidget(label(QStringLiteral("天")), row, col + 2);
    }
    cycleGrid->addWidget(label(QStringLiteral("总次数")), 1, 9);
    cycleGrid->addWidget(number(QStringLiteral("cs")), 1, 10);
    cycleGrid->addWidget(label(QStringLiteral("次")), 1, 11);

    auto* formLayout = new QVBoxLayout(dw_1);
    formLayout->addWidget(cycle);
    const auto row = [formLayout](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        formLayout->addLayout(h);
    };
    row({label(QStringLiteral("播放软件")), edit(QStringLiteral("plrj"), 200),
         formButton(QStringLiteral("b_1"), QStringLiteral("浏览")),
         label(QStringLiteral("播放参数")), edit(QStringLiteral("para"), 20)});
    auto* tsfs = new QComboBox(dw_1);
    tsfs->setObjectName(QStringLiteral("tsfs"));
    m_form->addCodes(QStringLiteral("tsfs"), tsfs,
                     {{QStringLiteral("提示框"), QStringLiteral("1")},
                      {QStringLiteral("状态栏"), QStringLiteral("2")}});
    row({label(QStringLiteral("音频后缀")), edit(QStringLiteral("plgs1"), 5),
         label(QStringLiteral("视频后缀")), edit(QStringLiteral("plgs2"), 5),
         label(QStringLiteral("图片后缀")), edit(QStringLiteral("pic"), 5),
         label(QStringLiteral("m3u(重复）")), edit(QStringLiteral("m3u"), 0),
         label(QStringLiteral("提示方式")), tsfs});
    auto* plfs = new QComboBox(dw_1);
    plfs->setObjectName(QStringLiteral("plfs"));
    m_form->addCodes(QStringLiteral("plfs"), plfs,
                     {{QStringLiteral("wav优先"), QStringLiteral("1")},
                      {QStringLiteral("mp3优先"), QStringLiteral("2")},
                      {QStringLiteral("混合模式"), QStringLiteral("3")},
                      {QStringLiteral("纯tts模式"), QStringLiteral("4")}});
    row({label(QStringLiteral("lrc时间1")), edit(QStringLiteral("lrc1"), 0),
         label(QStringLiteral("lrc时间2")), edit(QStringLiteral("lrc2"), 0),
         label(QStringLiteral("lrc时间3")), edit(QStringLiteral("lrc3"), 0),
         label(QStringLiteral("lrc（重复）")), edit(QStringLiteral("lrc4"), 0),
         label(QStringLiteral("语音播放模式")), plfs});
    row({label(QStringLiteral("用户DSN")), edit(QStringLiteral("udsn"), 10),
         label(QStringLiteral("测试wav文本")), edit(QStringLiteral("test_1"), 50),
         formButton(QStringLiteral("b_6"), QStringLiteral("测试")),
         label(QStringLiteral("测试mp3文本")), edit(QStringLiteral("test_2"), 50),
         formButton(QStringLiteral("b_8"), QStringLiteral("测试"))});
    const QList<std::array<const char*, 3>> folders{{"wav路径", "fwav", "b_2"},
                                                    {"音频路径", "fmp3", "b_3"},
                                                    {"视频路径", "fwmv", "b_4"},
                                                    {"图片路径", "fjpg", "b_5"},
                                                    {"字典文件", "zdwj", "b_7"}};
    for (const auto& [text, column, b] : folders)
        row({label(QString::fromUtf8(text)), edit(QLatin1String(column), 200),
             formButton(QLatin1String(b), QStringLiteral("浏览"))});
    for (const QString& name : m_form->names())
        m_form->control(name)->installEventFilter(this); // the help text of the column entered
    const QStringList order = tabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(m_form->control(order[i - 1]), m_form->control(order[i]));

    auto* speech = new QVBoxLayout(gb_1);
    for (QWidget* w : std::initializer_list<QWidget*>{st_1, ddlb_voice, st_5, ddlb_1, st_6, ddlb_2,
                                                      st_2, ddlb_audio_out, st_4}) {
        w->setParent(gb_1);
        speech->addWidget(w);
    }
    auto* tests = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{sle_1, st_7, sle_2}) {
        w->setParent(gb_1);
        tests->addWidget(w);
    }
    speech->addLayout(tests);
    cb_4->setParent(gb_1);
    speech->addWidget(cb_4, 0, Qt::AlignCenter);
    speech->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(dw_1, 3);
    top->addWidget(gb_1, 1);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_1, cb_2, cb_5, cb_3})
        bottom->addWidget(w);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(bottom);
    main->addWidget(st_3);

    connect(cb_1, &QPushButton::clicked, this, &WFxzq::save);
    connect(cb_2, &QPushButton::clicked, this, &WFxzq::restore);
    connect(cb_5, &QPushButton::clicked, this, &WFxzq::widenTitle);
    connect(cb_4, &QPushButton::clicked, this, &WFxzq::testVoices);
    connect(ddlb_voice, &QComboBox::activated, this, [this](int i) {
        chooseVoice(ddlb_voice, i + 1, g().index1, QStringLiteral("ddlb_voice"));
    });
    connect(ddlb_1, &QComboBox::activated, this,
            [this](int i) { chooseVoice(ddlb_1, i + 1, g().index3, QStringLiteral("ddlb_1")); });
    connect(ddlb_2, &QComboBox::activated, this,
            [this](int i) { chooseVoice(ddlb_2, i + 1, g().index4, QStringLiteral("ddlb_2")); });
    connect(ddlb_audio_out, &QComboBox::activated, this, [this](int i) {
        const kvt::SpeechResult r = kvt::chooseOutput(g().tts, i + 1, g().index2);
        if (!r.ok())
            speechError(r, QStringLiteral("w_fxzq"), QStringLiteral("ddlb_audio_out"),
                        QStringLiteral("selectionchanged"));
    });
}

QWidget* WFxzq::field(const QString& column) const {
    return m_form->control(column);
}

void WFxzq::opened(const QVariant&) {
    Globals& gl = g();
    scale();
    rt::centre(this);
    if (gl.g_tsfs == 1)
        ii_dwid = m_tips.addTool(dw_1, QStringLiteral("配制信息录入"));
    if (!QFile::exists(gl.profile)) {
        rt::FileRequest request;
        request.title = QStringLiteral("打开文件");
        request.defaultExtension = QStringLiteral("ini");
        request.filters = {{QStringLiteral("初始化文件"), QStringLiteral("*.ini")}};
        const rt::FileChoice choice = rt::fileDialogs().openFile(request);
        if (!choice.chosen()) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("无法打开初始化文件"));
            return;
        }
        gl.profile = choice.path;
    }
    f_xs();
    oldudsn = m_form->value(QStringLiteral("udsn"));
    fillSpeechLists();
}

void WFxzq::fillSpeechLists() {
    const kvt::SpeechStatus status = kvt::speechStatus(g().index1);
    if (status.hint.isEmpty())
        st_3->hide();
    else
        st_3->setText(status.hint);
    if (!status.lists)
        return;
    kvt::Speech* tts = g().tts;
    if (!tts)
        return;
    const QStringList voices = tts->voiceNames();
    const QStringList outputs = tts->outputNames();
    const Globals& gl = g();
    const std::array<std::tuple<QComboBox*, const QStringList*, int>, 4> lists{
        {{ddlb_voice, &voices, gl.index1},
         {ddlb_1, &voices, gl.index3},
         {ddlb_2, &voices, gl.index4},
         {ddlb_audio_out, &outputs, gl.index2}}};
    for (const auto& [list, names, position] : lists) {
        if (names->isEmpty())
            return; // this list and the ones after it stay empty
        list->addItems(*names);
        list->setCurrentIndex(position >= 1 && position <= names->size() ? position - 1 : -1);
    }
}

void WFxzq::chooseVoice(QComboBox*, int position, int& slot, const QString& control) {
    // The English list marks speech off until the new voice has spoken.
    const std::optional<int> mark =
        control == QLatin1String("ddlb_voice") ? std::optional<int>(-4) : std::nullopt;
    const kvt::SpeechResult r = kvt::chooseVoice(g().tts, position, slot, mark);
    if (!r.ok())
        speechError(r, QStringLiteral("w_fxzq"), control, QStringLiteral("selectionchanged"));
}

void WFxzq::testVoices() {
    kvt::Speech* tts = g().tts;
    if (!tts || kvt::isSetUpCode(g().index1))
        return;
    const Globals& gl = g();
    const auto failed = [](const kvt::SpeechResult& r) {
        if (r.ok())
            return false;
        speechError(r, QStringLiteral("w_fxzq"), QStringLiteral("cb_4"), QStringLiteral("clicked"));
        return true;
    };
    const auto say = [&](int voice, const QString& text, bool wait) {
        return !failed(tts->selectVoice(voice)) && !failed(tts->speak(text, kvt::SpeakAsync)) &&
               (!wait || !failed(tts->waitUntilDone(-1)));
    };
    const QString pause =
        QStringLiteral("<SILENCE MSEC=\"") + QString::number(3000) + QStringLiteral("\"/>");
    const QString english = sle_1->text().trimmed();
    if (!say(gl.index1, english, true) ||
        !say(gl.index1, QStringLiteral("<SPELL>") + english + QStringLiteral("</SPELL>"), true))
        return;
    st_7->show();
    st_7->repaint(); // the wait lets no paint event through
    if (!say(gl.index4, pause, true))
        return;
    st_7->hide();
    if (!say(gl.index3, sle_2->text().trimmed(), false) || failed(tts->selectVoice(gl.index1)))
        return;
    st_3->hide();
}

void WFxzq::scale() {
    const QSize screen(g().newwidth1, g().newheight1);
    if (screen.width() <= 0 || screen.height() <= 0)
        return;
    radio = kvt::resizeFactor(screen.width(), screen.height());
    kvt::fResize(this, screen);
    if (radio == 1.0)
        return;
    // The form zooms as a whole: its fields take the form's text size.
    QFont f = dw_1->font();
    if (f.pointSize() > 0) {
        f.setPointSize(qMax(1, kvt::scaledPoints(f.pointSize(), radio)));
        dw_1->setFont(f);
    }
}

bool WFxzq::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const QString name = watched->objectName();
        if (field(name) == watched)
            columnEntered(name);
    }
    return rt::Window::eventFilter(watched, event);
}

void WFxzq::columnEntered(const QString& column) {
    if (column == is_colname)
        return; // its text is set already
    QWidget* f = field(column);
    m_tips.updateTipRect(dw_1, QRect(f->mapTo(dw_1, QPoint(0, 0)), f->size()));
    is_colname = column;
    QString text;
    if (column == QLatin1String("plrj"))
        text = QStringLiteral("点右边的浏览按钮，可指定视频播放软件，如不指定（文本框为空）,"
                              "则用操作系统关联的软件播放。");
    else if (column == QLatin1String("tsfs"))
        text = QStringLiteral("如选择提示框,则多数动态帮助信息在弹出的提示框中显示；"
                              "否则所有动态帮助信息都在状态栏中显示。");
    // Balloons only for a window that opened in balloon mode.
    if (kvt::hintMode() == 1 && ii_dwid == 0)
        return;
    m_tips.showHint(dw_1, text);
}

int WFxzq::f_xs() {
    const Loaded l = loadForm(rt::Profile(g().profile), m_lrc);
    Globals& gl = g();
    gl.g_tsfs = l.g_tsfs;
    gl.xxcs1 = l.xxcs1;
    gl.g_plfs = l.g_plfs;
    gl.zdwj = l.zdwj;
    for (auto it = l.row.cbegin(); it != l.row.cend(); ++it)
        m_form->setValue(it.key(), it.value());
    m_loaded = true;
    return 0;
}

void WFxzq::buttonClicked(const QString& button) {
    m_form->acceptText(); // a word typed just before the click is the one played
    const auto cancelled = [](const QString& text) {
        rt::messageBox(QStringLiteral("提示"), text);
    };
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    if (button == QLatin1String("b_1")) {
        // Programs here carry no .exe: every file is offered too, and no
        // extension is added to the name chosen.
        request.filters = {{QStringLiteral("可执行文件 (*.exe)"), QStringLiteral("*.exe")},
                           {QStringLiteral("所有文件 (*)"), QStringLiteral("*")}};
        const rt::FileChoice c = rt::fileDialogs().openFile(request);
        if (c.chosen())
            m_form->setValue(QStringLiteral("plrj"), c.path);
        else
            cancelled(QStringLiteral("文件选择被取消"));
    } else if (button == QLatin1String("b_7")) {
        request.defaultExtension = QStringLiteral("txt");
        request.filters = {{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("*.txt")},
                           {QStringLiteral("csv文件 (*.csv)"), QStringLiteral("*.csv")}};
        const rt::FileChoice c = rt::fileDialogs().openFile(request);
        if (c.chosen())
            m_form->setValue(QStringLiteral("zdwj"), c.path);
        else
            cancelled(QStringLiteral("文件选择被取消"));
    } else if (const QHash<QString, QString> folders{
                   {QStringLiteral("b_2"), QStringLiteral("fwav")},
                   {QStringLiteral("b_3"), QStringLiteral("fmp3")},
                   {QStringLiteral("b_4"), QStringLiteral("fwmv")},
                   {QStringLiteral("b_5"), QStringLiteral("fjpg")}};
               folders.contains(button)) {
        const rt::FileChoice c = rt::fileDialogs().chooseFolder(
            QStringLiteral("请选择以26个字母命名的文件夹的上一级文件夹"), g().ls_path);
        if (c.chosen())
            m_form->setValue(folders.value(button), c.path);
        else
            cancelled(QStringLiteral("文件夹选择被取消"));
    } else if (button == QLatin1String("b_6")) {
        testWord(QStringLiteral(".wav"), QStringLiteral("test_1"), QStringLiteral("fwav"));
    } else if (button == QLatin1String("b_8")) {
        testWord(QStringLiteral(".mp3"), QStringLiteral("test_2"), QStringLiteral("fmp3"));
    }
}

// The folders shown in the form, saved or not, decide whether the file is
// there; the mp3 itself is played from the saved folder.
void WFxzq::testWord(const QString& ext, const QString& column, const QString& folder) {
    const QString word = m_form->value(column);
    Globals& gl = g();
    const QString path = kvt::filen(ext, word, ext.mid(1), m_form->value(folder), gl.ls_path);
    if (path.isEmpty() || !QFile::exists(path)) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("没找到文件:") + path);
        return;
    }
    if (ext == QLatin1String(".mp3")) {
        plmp3(word, QStringLiteral("w_fxzq"));
        return;
    }
    gl.lui_numdevs = sound().outputDeviceCount();
    if (gl.lui_numdevs > 0)
        sound().playWav(path);
    else
        rt::messageBox(QStringLiteral("设备错误"), QStringLiteral("无法正常播放WAV文件！"),
                       rt::Icon::StopSign);
}

bool WFxzq::closeQuery() {
    sound().closeAllMedia();
    return true;
}

void WFxzq::save() {
    m_form->acceptText(); // a refused entry has had its message; its value before is saved
    FormRow row;
    for (const QString& name : m_form->names())
        row.insert(name, m_form->value(name));
    // A form that no file filled must pass its checks first: its zeros
    // would otherwise become the review offsets.
    if (!m_loaded) {
        for (const QString& column : checkedBeforeSave()) {
            const QString refused =
                kvt::fieldRejection(kvt::settingsFieldRules(), column, row.value(column));
            if (!refused.isEmpty()) {
                rt::messageBox(QStringLiteral("提示信息"), refused, rt::Icon::Information);
                field(column)->setFocus();
                return;
            }
        }
    }
    Globals& gl = g();
    const SavePlan plan = planSave(row, {0, gl.index1, gl.index2, gl.index3, gl.index4}, oldudsn);
    // One update of the file: every key or, when it cannot be written, none.
    const bool written = rt::Profile(gl.profile).write(plan.writes);
    if (plan.dsnChanged)
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("重新进入本软件后新的用户DSN才生效"));
    if (!written) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("保存失败"));
        return;
    }
    // In force only once stored: a failed save leaves the program as the file is.
    for (int k = 1; k <= 7; ++k)
        gl.fxd[k] = plan.fxd[k];
    gl.g_plfs = plan.g_plfs;
    gl.g_tsfs = plan.g_tsfs;
    gl.zdwj = plan.zdwj;
    gl.g_fwav = row.value(QStringLiteral("fwav"));
    gl.g_fmp3 = row.value(QStringLiteral("fmp3"));
    close();
}

void WFxzq::restore() {
    switch (restoreDefaults(g().profile)) {
    case Restore::CannotOpen:
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("文件不能打开"));
        return;
    case Restore::WriteFailed: // the file is as it was before
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("文件写入错误"));
        break;
    case Restore::Done:
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("ini文件恢复成功,复习周期也恢复到初始状态"));
        break;
    }
    f_xs();
}

void WFxzq::widenTitle() {
    const QString error = dao::titleColumnCheck(kvt::sqlca());
    if (error.isEmpty())
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("已把主表标题长度修改为160"));
    else
        rt::messageBox(QStringLiteral("修改主表标题长度出错"), QStringLiteral("出错信息:") + error);
}

} // namespace kvt3::settings
