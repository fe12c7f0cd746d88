/*
 * The learning window: it makes its controls in a fixed order, lays them out by scaling design
 * units to the window's real size, and hands every decision to a Session it owns. Decisions
 * include loads, marks, passes, hints and play modes; the window acts on what comes back, such as
 * text for the hint box, a group number to load or a timer interval. Every load goes through
 * kvtini, which the confirm button, the next-group button and drill results reach through
 * cb_2_clicked. Row moves, focus loss and key presses in the typing grid feed the session's
 * marking and pass counting. Playback, pictures and the outside player use paths read from the
 * profile on opening, and the query pane sorts, filters, pastes and saves its own rows. A second
 * small window shows one picture file inside a scroll area.
 */
#include "w_kvt.h"

#include "learning.h"
#include "learning_dao.h"
#include "neighbours.h"
#include "session.h"
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/main_list.h>
#include <kvt3/base/services.h>
#include <kvt3/common/m_pop.h>
#include <kvt3/common/player.h>
#include <ui/faces.h>

#include <db/database.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <media/media.h>
#include <rt/busy.h>
#include <rt/clock.h>
#include <rt/files.h>
#include <rt/keys.h>
#include <rt/launcher.h>
#include <rt/messages.h>
#include <rt/profile.h>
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
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <rt/environment.h>

namespace kvt3 {

namespace {

// The window's object name, also passed as the caller's name to every playWord, plawav, plmp3,
// speak1 and speechError call here.
const QString kWindow = QStringLiteral("w_kvt");
using learning::kTyped;

// The window's design in layout units; everything scales with the window.
constexpr int kDesignWidth = 4389;
// With kDesignWidth the size every place in layOut is given in. A window 1.5 times the design
// width in pixels places each control at 1.5 times its design x and width.
constexpr int kDesignHeight = 2990;

// One control and its rectangle in design units; layOut turns the units into pixels and scales
// them by the window's size.
struct Place {
    QWidget* w;
    QRect units;
};

// Status-line help shown while the mouse moves over the typing grid.
QString helpOfTyping() {
    return QStringLiteral("在单词输入数据窗口某行双击，能在查询结果数据窗口显示包含该行单词的记录；"
                          "在列表题单击，能复制数据窗口内容。");
}
// Tooltip shown through m_tips while the mouse moves over the hint box's viewport.
QString helpOfHintBox() {
    return QStringLiteral(
        "对其双击能实现＂Arial＂与音标字体之间的相互切换。音标必须在//或［］内。");
}

// The controls in the order they are made (Tab follows it): the frames
// first, so the controls lie on top of them, then the top row and the hints.
QList<kvt::Control> hintControls() {
    using K = kvt::ControlKind;
    // Each name here is fetched by a get call in the constructor with the same name and type, so a
    // renamed entry must be renamed there too.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "单词输入"},
        {.name = "gb_2", .kind = K::Group, .caption = "控制提示"},
        {.name = "gb_3", .kind = K::Group, .caption = "提示"},
        {.name = "gb_4", .kind = K::Group, .caption = "查询结果"},
        {.name = "cb_29",
         .kind = K::HelpButton,
         .caption = "重复过滤",
         .tag = "过滤单词重复的记录"},
        {.name = "cb_28", .kind = K::Button, .caption = "下一组"},
        {.name = "cb_25", .kind = K::Button, .caption = "回想2"},
        {.name = "p_1", .kind = K::Label},
        {.name = "cbx_4", .kind = K::Check, .caption = "图片提示方式"},
        {.name = "cb_3", .kind = K::Button, .caption = "字母选择"},
        {.name = "cb_24",
         .kind = K::HelpButton,
         .caption = "数字编码",
         .tag = "在数字编码内容为空情况下，单击它会弹出\"单词测试、朗读及录音\"窗口"},
        {.name = "cb_26",
         .kind = K::HelpButton,
         .caption = "粘贴",
         .tag = "能把剪贴板中的内容，粘贴到查询结果数据窗口中。"},
        {.name = "cb_27", .kind = K::Button, .caption = "近似查询"},
        {.name = "cb_23", .kind = K::Button, .caption = "取消过滤"},
        {.name = "cbx_3", .kind = K::Check, .caption = "读字母"},
        {.name = "pb_2", .kind = K::HelpButton, .tag = "用英文朗读引擎朗读下面内容"},
        {.name = "cbx_2", .kind = K::Check, .caption = "点击发声", .checked = true},
        {.name = "cbx_1", .kind = K::Check, .caption = "显示音标 ", .checked = true},
        {.name = "cb_22",
         .kind = K::HelpButton,
         .caption = "中文后置",
         .tag = "能实现＂中文前置＂＂前部分前置＂＂中文后置＂三种提示状态之间的切换。"},
        {.name = "cb_21", .kind = K::Button, .caption = "清空输入"},
        {.name = "cb_20", .kind = K::Button, .caption = "回想1"},
        {.name = "st_2", .kind = K::Label, .caption = "间隔"},
    };
}

// After the interval box: the playback and the query pane's buttons.
QList<kvt::Control> playControls() {
    using K = kvt::ControlKind;
    // ddlb_1_modified takes the first character of the chosen entry as the play mode, so each
    // entry's leading digit is what the session sees.
    return {
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {"1.先输后听", "2.先听后输", "3.连播wav", "4.连播&显示", "5.连播mp3",
                   "6.输时静音"}},
        {.name = "pb_1",
         .kind = K::HelpButton,
         .tag = "单击次数为奇数时语音播放模式为wav优先，单击次数为偶数时语音播放模式为mp3优先"},
        {.name = "cb_19", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_18", .kind = K::Button, .caption = "词尾匹配过滤"},
        {.name = "cb_17", .kind = K::Button, .caption = "词首匹配过滤"},
        {.name = "cb_16", .kind = K::Button, .caption = "显示图片"},
        {.name = "cb_15", .kind = K::Button, .caption = "连连看"},
        {.name = "cb_14", .kind = K::Button, .caption = "播放视频"},
        {.name = "cb_13", .kind = K::Button, .caption = "播放音频"},
    };
}

// After the query grid: the hint buttons, the hint box and the group number.
QList<kvt::Control> groupControls() {
    using K = kvt::ControlKind;
    // em_1 accepts 1 to 99999999; opened and setGroupNumber clamp larger group numbers to this
    // maximum before setting it.
    return {
        {.name = "st_1", .kind = K::Label, .caption = "主序号:"},
        {.name = "cb_12", .kind = K::Button, .caption = "后部分"},
        {.name = "cb_11", .kind = K::Button, .caption = "前部分"},
        {.name = "cb_10", .kind = K::Button, .caption = "清空提示"},
        {.name = "cb_9", .kind = K::Button, .caption = "解释"},
        {.name = "cb_8", .kind = K::Button, .caption = "中文"},
        {.name = "cb_7", .kind = K::Button, .caption = "单词"},
        {.name = "cb_6", .kind = K::Button, .caption = "本组口诀"},
        {.name = "cb_5", .kind = K::Button, .caption = "标题"},
        {.name = "cb_4", .kind = K::Button, .caption = "标题联想"},
        {.name = "mle_1", .kind = K::MultiLine, .face = kvt::kPlainFace, .points = 12},
        {.name = "cb_2", .kind = K::Button, .caption = "确定"},
        {.name = "em_1", .kind = K::Spin, .minimum = 1, .maximum = 99999999, .value = 1},
    };
}

// The path of a word's media file, built by kvt::filen from an extension, a subfolder and a base
// folder, with the program's folder passed along; callers treat an empty result as no file.
QString mediaPath(const QString& ext, const QString& word, const QString& sub,
                  const QString& base) {
    return kvt::filen(ext, word, sub, base, rt::programFolder());
}

// Two digits typed, 0 and an emptied box included; the spin buttons step
// within 1 to 20 seconds.
class IntervalBox : public QSpinBox {
public:
    // The range 0 to 99 lets a typed 0 or any two digits through; interval() reads the typed text,
    // so an emptied box also counts as 0.
    explicit IntervalBox(QWidget* parent) : QSpinBox(parent) { setRange(0, 99); }
    // The arrows clamp to 1..20 whatever was typed: from a typed 0 one step up gives 1, and from a
    // typed 35 one step down gives 20.
    void stepBy(int steps) override { setValue(qBound(1, value() + steps, 20)); }

protected:
    // An arrow is enabled only where a step could move inside 1..20. At a typed 35 up is off and
    // down is on; at 1 only up is on.
    StepEnabled stepEnabled() const override {
        StepEnabled on = StepNone;
        if (value() > 1)
            on |= StepDownEnabled;
        if (value() < 20)
            on |= StepUpEnabled;
        return on;
    }
};

} // namespace

// The session is built before any control and gets a callback that collects a group's words, plus
// the globals from g().
WKvt::WKvt(QWidget* parent)
    : rt::Window(parent), m_session(std::make_unique<learning::Session>(
                              [](int xh) {
                                  // Each call builds a fresh DccsSt for group xh, so words never
                                  // carry over from an earlier call.
                                  DccsSt words;
                                  addGroupWords(words, xh);
                                  return words;
                              },
                              g())),
      m_tips(new kvt::Tooltips) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("背单词"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setMouseTracking(true);
    // Installed before anything is connected, since rowFocusChanging and readzm ask KeyState which
    // keys are down at that moment.
    rt::KeyState::install();

    // The controls are made in batches with the interval box, progress bar and grids between them.
    // Tab order is therefore: hint controls, interval box, play controls, progress bar, query
    // grid, group controls, typing grid, close button.
    const kvt::Controls hints(this, hintControls());
    gb_1 = hints.get<QGroupBox>("gb_1");
    gb_2 = hints.get<QGroupBox>("gb_2");
    gb_3 = hints.get<QGroupBox>("gb_3");
    gb_4 = hints.get<QGroupBox>("gb_4");
    cb_29 = hints.get<kvt::UoButton>("cb_29");
    cb_28 = hints.get<QPushButton>("cb_28");
    cb_25 = hints.get<QPushButton>("cb_25");
    p_1 = hints.get<QLabel>("p_1");
    cbx_4 = hints.get<QCheckBox>("cbx_4");
    cb_3 = hints.get<QPushButton>("cb_3");
    cb_24 = hints.get<kvt::UoButton>("cb_24");
    cb_26 = hints.get<kvt::UoButton>("cb_26");
    cb_27 = hints.get<QPushButton>("cb_27");
    cb_23 = hints.get<QPushButton>("cb_23");
    cbx_3 = hints.get<QCheckBox>("cbx_3");
    pb_2 = hints.get<kvt::UoButton>("pb_2");
    cbx_2 = hints.get<QCheckBox>("cbx_2");
    cbx_1 = hints.get<QCheckBox>("cbx_1");
    cb_22 = hints.get<kvt::UoButton>("cb_22");
    cb_21 = hints.get<QPushButton>("cb_21");
    cb_20 = hints.get<QPushButton>("cb_20");
    st_2 = hints.get<QLabel>("st_2");
    // The interval box starts at one second; only mode 2 changes it, to 3.
    em_2 = new IntervalBox(this);
    em_2->setValue(1);
    const kvt::Controls play(this, playControls());
    ddlb_1 = play.get<QComboBox>("ddlb_1");
    pb_1 = play.get<kvt::UoButton>("pb_1");
    cb_19 = play.get<QPushButton>("cb_19");
    cb_18 = play.get<QPushButton>("cb_18");
    cb_17 = play.get<QPushButton>("cb_17");
    cb_16 = play.get<QPushButton>("cb_16");
    cb_15 = play.get<QPushButton>("cb_15");
    cb_14 = play.get<QPushButton>("cb_14");
    cb_13 = play.get<QPushButton>("cb_13");
    // Tab does not stop at it and it lies clear of the buttons made before it.
    vpb_1 = new QProgressBar(this);
    dw_2 = new NeighbourGrid(this);
    const kvt::Controls group(this, groupControls());
    st_1 = group.get<QLabel>("st_1");
    cb_12 = group.get<QPushButton>("cb_12");
    cb_11 = group.get<QPushButton>("cb_11");
    cb_10 = group.get<QPushButton>("cb_10");
    cb_9 = group.get<QPushButton>("cb_9");
    cb_8 = group.get<QPushButton>("cb_8");
    cb_7 = group.get<QPushButton>("cb_7");
    cb_6 = group.get<QPushButton>("cb_6");
    cb_5 = group.get<QPushButton>("cb_5");
    cb_4 = group.get<QPushButton>("cb_4");
    mle_1 = group.get<QPlainTextEdit>("mle_1");
    cb_2 = group.get<QPushButton>("cb_2");
    em_1 = group.get<QSpinBox>("em_1");
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    const kvt::Controls last(this, {{.name = "cb_1",
                                     .kind = kvt::ControlKind::Button,
                                     .caption = QStringLiteral("关闭窗口")}});
    cb_1 = last.get<QPushButton>("cb_1");

    // Tracking and the filter let eventFilter see moves over this frame, so it can clear the
    // status line instead of showing the window's help.
    gb_2->setMouseTracking(true);
    gb_2->installEventFilter(this);
    p_1->setScaledContents(true);
    p_1->hide();
    pb_2->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    vpb_1->setOrientation(Qt::Vertical);
    vpb_1->setTextVisible(false);
    pb_1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    mle_1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sits on the viewport, since the edit's mouse moves and double-clicks arrive
    // there.
    mle_1->viewport()->installEventFilter(this);
    mle_1->viewport()->setMouseTracking(true);
    // Both the spin box and its inner line edit are filtered: a context menu on either one is
    // swallowed and shows the rhyme of the typed group instead.
    em_1->installEventFilter(this);
    em_1->findChild<QLineEdit*>()->installEventFilter(this);

    // The two column widths are given in layout units and converted to pixels before the columns
    // are set.
    const int a1Width = rt::unitsToPixelsX(1088);
    const int a2Width = rt::unitsToPixelsX(425);
    // The typed rows belong to the session; the view only points at them, so every load and clear
    // in the session shows up in the grid.
    typed().setColumns(learning::typedColumns(a1Width, a2Width));
    dw_1->setGrid(&typed());
    // A right-click only shows a front part; leaving the row would check it.
    dw_1->setRightClickMovesRow(false);
    // The current row's mark cell is raised, as the old grid showed it.
    dw_1->setCellStyle([](int, const QString& column, bool current) {
        rt::CellLook look;
        look.border = current && column == QLatin1String("a2");
        return look;
    });

    // Connected only after every control exists, since connectControls uses every pointer.
    connectControls();

    // The first layout uses the design size itself, so both scale factors start at 1; later sizes
    // reach layOut through resizeEvent.
    const QSize design(rt::unitsToPixelsX(kDesignWidth), rt::unitsToPixelsY(kDesignHeight));
    resize(design);
    layOut();
}

WKvt::~WKvt() {
    // m_tips was made with new and no parent, so the window deletes it here.
    delete m_tips;
}

rt::GridData& WKvt::typed() {
    return m_session->typed();
}

void WKvt::connectControls() {
    // Loading and navigation.
    connect(cb_2, &QPushButton::clicked, this, &WKvt::cb_2_clicked);
    connect(cb_28, &QPushButton::clicked, this, &WKvt::cb_28_clicked);
    connect(cb_1, &QPushButton::clicked, this, &WKvt::cb_1_clicked);
    // The typing grid.
    connect(dw_1, &rt::GridView::rowFocusChanging, this,
            [this](int from, int to, rt::GridView::FocusCause) { rowFocusChanging(from, to); });
    connect(dw_1, &rt::GridView::rowFocusChanged, this, &WKvt::rowFocusChanged);
    connect(dw_1, &rt::GridView::focusLost, this, &WKvt::loseFocus);
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers) { typingClicked(row); });
    connect(dw_1, &rt::GridView::rightButtonDown, this,
            [this](int row, const rt::GridHit&) { typingRightClicked(row); });
    connect(dw_1, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { typingDoubleClicked(row); });
    connect(dw_1, &rt::GridView::mouseMoved, this,
            [] { rt::statusLine().setMicrohelp(helpOfTyping()); });
    // Every key press goes to readzm, which itself checks whether letter reading is on and which
    // letter is down.
    connect(dw_1, &rt::GridView::keyPressed, this, [this] { readzm(); });
    // Both an edit in progress and a stored change mark the rows as typed since the load.
    connect(dw_1, &rt::GridView::editChanged, this, [this] { m_session->typedChanged(); });
    connect(dw_1, &rt::GridView::itemChanged, this, [this] { m_session->typedChanged(); });
    // Hints.
    connect(cb_22, &QPushButton::clicked, this, &WKvt::cb_22_clicked);
    connect(cb_21, &QPushButton::clicked, this, &WKvt::cb_21_clicked);
    connect(cb_24, &QPushButton::clicked, this, &WKvt::cb_24_clicked);
    // Each button passes its key to hintButton. "rhyme" goes to xskj, and every other key, "clear"
    // included, goes to buttonHint, which clears the box for keys it does not list.
    const std::pair<QPushButton*, const char*> hints[] = {
        {cb_11, "qbf"}, {cb_12, "hbf"}, {cb_9, "lx3"},   {cb_7, "word"},  {cb_8, "meaning"},
        {cb_5, "bt"},   {cb_4, "bmlx"}, {cb_6, "rhyme"}, {cb_10, "clear"}};
    for (const auto& [b, which] : hints)
        connect(b, &QPushButton::clicked, this, [this, which] { hintButton(which); });
    // Sound.
    connect(ddlb_1, &QComboBox::currentIndexChanged, this, &WKvt::ddlb_1_modified);
    connect(pb_1, &QPushButton::clicked, this, &WKvt::pb_1_clicked);
    connect(pb_2, &QPushButton::clicked, this, &WKvt::pb_2_clicked);
    connect(cb_13, &QPushButton::clicked, this, &WKvt::cb_13_clicked);
    connect(cb_14, &QPushButton::clicked, this, &WKvt::cb_14_clicked);
    // Pictures.
    connect(cbx_4, &QCheckBox::clicked, this, &WKvt::cbx_4_clicked);
    connect(cb_16, &QPushButton::clicked, this, &WKvt::cb_16_clicked);
    // Query pane.
    connect(cb_29, &QPushButton::clicked, this, &WKvt::cb_29_clicked);
    connect(cb_17, &QPushButton::clicked, this, &WKvt::cb_17_clicked);
    connect(cb_18, &QPushButton::clicked, this, &WKvt::cb_18_clicked);
    connect(cb_23, &QPushButton::clicked, this, &WKvt::cb_23_clicked);
    connect(cb_26, &QPushButton::clicked, this, &WKvt::cb_26_clicked);
    connect(cb_19, &QPushButton::clicked, this, &WKvt::cb_19_clicked);
    connect(cb_27, &QPushButton::clicked, this, &WKvt::cb_27_clicked);
    connect(cbx_1, &QCheckBox::clicked, this, &WKvt::cbx_1_clicked);
    connect(
        dw_2, &rt::GridView::clicked, this,
        [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers) { queryClicked(row, hit); });
    connect(dw_2, &rt::GridView::doubleClicked, this, [this] { queryDoubleClicked(); });
    connect(dw_2, &rt::GridView::rightButtonDown, this, [this] { queryRightClicked(); });
    connect(dw_2, &rt::GridView::mouseMoved, this,
            [this] { rt::statusLine().setMicrohelp(dw_2->helpText()); });
    // Drills: enabled where their windows exist.
    const std::pair<QPushButton*, QString> drills[] = {{cb_20, QStringLiteral("w_cyhx")},
                                                       {cb_25, QStringLiteral("w_hx2")},
                                                       {cb_3, QStringLiteral("w_dctk")},
                                                       {cb_15, QStringLiteral("w_llk")}};
    // Each drill button is enabled only when a window of that name is known; the same name is what
    // drill opens.
    for (const auto& [b, name] : drills) {
        b->setEnabled(rt::windows().has(name));
        connect(b, &QPushButton::clicked, this, [this, name] { drill(name); });
    }
    cb_27->setEnabled(rt::windows().has(QStringLiteral("w_xscx")));
}

// --- layout -----------------------------------------------------------------

void WKvt::layOut() {
    // mle_1 and p_1 share one place: the picture takes the hint box's corner when pictures are on.
    const QList<Place> places = {
        {st_1, {128, 56, 260, 80}},      {em_1, {400, 40, 400, 100}},
        {cb_2, {820, 36, 300, 110}},     {cb_28, {1140, 36, 300, 110}},
        {ddlb_1, {1477, 40, 600, 100}},  {st_2, {2110, 56, 150, 80}},
        {em_2, {2260, 40, 250, 100}},    {pb_1, {2530, 36, 120, 110}},
        {pb_2, {2660, 36, 120, 110}},    {cbx_3, {2800, 46, 330, 90}},
        {cb_13, {3150, 36, 320, 110}},   {cb_14, {3490, 36, 320, 110}},
        {cb_16, {3830, 36, 320, 110}},   {gb_3, {128, 180, 1303, 1276}},
        {mle_1, {201, 284, 1184, 1152}}, {p_1, {219, 288, 1024, 1088}},
        {gb_2, {1477, 180, 1033, 1276}}, {cbx_4, {1513, 240, 800, 80}},
        {cb_24, {1513, 336, 457, 128}},  {cb_11, {2016, 336, 457, 128}},
        {cb_4, {1513, 512, 457, 128}},   {cb_12, {2016, 512, 457, 128}},
        {cb_5, {1513, 688, 457, 128}},   {cb_7, {2016, 688, 457, 128}},
        {cb_6, {1513, 864, 457, 128}},   {cb_8, {2016, 864, 457, 128}},
        {cb_9, {1513, 1040, 457, 128}},  {cb_22, {2016, 1040, 457, 128}},
        {cb_10, {1513, 1216, 457, 128}}, {cb_21, {2016, 1216, 457, 128}},
        {gb_1, {2610, 180, 1650, 1276}}, {dw_1, {2647, 260, 1573, 1144}},
        {vpb_1, {4280, 260, 80, 1144}},  {gb_4, {128, 1490, 4232, 1330}},
        {cb_29, {180, 1570, 400, 110}},  {cb_26, {600, 1570, 400, 110}},
        {cb_27, {1020, 1570, 400, 110}}, {cb_23, {1440, 1570, 400, 110}},
        {cb_19, {1860, 1570, 400, 110}}, {cb_18, {2280, 1570, 480, 110}},
        {cb_17, {2780, 1570, 480, 110}}, {cbx_1, {3300, 1580, 420, 90}},
        {cbx_2, {3740, 1580, 420, 90}},  {dw_2, {180, 1700, 4130, 1090}},
        {cb_20, {128, 2850, 400, 110}},  {cb_25, {548, 2850, 400, 110}},
        {cb_3, {968, 2850, 400, 110}},   {cb_15, {1388, 2850, 400, 110}},
        {cb_1, {3900, 2850, 460, 110}},
    };
    // The ratio of the real size to the design size in pixels. A design width of 1000 pixels in a
    // window 1250 wide gives fx 1.25, so a control at 400 units lands at 1.25 times 400 units'
    // pixels.
    const double fx = double(width()) / rt::unitsToPixelsX(kDesignWidth);
    const double fy = double(height()) / rt::unitsToPixelsY(kDesignHeight);
    for (const Place& p : places) {
        const QRect& u = p.units;
        // A shown picture was sized by xspic to fit the hint box; giving it the place's rectangle
        // would stretch it, since its contents scale.
        if (p.w == p_1 && !p_1->pixmap().isNull())
            continue; // the picture keeps the size its hint gave it
        p.w->setGeometry(int(rt::unitsToPixelsX(u.x()) * fx), int(rt::unitsToPixelsY(u.y()) * fy),
                         int(rt::unitsToPixelsX(u.width()) * fx),
                         int(rt::unitsToPixelsY(u.height()) * fy));
    }
    // The picture still moves with the scaled corner of the hint box, so it stays in place after a
    // resize.
    if (!p_1->pixmap().isNull())
        p_1->move(int(rt::unitsToPixelsX(219) * fx), int(rt::unitsToPixelsY(288) * fy));
    // The frames go to the bottom after placement, so the controls inside them stay visible and
    // clickable.
    for (QGroupBox* box : {gb_1, gb_2, gb_3, gb_4})
        box->lower();
}

void WKvt::resizeEvent(QResizeEvent* e) {
    // Every resize lays out all controls again from their design units.
    rt::Window::resizeEvent(e);
    layOut();
}

// --- opening, loading, navigation --------------------------------------------

void WKvt::opened(const QVariant& param) {
    // The saved size is applied only when both stored dimensions are positive.
    Globals& G = g();
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    // Letter reading is offered only when index1 is at least 1, and is ticked by default only in a
    // first learning, not in a review.
    cbx_3->setEnabled(G.index1 >= 1);
    // open returns the first group to load; the clamp keeps it in em_1's range, so 0 shows as 1.
    const qint64 first = m_session->open(kvt::sqlca(), param.value<KvtSt>());
    cb_28->setEnabled(m_session->walkOpen());
    if (!m_session->review())
        cbx_3->setChecked(G.index1 >= 1);
    em_1->setValue(int(qBound<qint64>(1, first, qint64(em_1->maximum()))));

    // Each setting falls back to the default given here when the profile lacks the key; the player
    // path's default is quoted, so unquoted strips the quotes.
    const rt::Profile ini(G.profile);
    const QString play = QStringLiteral("PLAY");
    const QString mtlj = QStringLiteral("MTLJ");
    plsj = learning::unquoted(ini.readString(
        play, QStringLiteral("PLRJ"),
        QStringLiteral("\"C:\\Program Files\\Windows Media Player\\wmplayer.exe\"")));
    plgs1 = ini.readString(play, QStringLiteral("PLgs1"), QStringLiteral(".mp3"));
    plgs2 = ini.readString(play, QStringLiteral("PLgs2"), QStringLiteral(".wmv"));
    pic = ini.readString(play, QStringLiteral("pic"), QStringLiteral(".jpg"));
    plcs = ini.readString(play, QStringLiteral("PARA"), QStringLiteral("/play"));
    fwmv = ini.readString(mtlj, QStringLiteral("wmv"), QString());
    fjpg = ini.readString(mtlj, QStringLiteral("jpg"), QString());

    // Setting index 0 when it is already 0 emits no change, so the session's play mode is also set
    // to 1 directly.
    ddlb_1->setCurrentIndex(0);
    m_session->setPlayMode(QStringLiteral("1"));
    dw_2->gl_flag = false;
    // The phonetic font for the query pane's lx2 column is used only when g_zjzt is set; otherwise
    // the check box is cleared and disabled, so cbx_1_clicked cannot switch it.
    if (G.g_zjzt) {
        dw_2->setColumnFont(QStringLiteral("lx2"), QFont(kvt::kOwnPhoneticFace));
    } else {
        cbx_1->setChecked(false);
        cbx_1->setEnabled(false);
    }
    rt::centre(this);
    // Loads the group em_1 now shows.
    kvtini();
}

void WKvt::setGroupNumber(qint64 xh) {
    // Only the top is clamped here; QSpinBox::setValue itself lifts values below the minimum to 1.
    em_1->setValue(int(qMin<qint64>(xh, em_1->maximum())));
}

// Loads the group em_1 shows. When a first learning asks whether the count goes back to 0,
// anything but OK moves the box to the next group and loops. Returns 1 once a group is loaded and
// settled, and 0 when no group loads or the window closes.
int WKvt::kvtini() {
    // The message box and yield let other events run, so the window may be gone afterwards; self
    // tells.
    QPointer<WKvt> self(this);
    bool skipped = false; // the question moved on to a later group
    for (;;) {
        const int number = em_1->value();
        if (number < 1)
            return 0; // the ungrouped pool is no group to learn
        {
            // While loading, enterRow returns false, so the rows the load puts in and the move to
            // row 1 show no hint or picture; the guard clears the flag even on an early exit.
            m_session->setLoading(true);
            const auto loaded = qScopeGuard([this] { m_session->setLoading(false); });
            m_session->load(kvt::sqlca(), number);
            dw_1->setCurrentRow(1);
            dw_1->setFocus();
        }
        // The previous group's replay timer and progress bar must not carry over to the new group.
        setTimer(0);
        vpb_1->hide();
        dw_2->rows().reset();
        cb_22->setText(m_session->hintModeName());
        if (const std::optional<QString> hint = m_session->loadHint())
            mle_1->setPlainText(*hint);

        // startCycle may already write the study record and reset a finished cycle; only Ask needs
        // the question.
        if (m_session->startCycle(kvt::sqlca(), rt::boxes()) == learning::Cycle::Ask) {
            const rt::Answer answer = rt::messageBox(QStringLiteral("提示"), m_session->question(),
                                                     rt::Icon::None, rt::Buttons::OkCancel, 2);
            rt::yield();
            // Nothing of the window may be touched once it is destroyed, so the loop ends with 0.
            if (!self)
                return 0;
            // Esc closes the window; the close box, like Cancel, moves on. A
            // refused close moves on too, so no group is left half loaded
            // with the previous one's pass rule.
            if (answer == rt::Answer::Closed && rt::lastBoxEscaped()) {
                const bool closed = close();
                if (!self || closed || rt::closePending(this))
                    return 0;
            }
            // For Cancel, the close box or a refused close, the group after the loaded one is
            // loaded next: refusing the question for group 12 sets em_1 to 13 and loops.
            if (answer != rt::Answer::First) {
                setGroupNumber(m_session->zxh() + 1LL);
                skipped = true;
                continue;
            }
            // Only OK resets the count, and only after the question is answered.
            m_session->resetCount(kvt::sqlca(), rt::boxes());
        }
        break;
    }

    p_1->hide();
    // settle must follow any count reset, since it decides whether a pass counts for what was
    // loaded.
    m_session->settle();
    setWindowTitle(m_session->title());
    // A skip clears the typing here as well, so it is cleared even when kvtini is called directly,
    // as opened does.
    if (skipped)
        iclean();
    return 1;
}

// iclean runs only when a group was loaded and the window survived the load's questions.
void WKvt::cb_2_clicked() {
    QPointer<WKvt> self(this);
    if (kvtini() == 1 && self)
        iclean();
}

void WKvt::cb_28_clicked() {
    // The next group is asked for before anything loads, so the button is disabled as soon as the
    // walk reports no due group left.
    const std::optional<qint64> next = m_session->nextGroup(em_1->value());
    cb_28->setEnabled(m_session->walkOpen());
    if (!next)
        return;
    setGroupNumber(*next);
    QPointer<WKvt> self(this);
    cb_2_clicked();
    if (!self)
        return;
    // walked comes only after the new group's load, so the last due group closes the walk once it
    // is on screen.
    m_session->walked();
    cb_28->setEnabled(m_session->walkOpen());
}

void WKvt::cb_1_clicked() {
    // The status line is cleared first, since closeQuery can refuse the close.
    rt::statusLine().setMicrohelp(QString());
    close();
}

bool WKvt::closeQuery() {
    // Media and the word-test window are closed before the check, so they are closed even when the
    // close is refused.
    sound().closeAllMedia();
    if (rt::windows().isOpen(QStringLiteral("w_dccs")))
        rt::windows().close(QStringLiteral("w_dccs"));
    // The close goes on only when Globals' xhjs() is true; otherwise a message is shown and false
    // refuses it.
    if (g().xhjs())
        return true;
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("播放未结束，不能关闭窗口。"));
    return false;
}

void WKvt::closing() {
    // A timer left running could play a word for a window that is closing; the popup menu is
    // released with it.
    setTimer(0);
    m_new.reset();
}

void WKvt::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double-click on the window's free area clears the typing through iclean, which records no
    // pass.
    iclean();
    e->accept();
}

void WKvt::mouseMoveEvent(QMouseEvent* e) {
    rt::statusLine().setMicrohelp(QStringLiteral(
        "在背单词窗口空白处双击，可以清空单词输入数据窗口的内容而不增加学习次数的记录。"));
    rt::Window::mouseMoveEvent(e);
}

bool WKvt::eventFilter(QObject* watched, QEvent* e) {
    // Returning true keeps the move from reaching the window's own mouseMoveEvent, which would put
    // its help text on the status line.
    if (watched == gb_2 && e->type() == QEvent::MouseMove) {
        // The frame's help text is empty; passed on, the window's would show.
        rt::statusLine().setMicrohelp(QString());
        return true;
    } else if (watched == mle_1->viewport()) {
        // The double-click swaps the hint box's face and is swallowed, so the edit does not also
        // select a word.
        if (e->type() == QEvent::MouseButtonDblClick) {
            use_sj();
            return true;
        }
        if (e->type() == QEvent::MouseMove)
            m_tips->showHint(mle_1, helpOfHintBox(), g().g_tsfs);
    } else if ((watched == em_1 || watched->parent() == em_1) && e->type() == QEvent::ContextMenu) {
        xskj(em_1->value());
        return true;
    }
    return rt::Window::eventFilter(watched, e);
}

// --- the typing grid ----------------------------------------------------------

void WKvt::rowFocusChanging(int currentrow, int newrow) {
    // Enter is read from KeyState when the row is left, since the focus cause is dropped in
    // connectControls; leaveRow plays the word through the callback, and its true result stops the
    // replay timer.
    const bool byReturn = rt::KeyState::isDown(Qt::Key_Return);
    if (m_session->leaveRow(currentrow, newrow, byReturn,
                            [](const QString& word) { playWord(word, kWindow); }))
        setTimer(0);
}

void WKvt::rowFocusChanged(int currentrow) {
    // enterRow returns false while loading, so the rows a load fills get neither a picture nor a
    // hint.
    if (!m_session->enterRow(currentrow))
        return;
    // The picture follows the row only for word rows and only while pictures are ticked.
    if (cbx_4->isChecked() && m_session->isWordRow(currentrow))
        xspic(currentrow);
    showRowHint(currentrow);
}

void WKvt::showRowHint(int row) {
    cb_22->setText(m_session->hintModeName());
    // The hint text depends on whether the box currently shows the phonetic face, and the mode
    // button is refreshed with it.
    mle_1->setPlainText(m_session->rowHint(kvt::sqlca(), row, kvt::isPhonetic(mle_1)));
}

void WKvt::loseFocus() {
    // Only a load whose pass can still be counted from typing goes on.
    if (!m_session->awaitsTypedPass())
        return;
    // The cell being edited is committed first, so typedPass sees the word just typed.
    dw_1->acceptText();
    m_session->typedPass(kvt::sqlca(), dw_1->currentRow(), rt::Clock::today(), rt::boxes());
    // The main list is told to refresh, since a pass may have been recorded.
    triggerMainList("ue_sx");
}

void WKvt::zxxcs(int ncccs) {
    // The drill's result goes to the session, which may record a pass and chooses what to load
    // next.
    const learning::AfterDrill next = m_session->drillPassed(ncccs, kvt::sqlca(), rt::boxes());
    if (next == learning::AfterDrill::Nothing)
        return;
    // NextDue walks on like the next-group button, NextNumber loads the group after the loaded
    // one; Recorded loads nothing but still refreshes the main list.
    if (next == learning::AfterDrill::NextDue) {
        cb_28_clicked();
    } else if (next == learning::AfterDrill::NextNumber) {
        setGroupNumber(m_session->zxh() + 1LL);
        cb_2_clicked();
    }
    triggerMainList("ue_sx");
}

void WKvt::typingClicked(int row) {
    // A click on a word row starts that row's replay; a click above the rows, on the heading,
    // copies the typed grid to the clipboard.
    if (row >= 1)
        qdbf(row);
    else
        rt::gridio::copyToClipboard(typed());
}

void WKvt::typingRightClicked(int row) {
    // The front part comes from the stored word at that row of the loaded group; when none is
    // found only the label shows.
    const std::optional<QString> front = dao::wordText(kvt::sqlca(), "qbf", m_session->zxh(), row);
    mle_1->setPlainText(QStringLiteral("前部分:") + front.value_or(QString()));
}

void WKvt::typingDoubleClicked(int row) {
    // The candidate is looked up in the group the number box shows, which can differ from the
    // loaded group once the box is edited; an empty result leaves the query pane as it is.
    const QString candidate = m_session->neighbourCandidate(kvt::sqlca(), em_1->value(), row);
    if (candidate.isEmpty())
        return;
    dw_2->fill(candidate);
}

void WKvt::readzm() {
    if (!cbx_3->isChecked() || !currentSpeech())
        return;
    // The keys are scanned from A to Z and only the first one down is spoken; Qt::Key_A..Key_Z
    // equal the upper-case letter codes, so QChar(key) is that letter.
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
        if (!rt::KeyState::isDown(key))
            continue;
        kvt::Speech* tts = currentSpeech();
        kvt::SpeechResult r = tts->speak(QString(QChar(key)), kvt::SpeakAsync);
        // The letter is spoken asynchronously and then waited for without a limit; a failure at
        // either step is reported once.
        if (r.ok())
            r = tts->waitUntilDone(-1);
        if (!r.ok())
            speechError(r, kWindow, QStringLiteral("dw_1"));
        return;
    }
}

// --- hints --------------------------------------------------------------------

void WKvt::cb_22_clicked() {
    // A new hint mode clears the typing and shows row 1's hint in that mode.
    m_session->nextHintMode();
    iclean();
}

void WKvt::iclean() {
    // With no word rows there is nothing to clear or replay.
    if (m_session->wordRows() < 1)
        return;
    // Shows either the picture or the hint box again, as the check box is now.
    cbx_4_clicked(cbx_4->isChecked());
    m_session->clearTyped();
    dw_1->scrollToRow(1);
    dw_1->setCurrentRow(1);
    dw_1->setFocus();
    // The hint and the replay start again from row 1, as after a load.
    showRowHint(1);
    qdbf(1);
}

// Shows the rhyme of group zxh1, which need not be the loaded group; the box is cleared first so a
// failed read leaves no old text.
void WKvt::xskj(int zxh1) {
    mle_1->clear();
    QString code;
    // On failure the code filled in is passed to cursorFailed.
    const auto parts = dao::rhymeParts(kvt::sqlca(), zxh1, &code);
    if (!parts)
        cursorFailed(code);
    mle_1->setPlainText(m_session->rhyme(kvt::sqlca(), zxh1, *parts));
}

void WKvt::hintButton(const char* which) {
    if (QByteArrayView(which) == "rhyme")
        xskj(m_session->zxh());
    else
        mle_1->setPlainText(m_session->buttonHint(kvt::sqlca(), which));
    // Focus goes back to the typing grid after any hint button, so typing can go on at once.
    dw_1->setFocus();
}

void WKvt::cb_24_clicked() {
    // The digit code is always shown, empty when missing; wordTest decides from it whether the
    // word-test window opens with the group's words.
    const std::optional<QString> code = dao::groupText(kvt::sqlca(), "szbm", m_session->zxh());
    mle_1->setPlainText(code.value_or(QString()));
    if (const std::optional<DccsSt> words = m_session->wordTest(code))
        rt::windows().open(QStringLiteral("w_dccs"), QVariant::fromValue(*words));
}

void WKvt::use_sj() {
    // The face is toggled before the session is asked, but the text shown before the swap is
    // passed along.
    const bool toPhonetic = !kvt::isPhonetic(mle_1);
    const QString shown = mle_1->toPlainText();
    kvt::setPhonetic(mle_1, toPhonetic, g().g_zjzt);
    // The mode is taken from the button's caption, which kvtini and showRowHint keep equal to
    // hintModeName().
    const bool chineseFirst = cb_22->text() == QStringLiteral("中文前置");
    if (const std::optional<QString> text = m_session->faceSwapped(toPhonetic, chineseFirst, shown))
        mle_1->setPlainText(*text);
}

void WKvt::cb_21_clicked() {
    iclean();
    // Clearing the input also empties the query pane.
    dw_2->rows().reset();
}

// --- sound --------------------------------------------------------------------

int WKvt::interval() const {
    bool ok = false;
    // The typed text is read instead of value(), so an emptied box fails toInt and gives 0, which
    // Replay treats as stop.
    const int seconds = em_2->cleanText().toInt(&ok);
    return ok ? seconds : 0;
}

void WKvt::ddlb_1_modified(int index) {
    vpb_1->hide();
    // Only mode 2 keeps its timer and sets a 3-second interval; any other mode stops the replay
    // timer.
    m_session->setPlayMode(ddlb_1->itemText(index).left(1));
    if (m_session->playMode() != QLatin1String("2"))
        setTimer(0);
    else
        em_2->setValue(3);
    // A continuous mode starts playing the whole group as soon as it is chosen.
    if (m_session->continuous() != learning::Playback::None)
        continuousPlay(m_session->continuous() == learning::Playback::Mp3);
}

int WKvt::qdbf(int row2) {
    // The replay for row2 at the current interval; nothing means the mode or row has none, and 0
    // is returned.
    const std::optional<learning::Replay> replay = m_session->replay(row2, interval());
    if (!replay)
        return 0;
    // The old timer is stopped before the word plays, so it cannot fire over it; the new interval
    // then starts, and 0 leaves it stopped.
    setTimer(0);
    if (replay->word)
        playWord(*replay->word, kWindow);
    setTimer(replay->seconds);
    return 1;
}

void WKvt::timer() {
    // Each tick repeats the current row's word; off the word rows it stays silent.
    if (const std::optional<QString> word = m_session->currentWord())
        playWord(*word, kWindow);
}

void WKvt::lxplay() {
    continuousPlay(false);
}

void WKvt::lpmp3() {
    continuousPlay(true);
}

void WKvt::continuousPlay(bool mp3) {
    Globals& G = g();
    // The run plays one word per word row, from the loaded group's words.
    const int maxii = m_session->wordRows();
    vpb_1->show();
    if (maxii < 1)
        return; // nothing to play
    const rt::BusyMark busy(this);
    const rt::GuardedLoop running; // neither this window nor the program closes under it
    QPointer<WKvt> self(this);
    // The load count at the start: a later load changes it, and the run stops instead of playing
    // another group's words.
    const quint64 load = m_session->loads();
    const learning::Playback kind = mp3 ? learning::Playback::Mp3 : learning::Playback::Wav;
    const int seconds = interval();
    // The output device count is stored in the globals at the start of each run.
    G.lui_numdevs = sound().outputDeviceCount();
    vpb_1->setRange(0, maxii);
    vpb_1->setValue(0);
    for (int ii = 1;; ++ii) {
        // Row ii's word is da()[ii - 1], the rows being numbered from 1.
        const QString word = m_session->da()[ii - 1];
        if (mp3)
            plmp3(word, kWindow);
        else
            plawav(word, G.g_fwav, kWindow);
        // After each word the window may be gone or another group loaded; either ends the run
        // without touching the controls.
        if (!self || m_session->loads() != load)
            return;
        vpb_1->setValue(ii);
        // A mode chosen meanwhile that plays otherwise ends the run.
        if (m_session->continuous() != kind)
            break;
        // In mode 4 the hint box shows the word's lx2 text and the word under it as each one
        // plays.
        if (m_session->playMode() == QLatin1String("4"))
            mle_1->setPlainText(
                dao::wordText(kvt::sqlca(), "lx2", m_session->zxh(), ii).value_or(QString()) +
                u'\n' + word);
        // The last word ends the run before any wait: three words at 2 seconds give two waits of 2
        // seconds each.
        if (ii == maxii)
            break;
        // The words played are the loaded group's: another load ends the run.
        if (!rt::wait(seconds * 1000, this) || !self || rt::closePending(this) ||
            m_session->loads() != load)
            break;
    }
}

void WKvt::pb_1_clicked() {
    dw_1->setFocus();
    // In a continuous mode the button replays the whole group.
    if (m_session->continuous() != learning::Playback::None) {
        continuousPlay(m_session->continuous() == learning::Playback::Mp3);
        return;
    }
    if (m_session->row() < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("数据窗口中没有单词"));
        return;
    }
    // The row's word as typed or, failing that, as stored; an empty word plays nothing and leaves
    // the alternation as it is.
    const QString word = m_session->typedOrStored(m_session->row());
    if (word.isEmpty())
        return;
    // Plays wav and mp3 in turn: cl2 flips after each play, so successive clicks alternate.
    if (cl2)
        plawav(word, g().g_fwav, kWindow);
    else
        plmp3(word, kWindow);
    cl2 = !cl2;
}

// Opens the current row's word in an outside program: pfile 1 gives the audio file, any other
// value the video. It returns 0 only when no row is current, and 1 otherwise, even when nothing
// could play.
int WKvt::play1(int pfile) {
    if (m_session->row() < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("数据窗口行数小于1"));
        return 0;
    }
    const QString word = m_session->typedOrStored(m_session->row());
    const QString path = pfile == 1 ? mediaPath(plgs1, word, QStringLiteral("mp3"), g().g_fmp3)
                                    : mediaPath(plgs2, word, QStringLiteral("avi"), fwmv);
    if (path.isEmpty() || !rt::files::exists(path)) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("不存在可播放的文件") + path);
        return 1;
    }
    // The profile's player is used when its file exists, with the file and the PARA parameters as
    // its arguments; otherwise the file opens with its associated program.
    if (!plsj.isEmpty() && rt::files::exists(plsj)) {
        // The player gets the file and its parameters as arguments, no shell.
        if (!rt::launcher().runProgram(plsj, learning::playerArguments(path, plcs)))
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("执行失败"));
    } else if (!rt::launcher().openWithAssociatedProgram(path)) {
        rt::messageBox(QStringLiteral("操作提示"), QStringLiteral("程序执行非法操作! \r\n") + path);
    }
    return 1;
}

void WKvt::pb_2_clicked() {
    speak1(mle_1->toPlainText(), kWindow);
}

void WKvt::cb_13_clicked() {
    // In mp3 continuous mode the audio button plays the whole group; otherwise it opens the
    // current word's audio file.
    if (m_session->continuous() == learning::Playback::Mp3)
        lpmp3();
    else
        play1(1);
}

void WKvt::cb_14_clicked() {
    play1(2);
}

// --- pictures -----------------------------------------------------------------

void WKvt::cbx_4_clicked(bool ticked) {
    if (ticked) {
        // The picture takes the hint box's place, and the current row's picture is loaded at once.
        mle_1->hide();
        p_1->show();
        xspic(m_session->row());
    } else {
        mle_1->show();
        p_1->hide();
    }
}

void WKvt::xspic(int dqrow) {
    // Off the word rows the word is empty.
    const QString word = m_session->isWordRow(dqrow) ? m_session->da().value(dqrow - 1) : QString();
    p_1->hide();
    // The old picture is dropped first, so a missing file leaves the place empty instead of
    // showing the previous word's picture.
    p_1->setPixmap({});
    const QString path = mediaPath(pic, word, QStringLiteral("jpg"), fjpg);
    QImageReader reader(path);
    // An empty path is not read; a failed read gives a null image too, and either way pictureSize
    // gets a size to check.
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    const QSize size = learning::pictureSize(mle_1->size(), image.size());
    // An empty size means nothing to show; the layout is redone with p_1 empty, so it gets its
    // full place again.
    if (size.isEmpty()) {
        layOut();
        return; // no picture to show: the place stays empty
    }
    p_1->setPixmap(QPixmap::fromImage(image));
    p_1->resize(size);
    // layOut runs after the pixmap is set, so it only moves the picture and keeps the size
    // pictureSize gave it.
    layOut();
    p_1->show();
}

void WKvt::cb_16_clicked() {
    if (m_session->row() < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("数据窗口行数小于1"));
        return;
    }
    const QString word = m_session->typedOrStored(m_session->row());
    // The same path as xspic builds, opened in the picture window, which reopened loads again when
    // it is already open.
    const QString path = mediaPath(pic, word, QStringLiteral("jpg"), fjpg);
    if (!path.isEmpty() && rt::files::exists(path))
        rt::windows().open(QStringLiteral("w_tpxs"), path);
    else
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("不存在该图片文件文件") + path);
    dw_1->setFocus();
}

// --- query pane ---------------------------------------------------------------

void WKvt::cb_29_clicked() {
    rt::GridData& rows = dw_2->rows();
    if (rows.rowCount() == 0) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("查询结果无记录，不能进行重复过滤"));
        return;
    }
    // Sorting by word first puts equal words next to each other, so keeping rows that differ from
    // the previous one drops repeats: cat, dog, cat becomes cat, dog.
    rows.sort(QStringLiteral("da"), true);
    rows.setFilter(rt::RowPredicate::differsFromPrevious(QStringLiteral("da")));
    rows.applyFilter();
}

void WKvt::cb_17_clicked() {
    wordFilter(true);
}

void WKvt::cb_18_clicked() {
    wordFilter(false);
}

// Keeps the words that begin (or end) with the current row's typed text,
// taken as data: a quote is just a quote.
void WKvt::wordFilter(bool prefix) {
    rt::GridData& rows = dw_2->rows();
    if (rows.rowCount() == 0) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("结果为空不能过滤"));
        return;
    }
    // The text comes from the typing grid's current row; the heading row or an empty word filters
    // nothing.
    const int row = dw_1->currentRow();
    if (row < 1)
        return;
    const QString text = typed().item(row, kTyped).toString();
    if (text.isEmpty())
        return;
    // The typed text is matched as data with one wildcard added: "ab" gives "ab%" for words
    // starting with it and "%ab" for words ending with it.
    const QString pattern = prefix ? text + u'%' : u'%' + text;
    rows.setFilter(rt::RowPredicate::like(QStringLiteral("da"), pattern));
    rows.applyFilter();
    dw_2->gl_flag = true;
}

void WKvt::cb_23_clicked() {
    // An empty predicate removes the filter and brings back every row.
    dw_2->rows().setFilter({});
    dw_2->rows().applyFilter();
}

void WKvt::cb_26_clicked() {
    rt::gridio::pasteFromClipboard(dw_2->rows());
}

void WKvt::cb_19_clicked() {
    rt::gridio::saveAsWithDialog(dw_2->rows(), QStringLiteral("另存为"));
}

void WKvt::cb_27_clicked() {
    PpSt st;
    st.da = m_session->neighbourWords();
    rt::windows().open(QStringLiteral("w_xscx"), QVariant::fromValue(st));
}

void WKvt::cbx_1_clicked(bool ticked) {
    dw_2->setColumnFont(QStringLiteral("lx2"),
                        QFont(ticked ? kvt::kOwnPhoneticFace : kvt::kPlainFace));
}

void WKvt::queryClicked(int row, const rt::GridHit& hit) {
    // A hit off the cells, such as a heading, goes to the grid's own header handling.
    if (hit.kind != rt::GridHit::Cell) {
        dw_2->headerClick(hit);
        return;
    }
    // A click plays the row's word only while the click-sound box is ticked.
    if (!cbx_2->isChecked() || row < 1)
        return;
    const QString word = dw_2->rows().item(row, QStringLiteral("da")).toString();
    if (!word.isEmpty())
        playWord(word, kWindow);
}

void WKvt::queryDoubleClicked() {
    const int row = dw_2->currentRow();
    if (row < 1)
        return;
    // The row's 编号 column value opens w_fbxs through exec.
    rt::windows().exec(QStringLiteral("w_fbxs"),
                       dw_2->rows().item(row, QStringLiteral("编号")).toLongLong());
}

void WKvt::queryRightClicked() {
    // The popup is made on the first right-click and then reused, pointed at the query grid each
    // time.
    if (!m_new)
        m_new = std::make_unique<MPop>(this);
    m_new->anyobject = dw_2;
    m_new->popup();
}

// --- drills -------------------------------------------------------------------

void WKvt::drill(const QString& window) {
    // w_llk gets the loaded group's number, the other drills its words; a group without words
    // opens no drill.
    std::optional<QVariant> result;
    QPointer<WKvt> self(this);
    if (window == QLatin1String("w_llk")) {
        result = rt::windows().exec(window, QVariant(m_session->zxh()));
    } else {
        const std::optional<DccsSt> words = m_session->drillWords();
        if (!words) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("该组无单词"));
            return;
        }
        result = rt::windows().exec(window, QVariant::fromValue(*words));
    }
    // exec can let the window be destroyed meanwhile; zxxcs must not run then.
    if (!self)
        return;
    // Closed by its title bar the drill returns nothing, which counts as 0.
    zxxcs(result ? int(std::trunc(result->toDouble())) : 0);
}

// --- the picture window -------------------------------------------------------

WTpxs::WTpxs(QWidget* parent) : rt::Window(parent) {
    // A label inside a scroll area: the label takes the picture's full size and the area scrolls
    // when the picture is larger than the window.
    setObjectName(QStringLiteral("w_tpxs"));
    setWindowTitle(QStringLiteral("显示图片"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::StyledPanel);
    area->setFrameShadow(QFrame::Sunken);
    const kvt::Controls c(area, {{.name = "p_1", .kind = kvt::ControlKind::Label}});
    p_1 = c.get<QLabel>("p_1");
    area->setWidget(p_1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    resize(rt::unitsToPixelsX(2930), rt::unitsToPixelsY(2700));
}

void WTpxs::opened(const QVariant& param) {
    // Only the first opening centres the window; reopened loads the new path and leaves the window
    // where it is.
    load(param.toString());
    rt::centre(this);
}

void WTpxs::reopened(const QVariant& param) {
    load(param.toString());
}

void WTpxs::load(const QString& path) {
    // adjustSize makes the label the pixmap's size, so the scroll area's bars fit the new picture;
    // a file that fails to load gives a null pixmap and an empty label.
    p_1->setPixmap(QPixmap(path));
    p_1->adjustSize();
}

} // namespace kvt3
