/*
 * Builds and runs the settings window: the settings form's fields in a sunken panel, the speech
 * settings group beside it, and the save, restore, title and close buttons under both. Field
 * values pass through FormFields by column name. SettingsForm and the free functions of
 * settings_form decide the load, the save, the tests and the speech choices; this class turns
 * clicks, list choices and pointer moves into those calls and shows what they return. On opening,
 * the window scales itself, finds the settings file (asking for one when it is missing), loads the
 * form, records the values shown and fills the speech lists, in that order. Help texts follow the
 * pointer through an event filter installed on every form control.
 */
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
#include <ui/controls.h>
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

// The window's own controls, in the order they are made (Tab follows it).
QList<kvt::Control> windowControls() {
    using K = kvt::ControlKind;
    // st_7 is the mark shown during the voice test's pause; the constructor hides it at first.
    return {
        {.name = "cb_5", .kind = K::Button, .caption = "标题长度修改"},
        {.name = "st_7",
         .kind = K::Label,
         .caption = "、",
         .face = "Arial",
         .points = 14,
         .bold = true},
        {.name = "ddlb_2", .kind = K::Combo},
        {.name = "st_6", .kind = K::Label, .caption = "XML朗读引擎:"},
        {.name = "sle_2", .kind = K::Edit},
        {.name = "st_5", .kind = K::Label, .caption = "中文朗读引擎:"},
        {.name = "ddlb_1", .kind = K::Combo},
        {.name = "cb_4", .kind = K::Button, .caption = "测试"},
        {.name = "sle_1", .kind = K::Edit},
        {.name = "st_4", .kind = K::Label, .caption = "测试文本："},
        {.name = "st_3", .kind = K::Label, .caption = "提示："},
        {.name = "ddlb_audio_out", .kind = K::Combo},
        {.name = "st_2", .kind = K::Label, .caption = "音频输出设备:"},
        {.name = "ddlb_voice", .kind = K::Combo},
        {.name = "st_1", .kind = K::Label, .caption = "英文朗读引擎:"},
        {.name = "cb_3", .kind = K::Close},
        {.name = "cb_2", .kind = K::Button, .caption = "恢复ini"},
    };
}

// The folder rows at the form's foot: caption, column and its browse button.
const QList<std::array<const char*, 3>> kFolders{{"wav路径", "fwav", "b_2"},
                                                 {"音频路径", "fmp3", "b_3"},
                                                 {"视频路径", "fwmv", "b_4"},
                                                 {"图片路径", "fjpg", "b_5"},
                                                 {"字典文件", "zdwj", "b_7"}};
// Only these columns get a validator that allows at most five digits.
const QStringList kNumbers{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "cs"};

// The form's controls in the order they are made: the review cycle, then
// its rows as they read. A caption is named after its field.
QList<kvt::Control> formControls() {
    using K = kvt::ControlKind;
    // The group comes first, so the captions and fields made after it can be placed in its grid by
    // layOut.
    QList<kvt::Control> t{{.name = "gb_cycle", .kind = K::Group, .caption = "复习周期"}};
    for (int k = 1; k <= 7; ++k)
        t << kvt::Control{.name = QStringLiteral("st_t%1").arg(k),
                          .kind = K::Label,
                          .caption = QStringLiteral("周期%1").arg(k)}
          << kvt::Control{.name = QStringLiteral("t%1").arg(k), .kind = K::Edit}
          << kvt::Control{
                 .name = QStringLiteral("st_day%1").arg(k), .kind = K::Label, .caption = "天"};
    // This is the making order only; layOut places each control in its row by name.
    t << QList<kvt::Control>{
        {.name = "st_cs", .kind = K::Label, .caption = "总次数"},
        {.name = "cs", .kind = K::Edit},
        {.name = "st_times", .kind = K::Label, .caption = "次"},
        {.name = "st_plrj", .kind = K::Label, .caption = "播放软件"},
        {.name = "plrj", .kind = K::Edit, .maxLength = 200},
        {.name = "b_1", .kind = K::Button, .caption = "浏览"},
        {.name = "st_para", .kind = K::Label, .caption = "播放参数"},
        {.name = "para", .kind = K::Edit, .maxLength = 20},
        {.name = "tsfs", .kind = K::Combo},
        {.name = "st_plgs1", .kind = K::Label, .caption = "音频后缀"},
        {.name = "plgs1", .kind = K::Edit, .maxLength = 5},
        {.name = "st_plgs2", .kind = K::Label, .caption = "视频后缀"},
        {.name = "plgs2", .kind = K::Edit, .maxLength = 5},
        {.name = "st_pic", .kind = K::Label, .caption = "图片后缀"},
        {.name = "pic", .kind = K::Edit, .maxLength = 5},
        {.name = "st_m3u", .kind = K::Label, .caption = "m3u(重复）"},
        {.name = "m3u", .kind = K::Edit},
        {.name = "st_tsfs", .kind = K::Label, .caption = "提示方式"},
        {.name = "plfs", .kind = K::Combo},
        {.name = "st_lrc1", .kind = K::Label, .caption = "lrc时间1"},
        {.name = "lrc1", .kind = K::Edit},
        {.name = "st_lrc2", .kind = K::Label, .caption = "lrc时间2"},
        {.name = "lrc2", .kind = K::Edit},
        {.name = "st_lrc3", .kind = K::Label, .caption = "lrc时间3"},
        {.name = "lrc3", .kind = K::Edit},
        {.name = "st_lrc4", .kind = K::Label, .caption = "lrc（重复）"},
        {.name = "lrc4", .kind = K::Edit},
        {.name = "st_plfs", .kind = K::Label, .caption = "语音播放模式"},
        {.name = "st_udsn", .kind = K::Label, .caption = "用户DSN"},
        {.name = "udsn", .kind = K::Edit, .maxLength = 10},
        {.name = "st_test_1", .kind = K::Label, .caption = "测试wav文本"},
        {.name = "test_1", .kind = K::Edit, .maxLength = 50},
        {.name = "b_6", .kind = K::Button, .caption = "测试"},
        {.name = "st_test_2", .kind = K::Label, .caption = "测试mp3文本"},
        {.name = "test_2", .kind = K::Edit, .maxLength = 50},
        {.name = "b_8", .kind = K::Button, .caption = "测试"},
    };
    // Each folder row adds its caption st_<column>, a field of up to 200 characters and its browse
    // button, matching the names that layOut and buttonUse look up.
    for (const auto& [caption, column, browse] : kFolders)
        t << kvt::Control{.name = QStringLiteral("st_") + QLatin1String(column),
                          .kind = K::Label,
                          .caption = QString::fromUtf8(caption)}
          << kvt::Control{.name = QLatin1String(column), .kind = K::Edit, .maxLength = 200}
          << kvt::Control{.name = QLatin1String(browse), .kind = K::Button, .caption = "浏览"};
    return t;
}

// The codes the form's two lists store for the texts they show.
QList<std::pair<QString, QString>> codesOf(const QString& list) {
    // Each item pairs the text shown with the code stored, e.g. 状态栏 stores 2.
    if (list == QLatin1String("tsfs"))
        return {{QStringLiteral("提示框"), QStringLiteral("1")},
                {QStringLiteral("状态栏"), QStringLiteral("2")}};
    // Any list other than tsfs gets the play-mode codes 1..4; in this form only plfs reaches here.
    return {{QStringLiteral("wav优先"), QStringLiteral("1")},
            {QStringLiteral("mp3优先"), QStringLiteral("2")},
            {QStringLiteral("混合模式"), QStringLiteral("3")},
            {QStringLiteral("纯tts模式"), QStringLiteral("4")}};
}

} // namespace

// Makes the window's own controls first, then the save button and the speech group, then the form
// inside dw_1. It then lays everything out and connects the handlers.
WFxzq::WFxzq(QWidget* parent) : rt::Window(parent) {
    setWindowTitle(QStringLiteral("软件设置"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial")));

    // Each control is made by name and fetched back as its widget type.
    const kvt::Controls c(this, windowControls());
    cb_5 = c.get<QPushButton>("cb_5");
    st_7 = c.get<QLabel>("st_7");
    ddlb_2 = c.get<QComboBox>("ddlb_2");
    st_6 = c.get<QLabel>("st_6");
    sle_2 = c.get<QLineEdit>("sle_2");
    st_5 = c.get<QLabel>("st_5");
    ddlb_1 = c.get<QComboBox>("ddlb_1");
    cb_4 = c.get<QPushButton>("cb_4");
    sle_1 = c.get<QLineEdit>("sle_1");
    st_4 = c.get<QLabel>("st_4");
    st_3 = c.get<QLabel>("st_3");
    ddlb_audio_out = c.get<QComboBox>("ddlb_audio_out");
    st_2 = c.get<QLabel>("st_2");
    ddlb_voice = c.get<QComboBox>("ddlb_voice");
    st_1 = c.get<QLabel>("st_1");
    cb_3 = c.get<kvt::UoClose>("cb_3");
    cb_2 = c.get<QPushButton>("cb_2");
    // dw_1 is made between the two batches, so it comes after the window's controls and before
    // cb_1 in making order.
    dw_1 = new QFrame(this);
    const kvt::Controls after(
        this, {{.name = "cb_1", .kind = kvt::ControlKind::Button, .caption = "保存"},
               {.name = "gb_1", .kind = kvt::ControlKind::Group, .caption = "TTS设置"}});
    cb_1 = after.get<QPushButton>("cb_1");
    gb_1 = after.get<QGroupBox>("gb_1");
    // None of these buttons becomes a default button, so Enter in a field presses none of them.
    for (QPushButton* b : {cb_5, cb_4, cb_2, cb_1})
        b->setAutoDefault(false);
    st_7->hide();
    // The voice test starts with a Chinese word and its English counterpart.
    sle_2->setText(QStringLiteral("海洋"));
    sle_1->setText(QStringLiteral("sea"));
    dw_1->setFrameShape(QFrame::Panel);
    dw_1->setFrameShadow(QFrame::Sunken);

    // The form: its fields and lists by column, its buttons beside them.
    const kvt::Controls form(dw_1, formControls());
    m_form = new kvt::FormFields(kvt::settingsFieldRules(), this);
    // Edits join the form as text fields, combo boxes as coded lists, and push buttons as the
    // browse and test buttons beside them; labels and the group are left out.
    for (const QString& name : form.names()) {
        if (auto* e = qobject_cast<QLineEdit*>(form.widget(name))) {
            // The numeric columns accept at most five digits, so typing cannot put a non-digit in
            // them.
            if (kNumbers.contains(name))
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("\\d{0,5}")), e));
            m_form->addEdit(name, e);
        } else if (auto* box = qobject_cast<QComboBox*>(form.widget(name))) {
            m_form->addCodes(name, box, codesOf(name));
        } else if (auto* b = qobject_cast<QPushButton*>(form.widget(name))) {
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus); // not in the form's tab sequence
            // Kept by name; a click passes that name on to buttonClicked.
            buttons.insert(name, b);
            connect(b, &QPushButton::clicked, this, [this, name] { buttonClicked(name); });
        }
    }
    // Every field and list gets the filter, which eventFilter uses to show that column's help.
    for (const QString& name : m_form->names())
        m_form->control(name)->installEventFilter(this); // the help text of the column entered
    const QStringList order = tabOrder();
    // Links each column to the next one in tabOrder, e.g. t4 to cs, in place of the making order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(m_form->control(order[i - 1]), m_form->control(order[i]));
    layOut(form);

    connect(cb_1, &QPushButton::clicked, this, &WFxzq::save);
    connect(cb_2, &QPushButton::clicked, this, &WFxzq::restore);
    connect(cb_5, &QPushButton::clicked, this, &WFxzq::widenTitle);
    connect(cb_4, &QPushButton::clicked, this, &WFxzq::testVoices);
    // Each box is paired with its list and with its control name, which the error report uses.
    const std::array<std::tuple<QComboBox*, SpeechList, const char*>, 4> lists{
        {{ddlb_voice, SpeechList::English, "ddlb_voice"},
         {ddlb_1, SpeechList::Chinese, "ddlb_1"},
         {ddlb_2, SpeechList::Xml, "ddlb_2"},
         {ddlb_audio_out, SpeechList::Output, "ddlb_audio_out"}}};
    for (const auto& [box, list, control] : lists)
        connect(box, &QComboBox::activated, this, [this, list, control](int i) {
            // activated gives a row counted from 0, so row 0 becomes position 1. It fires only on
            // a user's choice, not when fillSpeechLists sets the index.
            chooseInList(list, i + 1, QLatin1String(control));
        });
}

// The form's rows under the review cycle; the speech settings beside it.
void WFxzq::layOut(const kvt::Controls& form) {
    auto* cycle = form.get<QGroupBox>("gb_cycle");
    auto* cycleGrid = new QGridLayout(cycle);
    for (int k = 1; k <= 7; ++k) {
        // Offsets 1..4 fill row 0 and offsets 5..7 fill row 1, three columns each: k = 6 gives row
        // 1, col 3. The total count then takes columns 9..11 of row 1, after t7's columns 6..8.
        const int row = k <= 4 ? 0 : 1, col = ((k - 1) % 4) * 3;
        cycleGrid->addWidget(form.widget(QStringLiteral("st_t%1").arg(k)), row, col);
        cycleGrid->addWidget(form.widget(QStringLiteral("t%1").arg(k)), row, col + 1);
        cycleGrid->addWidget(form.widget(QStringLiteral("st_day%1").arg(k)), row, col + 2);
    }
    cycleGrid->addWidget(form.widget(QStringLiteral("st_cs")), 1, 9);
    cycleGrid->addWidget(form.widget(QStringLiteral("cs")), 1, 10);
    cycleGrid->addWidget(form.widget(QStringLiteral("st_times")), 1, 11);

    auto* formLayout = new QVBoxLayout(dw_1);
    formLayout->addWidget(cycle);
    // Row two ends with st_tsfs and tsfs, and row three with st_plfs and plfs, so each list sits
    // beside its own caption.
    QList<QStringList> rows{
        {"st_plrj", "plrj", "b_1", "st_para", "para"},
        {"st_plgs1", "plgs1", "st_plgs2", "plgs2", "st_pic", "pic", "st_m3u", "m3u", "st_tsfs",
         "tsfs"},
        {"st_lrc1", "lrc1", "st_lrc2", "lrc2", "st_lrc3", "lrc3", "st_lrc4", "lrc4", "st_plfs",
         "plfs"},
        {"st_udsn", "udsn", "st_test_1", "test_1", "b_6", "st_test_2", "test_2", "b_8"}};
    // The folder rows reuse kFolders, so their names match the controls that formControls made.
    for (const auto& [caption, column, browse] : kFolders)
        rows << QStringList{QStringLiteral("st_") + QLatin1String(column), QLatin1String(column),
                            QLatin1String(browse)};
    for (const QStringList& row : rows) {
        auto* h = new QHBoxLayout;
        for (const QString& name : row)
            h->addWidget(form.widget(name));
        formLayout->addLayout(h);
    }

    auto* speech = new QVBoxLayout(gb_1);
    for (QWidget* w : std::initializer_list<QWidget*>{st_1, ddlb_voice, st_5, ddlb_1, st_6, ddlb_2,
                                                      st_2, ddlb_audio_out, st_4}) {
        // These widgets were made on the window itself, so they are moved into gb_1 before they
        // are laid out there.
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
    // The test button is centred under the test texts.
    speech->addWidget(cb_4, 0, Qt::AlignCenter);
    speech->addStretch();

    auto* top = new QHBoxLayout;
    // The form takes three parts of the width and the speech group one.
    top->addWidget(dw_1, 3);
    top->addWidget(gb_1, 1);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_1, cb_2, cb_5, cb_3})
        bottom->addWidget(w);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(bottom);
    // The hint line st_3 sits under everything, across the full width.
    main->addWidget(st_3);
}

// The form's widget for a column; used to focus a refused field and to place the help area.
QWidget* WFxzq::field(const QString& column) const {
    return m_form->control(column);
}

// The order matters: scale before centring, find the settings file before loading, and load before
// opened records the shown values.
void WFxzq::opened(const QVariant&) {
    Globals& gl = g();
    scale();
    rt::centre(this);
    // A balloon tool is added to the form only in hint mode 1; its id later tells enterColumn that
    // the window opened in balloon mode.
    if (gl.g_tsfs == 1)
        ii_dwid = m_tips.addTool(dw_1, QStringLiteral("配制信息录入"));
    // When the settings file is missing the user picks one. Cancelling returns with the form
    // unloaded and the speech lists empty, so a later save checks the fields first.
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

// Reads every form column's current value into a row keyed by column name.
FormRow WFxzq::values() const {
    FormRow row;
    for (const QString& name : m_form->names())
        row.insert(name, m_form->value(name));
    return row;
}

void WFxzq::fillSpeechLists() {
    const SpeechLists lists = speechLists(kvt::currentSpeech(), g());
    // An empty hint hides the line and shows no blank text.
    if (lists.hint.isEmpty())
        st_3->hide();
    else
        st_3->setText(lists.hint);
    const std::array<QComboBox*, 4> boxes{ddlb_voice, ddlb_1, ddlb_2, ddlb_audio_out};
    // Only as many boxes are filled as speechLists returned lists; the later boxes stay empty. A
    // selected value of -1 leaves the box with no row chosen.
    for (qsizetype k = 0; k < lists.names.size(); ++k) {
        boxes[k]->addItems(lists.names[k]);
        boxes[k]->setCurrentIndex(lists.selected[k]);
    }
}

void WFxzq::chooseInList(SpeechList list, int position, const QString& control) {
    const kvt::SpeechResult r = settings::chooseInList(kvt::currentSpeech(), list, position, g());
    // Only a failed choice is reported, under the window and box names with the selectionchanged
    // event.
    if (!r.ok())
        speechError(r, QStringLiteral("w_fxzq"), control, QStringLiteral("selectionchanged"));
}

void WFxzq::testVoices() {
    const auto failure = settings::testVoices(
        kvt::currentSpeech(), g(), sle_1->text(), sle_2->text(), [this](bool shown) {
            st_7->setVisible(shown);
            st_7->repaint(); // the wait lets no paint event through
        });
    // nullopt means there was nothing to test, and nothing is shown.
    if (!failure)
        return;
    if (!failure->ok()) {
        speechError(*failure, QStringLiteral("w_fxzq"), QStringLiteral("cb_4"),
                    QStringLiteral("clicked"));
        return;
    }
    // After a full test the hint line is hidden.
    st_3->hide();
}

void WFxzq::scale() {
    // The target screen size comes from the globals; a zero or negative side leaves the window
    // unscaled.
    const QSize screen(g().newwidth1, g().newheight1);
    if (screen.width() <= 0 || screen.height() <= 0)
        return;
    radio = kvt::resizeFactor(screen.width(), screen.height());
    kvt::fResize(this, screen);
    // At factor 1.0 the size is already right and the fonts stay as they are.
    if (radio == 1.0)
        return;
    // The form zooms as a whole: its fields take the form's text size.
    QFont f = dw_1->font();
    // A font set in pixels has no point size (-1) and is left as it is.
    if (f.pointSize() > 0) {
        // The scaled size is kept at 1 point or more.
        f.setPointSize(qMax(1, kvt::scaledPoints(f.pointSize(), radio)));
        dw_1->setFont(f);
    }
}

bool WFxzq::eventFilter(QObject* watched, QEvent* event) {
    // Enter and MouseMove both count, so the help also follows a pointer that is already inside
    // the field.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const QString name = watched->objectName();
        // The object name has to map back to this same widget, so other watched objects that carry
        // a column's name do not trigger help.
        if (field(name) == watched)
            columnEntered(name);
    }
    // The event always goes on to the base filter, so the controls still receive it.
    return rt::Window::eventFilter(watched, event);
}

void WFxzq::columnEntered(const QString& column) {
    // ii_dwid is nonzero only when a balloon tool was added at opening.
    const auto help = m_settings.enterColumn(column, g().g_tsfs, ii_dwid != 0);
    if (!help)
        return; // its text is set already
    QWidget* f = field(column);
    // The tip area is moved to the field's rectangle in dw_1's coordinates, even when no hint will
    // be shown.
    m_tips.updateTipRect(dw_1, QRect(f->mapTo(dw_1, QPoint(0, 0)), f->size()));
    if (help->shown)
        m_tips.showHint(dw_1, help->text, g().g_tsfs);
}

// Loads the settings file into the globals and the form; it always returns 0.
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
        // testWord reports missing files and devices itself; only a found mp3 is played here, by
        // its word.
        if (testWord(use.role == FormButton::TestMp3, row, g(), rt::boxes()) == WordTest::Mp3Found)
            plmp3(row.value(use.column), QStringLiteral("w_fxzq"));
        return;
    }
    // A button with no use does nothing.
    if (use.role == FormButton::None)
        return;
    const rt::FileChoice c = browse(use.role);
    // A chosen path fills the button's column; a cancel only shows the notice for the role.
    if (c.chosen())
        m_form->setValue(use.column, c.path);
    else
        rt::messageBox(QStringLiteral("提示"), cancelledText(use.role));
}

rt::FileChoice WFxzq::browse(FormButton role) {
    // The folder dialog starts in the program folder.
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
        // The dictionary dialog offers text and csv files, with txt as the default extension.
        request.defaultExtension = QStringLiteral("txt");
        request.filters = {{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("*.txt")},
                           {QStringLiteral("csv文件 (*.csv)"), QStringLiteral("*.csv")}};
    }
    return rt::fileDialogs().openFile(request);
}

bool WFxzq::closeQuery() {
    // Closing stops all open media so a test sound does not outlive the window; the close is never
    // refused.
    sound().closeAllMedia();
    return true;
}

void WFxzq::save() {
    m_form->acceptText(); // a refused entry has had its message; its value before is saved
    const SaveResult r = m_settings.save(values(), g(), rt::boxes());
    // A saved form closes the window and a refused column gets the focus; a failed write leaves
    // the window open as it is.
    if (r.saved)
        close();
    else if (!r.refused.isEmpty())
        field(r.refused)->setFocus();
}

void WFxzq::restore() {
    // The form is loaded again only when restoreFile returns true, which includes a failed write
    // to a file that could be opened.
    if (restoreFile(g().profile, rt::boxes()))
        f_xs();
}

void WFxzq::widenTitle() {
    // Passes the connection returned by sqlca to the title column check.
    settings::widenTitle(kvt::sqlca(), rt::boxes());
}

} // namespace kvt3::settings
