#include "w_fxzq.h"

#include "settings_form.h"

#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/player.h>

#include <db/database.h>
#include <rt/environment.h>
#include <rt/messages.h>
#include <rt/styles.h>
#include <sound/sound.h>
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
    const std::array<std::tuple<QComboBox*, SpeechList, const char*>, 4> lists{
        {{ddlb_voice, SpeechList::English, "ddlb_voice"},
         {ddlb_1, SpeechList::Chinese, "ddlb_1"},
         {ddlb_2, SpeechList::Xml, "ddlb_2"},
         {ddlb_audio_out, SpeechList::Output, "ddlb_audio_out"}}};
    for (const auto& [box, list, control] : lists)
        connect(box, &QComboBox::activated, this, [this, list, control](int i) {
            chooseInList(list, i + 1, QLatin1String(control));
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
    m_settings.opened(values());
    fillSpeechLists();
}

FormRow WFxzq::values() const {
    FormRow row;
    for (const QString& name : m_form->names())
        row.insert(name, m_form->value(name));
    return row;
}

void WFxzq::fillSpeechLists() {
    const SpeechLists lists = speechLists(kvt::currentSpeech(), g());
    if (lists.hint.isEmpty())
        st_3->hide();
    else
        st_3->setText(lists.hint);
    const std::array<QComboBox*, 4> boxes{ddlb_voice, ddlb_1, ddlb_2, ddlb_audio_out};
    for (qsizetype k = 0; k < lists.names.size(); ++k) {
        boxes[k]->addItems(lists.names[k]);
        boxes[k]->setCurrentIndex(lists.selected[k]);
    }
}

void WFxzq::chooseInList(SpeechList list, int position, const QString& control) {
    const kvt::SpeechResult r = settings::chooseInList(kvt::currentSpeech(), list, position, g());
    if (!r.ok())
        speechError(r, QStringLiteral("w_fxzq"), control, QStringLiteral("selectionchanged"));
}

void WFxzq::testVoices() {
    const auto failure = settings::testVoices(
        kvt::currentSpeech(), g(), sle_1->text(), sle_2->text(), [this](bool shown) {
            st_7->setVisible(shown);
            st_7->repaint(); // the wait lets no paint event through
        });
    if (!failure)
        return;
    if (!failure->ok()) {
        speechError(*failure, QStringLiteral("w_fxzq"), QStringLiteral("cb_4"),
                    QStringLiteral("clicked"));
        return;
    }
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
    const auto help = m_settings.enterColumn(column, g().g_tsfs, ii_dwid != 0);
    if (!help)
        return; // its text is set already
    QWidget* f = field(column);
    m_tips.updateTipRect(dw_1, QRect(f->mapTo(dw_1, QPoint(0, 0)), f->size()));
    if (help->shown)
        m_tips.showHint(dw_1, help->text, g().g_tsfs);
}

int WFxzq::f_xs() {
    const FormRow row = m_settings.load(g());
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        m_form->setValue(it.key(), it.value());
    return 0;
}

void WFxzq::buttonClicked(const QString& button) {
    m_form->acceptText(); // a word typed just before the click is the one played
    const ButtonUse use = buttonUse(button);
    if (use.role == FormButton::TestWav || use.role == FormButton::TestMp3) {
        // The folders shown in the form, saved or not, decide whether the
        // file is there; the mp3 itself is played from the saved folder.
        const FormRow row = values();
        if (testWord(use.role == FormButton::TestMp3, row, g(), rt::boxes()) == WordTest::Mp3Found)
            plmp3(row.value(use.column), QStringLiteral("w_fxzq"));
        return;
    }
    if (use.role == FormButton::None)
        return;
    const rt::FileChoice c = browse(use.role);
    if (c.chosen())
        m_form->setValue(use.column, c.path);
    else
        rt::messageBox(QStringLiteral("提示"), cancelledText(use.role));
}

rt::FileChoice WFxzq::browse(FormButton role) {
    if (role == FormButton::Folder)
        return rt::fileDialogs().chooseFolder(
            QStringLiteral("请选择以26个字母命名的文件夹的上一级文件夹"), rt::programFolder());
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    if (role == FormButton::Player) {
        // Programs here carry no .exe: every file is offered too, and no
        // extension is added to the name chosen.
        request.filters = {{QStringLiteral("可执行文件 (*.exe)"), QStringLiteral("*.exe")},
                           {QStringLiteral("所有文件 (*)"), QStringLiteral("*")}};
    } else {
        request.defaultExtension = QStringLiteral("txt");
        request.filters = {{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("*.txt")},
                           {QStringLiteral("csv文件 (*.csv)"), QStringLiteral("*.csv")}};
    }
    return rt::fileDialogs().openFile(request);
}

bool WFxzq::closeQuery() {
    sound().closeAllMedia();
    return true;
}

void WFxzq::save() {
    m_form->acceptText(); // a refused entry has had its message; its value before is saved
    const SaveResult r = m_settings.save(values(), g(), rt::boxes());
    if (r.saved)
        close();
    else if (!r.refused.isEmpty())
        field(r.refused)->setFocus();
}

void WFxzq::restore() {
    if (restoreFile(g().profile, rt::boxes()))
        f_xs();
}

void WFxzq::widenTitle() {
    settings::widenTitle(kvt::sqlca(), rt::boxes());
}

} // namespace kvt3::settings
