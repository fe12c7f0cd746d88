/*
 * A dialog that shows one word record by id and lets the learner correct, fill or delete it. The
 * constructor builds the controls from controlTable, lays them out, fixes the tab order and
 * connects the three buttons. opened reads the record into the fields. 修改 writes every field back
 * and closes; 删除 goes through deleteWordAsked and closes with 1; 查询 copies a meaning from the
 * dictionary file into the meaning field, the remarks, or both. An event filter on sle_lx2 gives
 * it a face toggle on double-click, the phonetic dialog on right-click, a hover hint and a cleared
 * status line on focus loss.
 */
#include "w_fbxs.h"

#include "common_dao.h"
#include "scale.h"
#include "word_delete.h"
#include <kvt3/base/globals.h>
#include <ui/faces.h>

#include <db/database.h>
#include <grid/dictionary.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <text/phonetic.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/text_box.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace kvt3 {

namespace {
// The hint shown on each mouse move over sle_lx2.
const QString kLx2Tag =
    QStringLiteral("对其双击能实现二种字体之间的相互切换。右击能弹出音标输入窗口。");
// The typing limit of sle_hbf and sle_lx2; the other edits in the table set none.
constexpr int kShortFieldBytes = 50;

// The controls in the order they are made (Tab follows it where the
// constructor does not set it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    const QString arial = QStringLiteral("Arial");
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "分表内容", .face = arial, .points = 8},
        {.name = "gb_2", .kind = K::Group, .caption = "字典查询", .face = arial, .points = 12},
        {.name = "cb_1", .kind = K::Button, .caption = "查询", .face = arial, .points = 10},
        {.name = "cbx_2",
         .kind = K::Check,
         .caption = "至解释",
         .face = arial,
         .points = 10,
         .checked = true},
        {.name = "cbx_1", .kind = K::Check, .caption = "至中文", .face = arial, .points = 10},
        {.name = "st_7", .kind = K::Label, .caption = "（备注）", .face = arial, .points = 10},
        {.name = "st_6", .kind = K::Label, .caption = "解  释", .face = arial, .points = 10},
        {.name = "mle_1", .kind = K::MultiLine, .face = arial, .points = 12},
        {.name = "sle_hbf",
         .kind = K::Edit,
         .face = arial,
         .points = 12,
         .limit = kShortFieldBytes},
        {.name = "st_5", .kind = K::Label, .caption = "后部分", .face = arial, .points = 10},
        {.name = "cb_5", .kind = K::Button, .caption = "删除", .face = arial, .points = 12},
        {.name = "cb_4", .kind = K::Button, .caption = "修改", .face = "宋体", .points = 12},
        {.name = "cb_3", .kind = K::Close},
        {.name = "sle_qbf", .kind = K::Edit, .face = arial, .points = 12},
        {.name = "st_4", .kind = K::Label, .caption = "前部分", .face = arial, .points = 10},
        {.name = "sle_lx2",
         .kind = K::Edit,
         .face = arial,
         .points = 12,
         .limit = kShortFieldBytes},
        {.name = "st_3",
         .kind = K::Label,
         .caption = "中文（基本释义）",
         .face = arial,
         .points = 10},
        {.name = "sle_da", .kind = K::Edit, .face = arial, .points = 12},
        {.name = "st_2",
         .kind = K::Label,
         .caption = "答案(英语单词）",
         .face = arial,
         .points = 10},
        {.name = "st_1", .kind = K::Label, .caption = "分序号", .face = arial, .points = 10},
        {.name = "em_1", .kind = K::Edit, .face = arial, .points = 12},
    };
}

// An id that arrives as a floating-point number is cut toward zero (12.9 gives 12, -3.7 gives -3).
// Other types go through toLongLong, which yields 0 for a value that is not a number.
qint64 recordId(const QVariant& param) {
    // A number parameter, truncated toward zero.
    if (param.typeId() == QMetaType::Double || param.typeId() == QMetaType::Float)
        return qint64(std::trunc(param.toDouble()));
    return param.toLongLong();
}
} // namespace

WFbxs::WFbxs(QWidget* parent) : rt::Dialog(parent), m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("分表内容显示、修改、删除"));
    const kvt::Controls c(this, controlTable());
    gb_1 = c.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    gb_2 = c.get<QGroupBox>("gb_2");
    cb_1 = c.get<QPushButton>("cb_1");
    cbx_2 = c.get<QCheckBox>("cbx_2");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    // Click focus only: a click can still focus a box, but Tab skips both.
    for (QCheckBox* box : {cbx_1, cbx_2})
        box->setFocusPolicy(Qt::ClickFocus); // not in the tab order
    st_7 = c.get<QLabel>("st_7");
    st_6 = c.get<QLabel>("st_6");
    mle_1 = c.get<QPlainTextEdit>("mle_1");
    mle_1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the remarks box instead of typing a tab, so the explicit tab chain can go on to
    // 修改.
    mle_1->setTabChangesFocus(true);
    sle_hbf = c.get<QLineEdit>("sle_hbf");
    st_5 = c.get<QLabel>("st_5");
    cb_5 = c.get<QPushButton>("cb_5");
    cb_4 = c.get<QPushButton>("cb_4");
    cb_3 = c.get<kvt::UoClose>("cb_3");
    sle_qbf = c.get<QLineEdit>("sle_qbf");
    st_4 = c.get<QLabel>("st_4");
    sle_lx2 = c.get<QLineEdit>("sle_lx2");
    // With no context menu, a right press reaches the event filter, which opens the phonetic
    // dialog. Mouse tracking sends MouseMove without a held button, so the hover hint can appear.
    sle_lx2->setContextMenuPolicy(Qt::NoContextMenu);
    sle_lx2->setMouseTracking(true);
    sle_lx2->installEventFilter(this);
    st_3 = c.get<QLabel>("st_3");
    sle_da = c.get<QLineEdit>("sle_da");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    em_1 = c.get<QLineEdit>("em_1");
    // Zero to six digits, so cb_4_clicked's toLongLong sees only digits or an empty field.
    em_1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), em_1));
    // No button is the default, so Enter in a line edit does not press 修改 or 删除.
    for (QPushButton* b : {cb_1, cb_4, cb_5, static_cast<QPushButton*>(cb_3)}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Three rows: number, answer and meaning; then the front part across three columns and the
    // back part; then the remarks label stack and the remarks box.
    auto* fields = new QGridLayout(gb_1);
    fields->addWidget(st_1, 0, 0);
    fields->addWidget(em_1, 0, 1);
    fields->addWidget(st_2, 0, 2);
    fields->addWidget(sle_da, 0, 3);
    fields->addWidget(st_3, 0, 4);
    fields->addWidget(sle_lx2, 0, 5);
    fields->addWidget(st_4, 1, 0);
    fields->addWidget(sle_qbf, 1, 1, 1, 3);
    fields->addWidget(st_5, 1, 4);
    fields->addWidget(sle_hbf, 1, 5);
    auto* remarksLabel = new QVBoxLayout;
    remarksLabel->addWidget(st_6);
    remarksLabel->addWidget(st_7);
    remarksLabel->addStretch();
    fields->addLayout(remarksLabel, 2, 0);
    fields->addWidget(mle_1, 2, 1, 1, 5);
    fields->setColumnStretch(3, 1);
    fields->setColumnStretch(5, 2);
    em_1->setMaximumWidth(80);

    auto* look = new QVBoxLayout(gb_2);
    look->addWidget(cbx_1);
    look->addWidget(cbx_2);
    look->addWidget(cb_1);
    auto* right = new QVBoxLayout;
    right->addWidget(cb_4);
    right->addWidget(cb_5);
    right->addWidget(cb_3);
    right->addWidget(gb_2);
    right->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addWidget(gb_1, 1);
    top->addLayout(right);
    resize(900, 330);

    // The fields in reading order, then 修改, close, 查询 and 删除 last; the two check boxes stay out
    // through their click-only focus.
    setTabOrder(em_1, sle_da);
    setTabOrder(sle_da, sle_lx2);
    setTabOrder(sle_lx2, sle_qbf);
    setTabOrder(sle_qbf, sle_hbf);
    setTabOrder(sle_hbf, mle_1);
    setTabOrder(mle_1, cb_4);
    setTabOrder(cb_4, cb_3);
    setTabOrder(cb_3, cb_1);
    setTabOrder(cb_1, cb_5);

    connect(cb_1, &QPushButton::clicked, this, &WFbxs::cb_1_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WFbxs::cb_4_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WFbxs::cb_5_clicked);
}

WFbxs::~WFbxs() = default;

// A record that cannot be read leaves default, empty fields. storedDa keeps the answer as it was
// read so that a later delete is tied to it and not to the edited field.
void WFbxs::opened(const QVariant& param) {
    scaleToScreen(this);
    lsxh = recordId(param);
    const dao::RecordRead read = dao::wordRecord(kvt::sqlca(), lsxh);
    const dao::WordRecord r = read.record.value_or(dao::WordRecord{});
    em_1->setText(QString::number(r.xh1));
    storedDa = r.da;
    sle_da->setText(r.da);
    sle_lx2->setText(r.lx2);
    sle_qbf->setText(r.qbf);
    sle_hbf->setText(r.hbf);
    mle_1->setPlainText(r.lx3);
    if (!read.error.isEmpty()) {
        // Empty fields must never be written over a record that could not be read.
        cb_4->setEnabled(false);
        cb_5->setEnabled(false);
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("出错信息:") + read.error,
                       rt::Icon::Exclamation);
    }
    // A nonzero g_zjzt shows the meaning in the phonetic face; zero gives the plain face.
    if (g().g_zjzt)
        kvt::setPhonetic(sle_lx2, true, g().g_zjzt);
    else
        kvt::setFaceFamily(sle_lx2, kvt::kPlainFace);
    // Without the dictionary file, 查询 stays disabled for this opening.
    if (!rt::DictionaryTable::exists(g().zdwj))
        cb_1->setEnabled(false);
}

// Every field is written back, trimmed, to the record with id lsxh. The dialog closes only on
// success, with no return value.
void WFbxs::cb_4_clicked() {
    dao::WordRecord r;
    r.xh1 = em_1->text().toLongLong(); // an emptied field saves 0
    r.da = rt::trimBlanks(sle_da->text());
    r.lx2 = rt::trimBlanks(sle_lx2->text());
    r.qbf = rt::trimBlanks(sle_qbf->text());
    r.hbf = rt::trimBlanks(sle_hbf->text());
    r.lx3 = rt::trimBlanks(kvt::multiLineText(mle_1));
    const dao::Change c = dao::updateWordRecord(kvt::sqlca(), lsxh, r);
    if (!c.ok()) {
        // The dialog stays open with what was typed, so nothing is lost.
        const QString why = c.error.isEmpty() ? QStringLiteral("该记录已不存在") : c.error;
        rt::messageBox(QStringLiteral("分表更新错误"), QStringLiteral("出错信息:") + why,
                       rt::Icon::Exclamation);
        return;
    }
    requestClose();
}

// Closes with 1 only when the delete went through; a cancel or a failure leaves the dialog open.
void WFbxs::cb_5_clicked() {
    if (deleteWordAsked(kvt::sqlca(), lsxh, storedDa, rt::Icon::Question, rt::Icon::Exclamation,
                        rt::boxes()))
        closeWith(1);
}

// Needs at least one target box checked. It looks up the trimmed answer in the dictionary file and
// sends the meaning to the meaning field (至中文), the remarks (至解释), or both.
void WFbxs::cb_1_clicked() {
    if (!cbx_1->isChecked() && !cbx_2->isChecked()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("二个复选框至少要选择一个"));
        return;
    }
    // Read afresh each time: the file may have changed since the last press.
    rt::DictionaryTable dictionary;
    const auto loaded = dictionary.load(g().zdwj);
    if (!loaded.ok()) {
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("导入文件出错，不能进行查询,出错号:") +
                           QString::number(loaded.code()));
        return;
    }
    const int row = dictionary.find(rt::trimBlanks(sle_da->text()));
    // Dictionary rows count from 1, so any find result below 1 means the word is absent.
    if (row < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("字典中找不到"));
        return;
    }
    const QString meaning = kvt::replace1n(dictionary.meaning(row), 1);
    if (cbx_1->isChecked())
        sle_lx2->setText(meaning); // not cut: the typing limit is for typing
    if (cbx_2->isChecked()) {
        const QString old = kvt::multiLineText(mle_1);
        // Appends on a new CRLF line: remarks "a" become "a\r\n" plus the meaning, and empty
        // remarks become just the meaning.
        mle_1->setPlainText(old.isEmpty() ? meaning : old + QStringLiteral("\r\n") + meaning);
    }
}

void WFbxs::use_sj() {
    kvt::togglePhonetic(sle_lx2, g().g_zjzt);
}

// Opens w_yblr modally with the current meaning text. A cancelled or empty answer leaves the field
// as it was, so this path can never empty the field.
void WFbxs::rbuttondown() {
    const std::optional<QVariant> answer =
        rt::windows().exec(QStringLiteral("w_yblr"), sle_lx2->text());
    const QString text = answer ? answer->toString() : QString();
    if (!text.isEmpty())
        sle_lx2->setText(text);
}

// Only sle_lx2's events are handled here. The right press is consumed so the line edit does not
// act on it as well; every other event, including the double-click after the toggle, still goes on
// to the base filter.
bool WFbxs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sle_lx2) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                use_sj();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                rbuttondown();
                return true;
            }
            break;
        case QEvent::MouseMove:
            // g_tsfs picks how m_tips shows the hint.
            m_tips->showHint(sle_lx2, kLx2Tag, g().g_tsfs);
            break;
        case QEvent::FocusOut:
            rt::statusLine().setMicrohelp(QString());
            break;
        default:
            break;
        }
    }
    return rt::Dialog::eventFilter(watched, event);
}

} // namespace kvt3
