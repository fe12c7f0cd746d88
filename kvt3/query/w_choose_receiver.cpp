#include "w_choose_receiver.h"

#include "query.h"
#include "query_dao.h"

#include <db/database.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/current_row.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <rt/textfile.h>
#include <ui/buttons.h>
#include <ui/faces.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3::query {

namespace {
void tell(const QString& message) {
    if (!message.isEmpty())
        rt::messageBox(QStringLiteral("提示"), message);
}

QList<rt::FileFilter> textFilter() {
    return {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")}};
}
} // namespace

WChooseReceiver::WChooseReceiver(QWidget* parent) : rt::Window(parent) {
    setObjectName(QStringLiteral("w_choose_receiver"));
    setWindowTitle(QStringLiteral("组合查询"));
    setMouseTracking(true);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    const auto hintButton = [this](const char* name, const char* caption, const char* tag) {
        auto* b = new kvt::UoButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setTag(QString::fromUtf8(tag));
        return b;
    };
    const auto list = [this](const char* name, const QStringList& items) {
        auto* l = new QComboBox(this);
        l->setObjectName(QString::fromUtf8(name));
        l->addItems(items);
        return l;
    };
    const auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    const QStringList columns{QStringLiteral("1.答案"),   QStringLiteral("2.中文"),
                              QStringLiteral("3.解释"),   QStringLiteral("4.前部分"),
                              QStringLiteral("5.后部分"), QStringLiteral("6.主序号"),
                              QStringLiteral("7.分序号"), QStringLiteral("8.编号")};
    const QStringList kinds{QStringLiteral("1.首匹配"), QStringLiteral("2.尾匹配"),
                            QStringLiteral("3.全匹配"), QStringLiteral("4.等于"),
                            QStringLiteral("5.大于"),   QStringLiteral("6.小于"),
                            QStringLiteral("7.不等于"), QStringLiteral("8.不包含")};

    cbx_2 = new QCheckBox(QStringLiteral("显示音标 "), this);
    cbx_2->setObjectName(QStringLiteral("cbx_2"));
    cbx_2->setChecked(true);
    cb_19 = hintButton("cb_19", "重复过滤", "过滤单词重复的记录");
    cb_6 = hintButton("cb_6", "导入条件查询",
                      "导入保存在文本文件中的查询条件，并按该条件进行查询（要符合sql条件格式）。");
    cb_2 = hintButton("cb_2", "导出条件", "导出条件以文本文件形式保存。");
    cb_11 = button("cb_11", "清空查询");
    ddlb_4 = list("ddlb_4", kinds);
    ddlb_2 = list("ddlb_2", columns);
    cb_5 = hintButton("cb_5", "复制", "能把数据窗口内容复制到系统剪贴板上。");
    cb_4 = button("cb_4", "取消(&Q)");
    cb_4->setShortcut(Qt::Key_Escape);
    cb_3 = button("cb_3", "另存为");
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    m_rows = new rt::GridData(fbcxColumns(), this);
    dw_1->setGrid(m_rows);
    dw_1->setGridFont(QFont(kvt::kPlainFace));
    dw_1->setFooter([](const rt::GridData& g) {
        return QStringLiteral("总计:") + QString::number(g.nonNullCount(g.column("da")));
    });
    dw_1->setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });
    ddlb_5 = list("ddlb_5", {QStringLiteral("与"), QStringLiteral("或"), QStringLiteral("非")});
    ddlb_3 = list("ddlb_3", kinds);
    ddlb_1 = list("ddlb_1", columns);
    sle_2 = new QLineEdit(this);
    sle_2->setObjectName(QStringLiteral("sle_2"));
    sle_1 = new QLineEdit(this);
    sle_1->setObjectName(QStringLiteral("sle_1"));
    cb_1 = button("cb_1", "查询");
    st_4 = label("st_4", "综合条件");
    st_3 = label("st_3", "要查询的内容");
    st_2 = label("st_2", "符号");
    st_1 = label("st_1", "要查询的列");
    gb_1 = new QGroupBox(QStringLiteral("查询条件"), this);
    gb_1->setObjectName(QStringLiteral("gb_1"));
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue }"));

    connect(cb_1, &QPushButton::clicked, this, &WChooseReceiver::cb_1_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WChooseReceiver::cb_11_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WChooseReceiver::cb_2_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WChooseReceiver::cb_6_clicked);
    connect(cb_19, &QPushButton::clicked, this, &WChooseReceiver::cb_19_clicked);
    connect(cb_5, &QPushButton::clicked, this, [this] { rt::gridio::copyToClipboard(rows()); });
    connect(cb_3, &QPushButton::clicked, this, &WChooseReceiver::cb_3_clicked);
    connect(cbx_2, &QCheckBox::clicked, this, &WChooseReceiver::cbx_2_clicked);
    connect(cb_4, &QPushButton::clicked, this, &QWidget::close);
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int, const rt::GridHit& hit, Qt::KeyboardModifiers) {
                m_order.headingClicked(rows(), hit);
                m_sorted = m_sorted || hit.kind == rt::GridHit::Heading;
            });
    connect(dw_1, &rt::GridView::doubleClicked, this, [this](int row, const rt::GridHit&) {
        if (row > 0)
            rt::windows().exec(QStringLiteral("w_fbxs"),
                               rows().item(row, QStringLiteral("编号")).toLongLong());
    });
    layOut();
}

void WChooseReceiver::layOut() {
    auto* conditions = new QGridLayout(gb_1);
    conditions->addWidget(st_1, 0, 0);
    conditions->addWidget(st_2, 0, 1);
    conditions->addWidget(st_3, 0, 2);
    conditions->addWidget(st_4, 0, 3);
    conditions->addWidget(ddlb_1, 1, 0);
    conditions->addWidget(ddlb_3, 1, 1);
    conditions->addWidget(sle_1, 1, 2);
    conditions->addWidget(ddlb_5, 1, 3);
    conditions->addWidget(ddlb_2, 2, 0);
    conditions->addWidget(ddlb_4, 2, 1);
    conditions->addWidget(sle_2, 2, 2);
    for (QLabel* l : {st_1, st_4}) // the smaller captions
        l->setFont(QFont(kvt::kPlainFace, 10));

    auto* commands = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_1, cb_11, cb_5, cb_19})
        commands->addWidget(w);
    commands->addStretch();

    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cbx_2, cb_2, cb_6, cb_3})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(cb_4);

    auto* grid = new QGridLayout(this);
    grid->addWidget(gb_1, 0, 0);
    grid->addLayout(commands, 0, 1, 2, 1);
    grid->addWidget(dw_1, 1, 0);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    resize(rt::unitsToPixelsX(3913), rt::unitsToPixelsY(2056));
}

void WChooseReceiver::opened(const QVariant&) {
    for (QComboBox* l : {ddlb_1, ddlb_2, ddlb_3, ddlb_4, ddlb_5})
        l->setCurrentIndex(0);
    if (g().g_zjzt)
        dw_1->setColumnFont(QStringLiteral("lx2"), QFont(kvt::kOwnPhoneticFace));
    rt::centre(this);
}

// --- the query ----------------------------------------------------------------

void WChooseReceiver::cb_1_clicked() {
    // Rows the duplicate filter hid come back first, whatever follows.
    if (m_sorted) {
        m_order.showAll(rows());
    } else {
        rows().setFilter({});
        rows().applyFilter();
    }
    const cond::Built built =
        cond::build({ddlb_1->currentIndex() + 1, ddlb_3->currentIndex() + 1, sle_1->text()},
                    cond::Combiner(ddlb_5->currentIndex() + 1),
                    {ddlb_2->currentIndex() + 1, ddlb_4->currentIndex() + 1, sle_2->text()});
    if (!built.ok()) {
        tell(built.refusal);
        return;
    }
    m_condition = cond::text(built.condition);
    apply(built.condition);
}

void WChooseReceiver::apply(const cond::Node& condition) {
    const rt::RetrieveResult r = dao::rowsWhere(condition).retrieve(rows(), kvt::sqlca());
    if (!r.ok())
        tell(r.error);
}

void WChooseReceiver::cb_11_clicked() {
    sle_1->clear();
    sle_2->clear();
    m_condition.clear();
    rows().reset();
}

// --- saved conditions -----------------------------------------------------------

void WChooseReceiver::cb_2_clicked() {
    if (m_condition.isEmpty()) {
        tell(QStringLiteral("查询条件为空，不能进行该操作。"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.initialName = QStringLiteral("条件.txt");
    request.defaultExtension = QStringLiteral("TXT");
    request.filters = textFilter();
    // One condition a file, asked about before it is replaced: the import
    // joins every line of a file into one condition.
    request.overwritePrompt = true;
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    if (!choice.chosen())
        return;
    rt::TextWriter file;
    if (!file.open(choice.path, rt::TextWriter::Mode::Replace) || !file.writeLine(m_condition) ||
        !file.close())
        tell(QStringLiteral("文件不能打开"));
}

void WChooseReceiver::cb_6_clicked() {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.defaultExtension = QStringLiteral("txt");
    request.filters = textFilter();
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    if (!choice.chosen()) {
        tell(QStringLiteral("操作被取消"));
        return;
    }
    m_condition.clear();
    QStringList lines;
    if (!rt::TextReader(choice.path).readAll(lines)) {
        tell(QStringLiteral("文件不能打开"));
        return;
    }
    // Line ends and the blanks around them vanish: a break joins two words.
    QString joined;
    for (const QString& line : lines)
        joined += rt::trimBlanks(line);
    m_condition = joined;
    if (joined.isEmpty()) {
        tell(QStringLiteral("查询条件为空，不能进行该操作。"));
        return;
    }
    const cond::Parsed parsed = cond::parse(joined);
    if (!parsed.ok()) {
        tell(parsed.refusal);
        return;
    }
    // The duplicate filter, if set, stays in force on the rows retrieved.
    apply(parsed.condition);
}

// --- the result grid ----------------------------------------------------------

void WChooseReceiver::cb_19_clicked() {
    if (rows().rowCount() == 0) {
        tell(QStringLiteral("查询结果无记录，不用删除重复单词"));
        return;
    }
    m_order.hideRepeats(rows());
    m_sorted = true;
}

void WChooseReceiver::cb_3_clicked() {
    rt::gridio::saveAsWithDialog(rows(), QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

void WChooseReceiver::cbx_2_clicked(bool checked) {
    dw_1->setColumnFont(QStringLiteral("lx2"),
                        QFont(checked ? kvt::kOwnPhoneticFace : kvt::kPlainFace));
}

void WChooseReceiver::mouseMoveEvent(QMouseEvent* e) {
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

} // namespace kvt3::query
