/*
 * Builds the settings window and moves its values between the controls and the stored settings.
 * Two control tables are made by kvt::Controls: the form rows go into the sunken frame dw_1 and
 * are also registered with kvt::FormFields, which holds their accepted values; the remaining
 * controls go straight onto the window. opened() fills the form through f_xs, asks for an ini file
 * when G.profile is missing, then fills the other controls and hands the entries read back from
 * the controls to m_settings. save() gathers entries() into m_settings.save; the restart and quit
 * variants act only after it succeeds. markLearned and the speech lists use the word window's
 * database connection and the current speech object.
 */
#include "w_fxzq.h"

#include "media_checks.h"
#include "settings_dao.h"
#include "settings_save.h"
#include "word_window.h"

#include <mikvt/base/errors.h>
#include <mikvt/base/globals.h>

#include <db/database.h>
#include <media/audio.h>
#include <media/speech_setup.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/styles.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/form_fields.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mikvt {

namespace {

// The form's fields: name, caption, its maximum length and its button.
struct FormRow {
    const char* caption;
    // Field name; its label is built as "st_" plus this name, and formFieldNames and layOut find
    // the edit by it.
    const char* name;
    int maxLength;
    // Button name; buttonClicked receives it and the buttons hash is keyed by it.
    const char* button;
    const char* buttonCaption;
};
// Row order sets both the Tab order and the grid rows, which start at row 2 in layOut: wav test,
// wav path, mp3 test, mp3 path.
const FormRow kFormRows[] = {{"测试wav单词", "test_1", 50, "b_6", "测试"},
                             {"wav路径", "fwav", 200, "b_2", "浏览"},
                             {"测试mp3单词", "test_2", 50, "b_3", "测试"},
                             {"mp3路径", "fmp3", 200, "b_1", "浏览"}};

// The form's fields in the order they are made: t1..t7, udsn, the media rows.
QStringList formFieldNames() {
    // Must list exactly the edit names that formTable makes, because the constructor fetches each
    // one by name from the built controls: 7 periods + udsn + 4 media rows = 12 names.
    QStringList names;
    for (int k = 1; k <= 7; ++k)
        names << QStringLiteral("t%1").arg(k);
    names << QStringLiteral("udsn");
    for (const FormRow& r : kFormRows)
        names << QLatin1String(r.name);
    return names;
}

// The review periods, the data-source name and the media rows, in the order
// they are made (Tab follows it).
QList<kvt::Control> formTable() {
    using K = kvt::ControlKind;
    // The period group comes first. Each period then adds its edit followed by its two labels, so
    // Tab moves from edit to edit.
    QList<kvt::Control> rows{{.name = "gb_3", .kind = K::Group, .caption = "复习周期"}};
    // Period k yields the edit t<k> (at most 5 characters), its caption label st_t<k> and its unit
    // label st_d<k>.
    for (int k = 1; k <= 7; ++k)
        rows += {{.name = QStringLiteral("t%1").arg(k), .kind = K::Edit, .maxLength = 5},
                 {.name = QStringLiteral("st_t%1").arg(k),
                  .kind = K::Label,
                  .caption = QStringLiteral("周期%1").arg(k)},
                 {.name = QStringLiteral("st_d%1").arg(k), .kind = K::Label, .caption = "天"}};
    // The data-source name edit is limited to 10 characters, which is tighter than
    // isValidDataSourceName's 32-character limit.
    rows += {{.name = "st_udsn", .kind = K::Label, .caption = "用户DSN"},
             {.name = "udsn", .kind = K::Edit, .maxLength = 10}};
    // Each media row yields a label, an edit limited to the row's maxLength and the row's button,
    // matching the three grid columns in layOut.
    for (const FormRow& r : kFormRows) {
        const QString name = QLatin1String(r.name);
        rows += {{.name = "st_" + name, .kind = K::Label, .caption = QString::fromUtf8(r.caption)},
                 {.name = name, .kind = K::Edit, .maxLength = r.maxLength},
                 {.name = QLatin1String(r.button),
                  .kind = K::Button,
                  .caption = QString::fromUtf8(r.buttonCaption)}};
    }
    return rows;
}

// The rest of the window, in the order it is made.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // These controls are parented to the window itself, not to dw_1. ddlb_1's three items map by
    // index + 1 to source numbers 1 to 3. rb_1 and rb_2 share the "transp" group, so exactly one
    // of them is checked. em_2 is limited to 1 to 65.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "TTS配制"},
        {.name = "ddlb_voice", .kind = K::Combo},
        {.name = "ddlb_audio_out", .kind = K::Combo},
        {.name = "sle_1", .kind = K::Edit},
        {.name = "cb_4", .kind = K::Button, .caption = "测试", .face = "Arial", .points = 12},
        {.name = "st_voice", .kind = K::Label, .caption = "英文朗读引擎:"},
        {.name = "st_out", .kind = K::Label, .caption = "音频输出设备:"},
        {.name = "st_text", .kind = K::Label, .caption = "测试文本："},
        {.name = "ddlb_1", .kind = K::Combo, .items = {"1.按复习周期", "2.分组起止", "3.文本文件"}},
        {.name = "em_1", .kind = K::Spin, .maximum = 99999},
        {.name = "em_3", .kind = K::Spin, .maximum = 99999},
        {.name = "em_4", .kind = K::Spin, .maximum = 99999},
        {.name = "gb_2", .kind = K::Group, .caption = "窗口是否透明"},
        {.name = "rb_1", .kind = K::Radio, .caption = "是", .checked = true, .group = "transp"},
        {.name = "rb_2", .kind = K::Radio, .caption = "否", .group = "transp"},
        {.name = "sle_2", .kind = K::Edit},
        {.name = "cb_5", .kind = K::Button, .caption = ":"},
        {.name = "em_2", .kind = K::Spin, .minimum = 1, .maximum = 65, .value = 1},
        {.name = "cbx_1", .kind = K::Check, .caption = "静音"},
        {.name = "cb_1", .kind = K::Button, .caption = "保存"},
        {.name = "cb_2", .kind = K::Button, .caption = "保存且重启"},
        {.name = "cb_7", .kind = K::Button, .caption = "保存且退出"},
        {.name = "cb_3", .kind = K::Close},
        {.name = "cb_6", .kind = K::Button, .caption = "已初记"},
        {.name = "st_3", .kind = K::Label, .caption = "提示："},
        {.name = "st_source", .kind = K::Label, .caption = "数据来源类型："},
        {.name = "st_reci", .kind = K::Label, .caption = "记录号："},
        {.name = "st_first", .kind = K::Label, .caption = "分组起(止)"},
        {.name = "st_last", .kind = K::Label, .caption = "分组止(起)"},
        {.name = "st_file", .kind = K::Label, .caption = "文本文件名："},
        {.name = "st_interval", .kind = K::Label, .caption = "定时间隔时间："},
    };
}

} // namespace

WFxzq::WFxzq(QWidget* parent) : rt::Window(parent) {
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));

    // Parent frame of every form row. layOut gives it its own grid and puts it on the left of the
    // top row.
    dw_1 = new QFrame(this);
    dw_1->setFrameShape(QFrame::Panel);
    dw_1->setFrameShadow(QFrame::Sunken);
    // Created before any field is added, so that each addEdit below registers with the same rule
    // set.
    m_form = new kvt::FormFields(kvt::settingsFieldRules(), this);
    const kvt::Controls form(dw_1, formTable());
    for (const QString& name : formFieldNames()) {
        // Fetched by name; a name in formFieldNames without a matching entry in formTable would
        // have nothing to register.
        auto* e = form.get<QLineEdit>(name);
        m_form->addEdit(name, e);
        // Checked as typed, not only when left.
        connect(e, &QLineEdit::textEdited, this, [this, name] { m_form->accept(name); });
        // Only t1..t7 have two-character names (udsn, fwav, fmp3, test_1 and test_2 are longer),
        // so only the period edits take the digits-only validator. Its 0 to 5 digits match their
        // maximum length and still allow an empty field.
        if (name.size() == 2) // t1..t7: digits only
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), e));
    }
    for (const FormRow& r : kFormRows) {
        const QString name = QLatin1String(r.button);
        auto* b = form.get<QPushButton>(name);
        // With NoFocus, clicking Browse or Test leaves focus in the edit the user was typing in.
        b->setFocusPolicy(Qt::NoFocus);
        // The click passes the button's name, which buttonClicked uses to tell a folder button
        // from a test button.
        buttons.insert(name, b);
        connect(b, &QPushButton::clicked, this, [this, name] { buttonClicked(name); });
    }

    const kvt::Controls c(this, controlTable());
    ddlb_voice = c.get<QComboBox>("ddlb_voice");
    ddlb_audio_out = c.get<QComboBox>("ddlb_audio_out");
    sle_1 = c.get<QLineEdit>("sle_1");
    // Default sample text for the speech test button cb_4.
    sle_1->setText(QStringLiteral("sea"));
    cb_4 = c.get<QPushButton>("cb_4");
    ddlb_1 = c.get<QComboBox>("ddlb_1");
    // No source is shown until opened() chooses one from the stored source.
    ddlb_1->setCurrentIndex(-1);
    em_1 = c.get<QSpinBox>("em_1");
    em_3 = c.get<QSpinBox>("em_3");
    em_4 = c.get<QSpinBox>("em_4");
    // Empty shows as blank, as the masked fields did.
    for (QSpinBox* s : {em_1, em_3, em_4})
        s->setSpecialValueText(QStringLiteral(" "));
    rb_1 = c.get<QRadioButton>("rb_1");
    rb_2 = c.get<QRadioButton>("rb_2");
    sle_2 = c.get<QLineEdit>("sle_2");
    cb_5 = c.get<QPushButton>("cb_5");
    em_2 = c.get<QSpinBox>("em_2"); // 1 s is a value, not an empty field
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_7 = c.get<QPushButton>("cb_7");
    cb_3 = c.get<kvt::UoClose>("cb_3");
    cb_3->setText(QStringLiteral("取消"));
    cb_6 = c.get<QPushButton>("cb_6");
    st_3 = c.get<QLabel>("st_3");
    // Covers the form buttons in dw_1 as well, so that pressing Enter in an edit never clicks a
    // button such as save.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Needs the members assigned above, because layOut places ddlb_voice, em_1 and the others
    // through them.
    layOut(form, c);

    invo_tooltip1.addTool(cb_1, QStringLiteral("定时间隔时间、静音选项、wav及mp3路径保存即生效。"));
    invo_tooltip1.addTool(
        cb_5, QStringLiteral("单击会出现选择文件窗口，选择符合条件的txt、csv或dat文件"));
    invo_tooltip1.addTool(cb_6, QStringLiteral("把分组起到分组止的记录中学习次数为0的变更为学习次数"
                                               "为1,且把学习日期变更为当前日期。"));

    connect(cb_1, &QPushButton::clicked, this, &WFxzq::save);
    connect(cb_2, &QPushButton::clicked, this, &WFxzq::saveAndRestart);
    connect(cb_7, &QPushButton::clicked, this, &WFxzq::saveAndQuit);
    connect(cb_6, &QPushButton::clicked, this, &WFxzq::markLearned);
    connect(cb_5, &QPushButton::clicked, this, &WFxzq::chooseTextFile);
    connect(cb_4, &QPushButton::clicked, this, &WFxzq::testVoice);
    // activated fires only on a user choice, so the setCurrentIndex calls in opened() never reach
    // chooseSource. The 0-based index becomes the 1-based source number: the second item gives p =
    // 2.
    connect(ddlb_1, &QComboBox::activated, this, [this](int i) { chooseSource(i + 1); });
    // Only unchecking mute reloads the voice and output lists; checking it does nothing here, and
    // mute takes effect when the settings are saved.
    connect(cbx_1, &QCheckBox::clicked, this, [this](bool checked) {
        if (!checked)
            ttsini2();
    });
    // The 0-based row becomes the 1-based voice number, passed with g().index1. A failed result is
    // reported with the window, control and event names.
    connect(ddlb_voice, &QComboBox::activated, this, [](int i) {
        const kvt::SpeechResult r = kvt::chooseVoice(kvt::currentSpeech(), i + 1, g().index1, -4);
        if (!r.ok())
            speechError(r, QStringLiteral("w_fxzq"), QStringLiteral("ddlb_voice"),
                        QStringLiteral("selectionchanged"));
    });
    // Same pattern as the voice list, for the audio output, using g().index2.
    connect(ddlb_audio_out, &QComboBox::activated, this, [](int i) {
        const kvt::SpeechResult r = kvt::chooseOutput(kvt::currentSpeech(), i + 1, g().index2);
        if (!r.ok())
            speechError(r, QStringLiteral("w_fxzq"), QStringLiteral("ddlb_audio_out"),
                        QStringLiteral("selectionchanged"));
    });
}

void WFxzq::layOut(const kvt::Controls& form, const kvt::Controls& c) {
    auto* cycleGrid = new QGridLayout(form.get<QGroupBox>("gb_3"));
    for (int k = 1; k <= 7; ++k) {
        // Four periods per row, three columns each. k = 3 goes to row 0, column 6; k = 5 wraps to
        // row 1, column 0.
        const int row = k <= 4 ? 0 : 1, col = ((k - 1) % 4) * 3;
        cycleGrid->addWidget(form.widget(QStringLiteral("st_t%1").arg(k)), row, col);
        cycleGrid->addWidget(form.widget(QStringLiteral("t%1").arg(k)), row, col + 1);
        cycleGrid->addWidget(form.widget(QStringLiteral("st_d%1").arg(k)), row, col + 2);
    }
    auto* grid = new QGridLayout(dw_1);
    // The period group spans all three columns. The data-source name takes row 1, and the four
    // media rows take rows 2 to 5 as label, edit and button.
    grid->addWidget(form.widget("gb_3"), 0, 0, 1, 3);
    grid->addWidget(form.widget("st_udsn"), 1, 0);
    grid->addWidget(form.widget("udsn"), 1, 1);
    int r = 2;
    for (const FormRow& row : kFormRows) {
        const QString name = QLatin1String(row.name);
        grid->addWidget(form.widget("st_" + name), r, 0);
        grid->addWidget(form.widget(name), r, 1);
        grid->addWidget(form.widget(QLatin1String(row.button)), r, 2);
        ++r;
    }

    auto* gb_1 = c.get<QGroupBox>("gb_1");
    auto* speech = new QVBoxLayout(gb_1);
    speech->addWidget(c.widget("st_voice"));
    speech->addWidget(ddlb_voice);
    speech->addWidget(c.widget("st_out"));
    speech->addWidget(ddlb_audio_out);
    speech->addWidget(c.widget("st_text"));
    speech->addWidget(sle_1);
    speech->addWidget(cb_4, 0, Qt::AlignCenter);
    auto* gb_2 = c.get<QGroupBox>("gb_2");
    auto* transp = new QHBoxLayout(gb_2);
    transp->addWidget(rb_1);
    transp->addWidget(rb_2);

    auto* top = new QHBoxLayout;
    // Stretch factors 3 and 1 give the form frame three quarters of any extra width and the speech
    // group one quarter.
    top->addWidget(dw_1, 3);
    top->addWidget(gb_1, 1);
    auto* source = new QHBoxLayout;
    // The source line ends with the transparency group gb_2, so gb_2 sits beside the group range
    // spin boxes rather than on a line of its own.
    for (QWidget* w :
         {c.widget("st_source"), static_cast<QWidget*>(ddlb_1), c.widget("st_reci"),
          static_cast<QWidget*>(em_1), c.widget("st_first"), static_cast<QWidget*>(em_3),
          c.widget("st_last"), static_cast<QWidget*>(em_4), static_cast<QWidget*>(gb_2)})
        source->addWidget(w);
    auto* file = new QHBoxLayout;
    for (QWidget* w :
         {c.widget("st_file"), static_cast<QWidget*>(sle_2), static_cast<QWidget*>(cb_5),
          c.widget("st_interval"), static_cast<QWidget*>(em_2), static_cast<QWidget*>(cbx_1)})
        file->addWidget(w);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {cb_1, cb_2, cb_7, cb_3, cb_6})
        actions->addWidget(b);
    // Setting this layout on the window owns the four row layouts added below; st_3 comes last as
    // a hint line under the buttons.
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(source);
    main->addLayout(file);
    main->addLayout(actions);
    main->addWidget(st_3);
}

QLineEdit* WFxzq::field(const QString& name) const {
    // qobject_cast yields nullptr for a control that is not a QLineEdit, so a name outside the
    // form's edit list gives null.
    return qobject_cast<QLineEdit*>(m_form->control(name));
}

QString WFxzq::value(const QString& name) const {
    return m_form->value(name);
}

// Steps: centre, fill the form, make sure a profile exists, fill the other controls, then record
// what is shown. The early return on a cancelled file choice leaves everything outside the form at
// its constructed defaults.
void WFxzq::opened(const QVariant&) {
    Globals& G = g();
    const QString opening = G.profile;
    rt::centre(this);
    // Runs before the profile check, so the form is filled from the in-force settings even when
    // the ini file is missing.
    f_xs();
    if (!QFile::exists(G.profile)) {
        rt::FileRequest request;
        request.title = QStringLiteral("打开文件");
        request.defaultExtension = QStringLiteral("ini");
        request.filters = {{QStringLiteral("初始化文件"), QStringLiteral("*.ini")}};
        const rt::FileChoice choice = rt::fileDialogs().openFile(request);
        // On cancel, m_settings records the half-filled entries with both flags false, and the
        // remaining controls are not loaded.
        if (!choice.chosen()) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("无法打开初始化文件"),
                           rt::Icon::Information);
            // Half filled: a save writes only what the user then enters.
            SettingsEntries shown = entries();
            shown.source = G.sjms;
            m_settings.opened(shown, false, false);
            return;
        }
        // From here on, the rest of the program reads from the chosen file.
        G.profile = choice.path;
    }
    const SettingsEntries inForce = settingsShown(G);
    em_3->setValue(inForce.first);
    em_4->setValue(inForce.last);
    cbx_1->setChecked(inForce.muted);
    rb_1->setChecked(inForce.transparent);
    rb_2->setChecked(!inForce.transparent);
    sle_2->setText(inForce.textFile);
    em_2->setValue(inForce.interval);
    // The source is shown only when storedReci has a value for it. For example, sjms = 2 with a
    // stored 记录号 selects row 1; otherwise no row is selected.
    ddlb_1->setCurrentIndex(storedReci(G, G.sjms) ? G.sjms - 1 : -1);
    em_1->setValue(inForce.reci);
    cb_6->setEnabled(marksLearned(G.sjms));
    // An unknown source shows none and stays as stored. A file chosen in
    // place of the missing one gets every value shown. The values shown are
    // read back: a control shows a value beyond its range at its bound.
    SettingsEntries shown = entries();
    shown.source = G.sjms;
    // The second argument is true only when G.profile differs from the path held at entry, that
    // is, when a replacement file was chosen above.
    m_settings.opened(shown, G.profile != opening);
    const kvt::SpeechStatus status = kvt::speechStatus(G.index1);
    // An empty hint hides st_3 entirely, so the hint line takes no space.
    if (status.hint.isEmpty())
        st_3->hide();
    else
        st_3->setText(status.hint);
    // The voice and output lists are filled only when the speech status reports lists and G.g_jy
    // is false.
    if (status.lists && !G.g_jy)
        ttsini2();
}

void WFxzq::f_xs() {
    const SettingsEntries inForce = settingsShown(g());
    for (int k = 1; k <= 7; ++k)
        m_form->setValue(QStringLiteral("t%1").arg(k), inForce.periods.value(k - 1));
    m_form->setValue(QStringLiteral("udsn"), inForce.udsn);
    m_form->setValue(QStringLiteral("fwav"), inForce.fwav);
    m_form->setValue(QStringLiteral("fmp3"), inForce.fmp3);
    // The test words are reset to sea and tea on every open, not read from storage.
    m_form->setValue(QStringLiteral("test_1"), QStringLiteral("sea"));
    m_form->setValue(QStringLiteral("test_2"), QStringLiteral("tea"));
    // Relies on field returning a line edit for t1, which formFieldNames guarantees.
    field(QStringLiteral("t1"))->setFocus();
    // Enabled by the source in the loaded settings. opened() sets it again from G.sjms once a
    // profile is in force.
    cb_6->setEnabled(marksLearned(inForce.source));
}

int WFxzq::ttsini2() {
    const Globals& G = g();
    const kvt::Speech* tts = kvt::currentSpeech();
    // Without a speech object, both combos are cleared and left empty.
    const QStringList voices = tts ? tts->voiceNames() : QStringList();
    const QStringList outputs = tts ? tts->outputNames() : QStringList();
    // Selected from code: the speech object and the codes stay as they are.
    const std::array<std::tuple<QComboBox*, const QStringList*, int>, 2> lists{
        {{ddlb_voice, &voices, G.index1}, {ddlb_audio_out, &outputs, G.index2}}};
    for (const auto& [list, names, position] : lists) {
        list->clear();
        list->addItems(*names);
        // A stored position outside 1..count falls back to the first entry. For example, index1 =
        // 3 with two voices selects row 0, and index1 = 2 selects row 1.
        list->setCurrentIndex(position >= 1 && position <= names->size() ? position - 1 : 0);
    }
    // Always returns 1.
    return 1;
}

void WFxzq::chooseSource(int p) {
    // A source without a 记录号 of its own leaves the one on show.
    em_1->setValue(storedReci(g(), p).value_or(em_1->value()));
    // m_settings keeps the chosen source, which entries() later reports, together with the 记录号 now
    // shown.
    m_settings.sourceShown(p, em_1->value());
    cb_6->setEnabled(marksLearned(p));
}

SettingsEntries WFxzq::entries() const {
    SettingsEntries e;
    for (int k = 1; k <= 7; ++k)
        e.periods << value(QStringLiteral("t%1").arg(k));
    e.udsn = value(QStringLiteral("udsn"));
    e.fwav = value(QStringLiteral("fwav"));
    e.fmp3 = value(QStringLiteral("fmp3"));
    // Taken from m_settings rather than ddlb_1, so the source changes only through opened() or a
    // user choice in chooseSource.
    e.source = m_settings.source();
    e.reci = em_1->value();
    e.first = em_3->value();
    e.last = em_4->value();
    e.textFile = sle_2->text();
    e.interval = em_2->value();
    e.transparent = rb_1->isChecked();
    e.muted = cbx_1->isChecked();
    return e;
}

void WFxzq::testVoice() {
    const std::optional<kvt::SpeechResult> r =
        voiceTest(kvt::currentSpeech(), g().index1, sle_1->text());
    // No result (nullopt) means nothing was attempted: no error is shown and the hint stays.
    // Success hides the hint line.
    if (r && !r->ok())
        speechError(*r, QStringLiteral("w_fxzq"), QStringLiteral("cb_4"),
                    QStringLiteral("clicked"));
    else if (r)
        st_3->hide();
}

void WFxzq::buttonClicked(const QString& name) {
    // Commits typed text first, so value() below sees what is in the edits, including a path typed
    // just before clicking.
    m_form->acceptText();
    const QString folder = folderFieldOf(name);
    // An empty folder field means a test button (b_6 or b_3). It plays the word, reading the
    // fields through value() and the program folder.
    if (folder.isEmpty()) {
        playTestWord(
            name, [this](const QString& f) { return value(f); }, rt::programFolder(), rt::boxes());
        return;
    }
    const rt::FileChoice c = rt::fileDialogs().chooseFolder(
        QStringLiteral("请选择以26个字母命名的文件夹的上一级文件夹"), rt::programFolder());
    // The chosen folder replaces the field's value. On cancel the field keeps its old value and a
    // notice is shown.
    if (c.chosen())
        m_form->setValue(folder, c.path);
    else
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("文件夹选择被取消"),
                       rt::Icon::Information);
}

bool WFxzq::save() {
    // Without this, text still being edited would be left out of entries().
    m_form->acceptText();
    // On failure m_settings.save has already reported it, and the window stays open with its
    // values.
    if (!m_settings.save(entries(), g(), rt::boxes()))
        return false;
    if (QObject* w = wordWindow()) {
        // Twice: a running cycle restarts with the new interval, a paused one stays.
        rt::trigger(w, "ue_pause");
        rt::trigger(w, "ue_pause");
    }
    // Closes this window by its registry name, which also happens before a restart or quit.
    rt::windows().close(QStringLiteral("w_fxzq"));
    return true;
}

// A failed save has said so and keeps the window: the program goes on as it was.
void WFxzq::saveAndRestart() {
    if (save())
        rt::restart(rt::RestartReason::Requested);
}

void WFxzq::saveAndQuit() {
    // Short-circuits in order: save, close the word window, close the main window. Quitting
    // happens only if all three succeed; a refused close leaves the program running with this
    // window already closed.
    if (save() && rt::windows().close(QStringLiteral("w_transp")) &&
        rt::windows().close(QStringLiteral("w_main")))
        rt::halt(rt::HaltMode::Immediate);
}

void WFxzq::markLearned() {
    // The update runs on the word window's connection.
    rt::ask<kvt::DbResult>(wordWindow(), "ljsjk");
    // Applies the group range em_3..em_4 with today's date; an empty string means success.
    const QString error =
        mikvt::markLearned(kvt::sqlca(), em_3->value(), em_4->value(), rt::Clock::today());
    if (!error.isEmpty())
        rt::messageBox(QStringLiteral("主表更新错误"), QStringLiteral("出错信息:") + error,
                       rt::Icon::Information);
    // Disconnects and disables the button whether the update succeeded or not, so a second click
    // needs the window to be opened again.
    kvt::disconnectDatabase();
    cb_6->setEnabled(false);
}

void WFxzq::chooseTextFile() {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    // The dialog starts in the data folder under the program folder.
    request.initialFolder = QDir(rt::programFolder()).filePath(QStringLiteral("data"));
    request.defaultExtension = QStringLiteral("DOC");
    request.overwritePrompt = true;
    request.filters = {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")},
                       {QStringLiteral("csv文件 (*.csv)"), QStringLiteral("*.csv")},
                       {QStringLiteral("dat Files (*.dat)"), QStringLiteral("*.dat")},
                       {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
    const rt::FileChoice c = rt::fileDialogs().openFile(request);
    // On cancel, sle_2 keeps its previous file name.
    if (!c.chosen())
        return;
    // Stores the form that storedTextFile derives from the chosen path and the program folder.
    sle_2->setText(storedTextFile(c.path, rt::programFolder()));
    // Makes later relative paths resolve against the program folder again.
    QDir::setCurrent(rt::programFolder());
}

void WFxzq::closing() {
    // Stops any media opened by the wav or mp3 test buttons when the window closes.
    kvt::sound().closeAllMedia();
}

} // namespace mikvt
