#include "w_dresd.h"

#include "dresd.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/keys.h>
#include <rt/longloop.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <sheet/sheet_reader.h>
#include <ui/buttons.h>
#include <ui/faces.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kvt3::import {

namespace {

const QString kGridTag =
    QStringLiteral("按住Ctrl或Shift键不放，在数据窗口中用鼠标单击能选择一行或多行记录。");
const QString kNotImported = QStringLiteral("还没有导入");

void tell(const QString& text) {
    rt::messageBox(QStringLiteral("提示"), text);
}

void setPoints(QWidget* w, int points, bool bold = false) {
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

void setItalic(QPushButton* b, bool on) {
    QFont f = b->font();
    f.setItalic(on);
    b->setFont(f);
}

} // namespace

WDresd::WDresd(QWidget* parent) : rt::Window(parent), m_tips(std::make_unique<kvt::Tooltips>()) {
    setObjectName(QStringLiteral("w_dresd"));
    setWindowTitle(QStringLiteral("从EXCEL文件导入及字典查询"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMouseTracking(true);
    QFont arial(kvt::kPlainFace);
    arial.setPointSize(12);
    setFont(arial);

    const auto hintButton = [this](const char* name, const char* caption, const char* tag,
                                   int points) {
        auto* b = new kvt::UoButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setTag(QString::fromUtf8(tag));
        b->setAutoDefault(false);
        setPoints(b, points);
        return b;
    };
    const auto button = [this](const char* name, const char* caption, int points) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        setPoints(b, points);
        return b;
    };
    const auto box = [this](const char* name, const char* caption, bool ticked, int points,
                            bool bold) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromUtf8(name));
        c->setChecked(ticked);
        setPoints(c, points, bold);
        return c;
    };
    const auto number = [this](const char* name, int min, int max, int value, int points) {
        auto* e = new QSpinBox(this);
        e->setObjectName(QString::fromUtf8(name));
        e->setRange(min, max);
        e->setValue(value);
        setPoints(e, points);
        return e;
    };
    const auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromUtf8(name));
        setPoints(l, 11);
        return l;
    };
    const auto group = [this](const char* name, const char* caption, int points,
                              const char* colour) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setObjectName(QString::fromUtf8(name));
        setPoints(g, points);
        if (colour)
            g->setStyleSheet(
                QStringLiteral("QGroupBox::title { color: %1 }").arg(QString::fromLatin1(colour)));
        return g;
    };

    cb_14 = hintButton("cb_14", "分组", "分组后每组单词的个数为上面的数字（除最后一组)", 10);
    cb_15 = hintButton("cb_15", "取消分组", "取消分组信息", 12);
    cb_1 = hintButton("cb_1", "导出csv", "导出的csv文件能作为Minorel的词库", 10);
    cb_2 = hintButton("cb_2", "文件导入",
                      "EXCEL文件（包括csv格式)中相邻非空白行之间允许0至3行空白行", 12);
    cb_16 = hintButton("cb_16", "确认入库", "对库中已存在的单词，不会重复插入，只会更新。", 12);
    em_8 = number("em_8", 5, 99, 10, 10);
    cb_25 = hintButton("cb_25", "复制", "能把数据窗口内容复制到系统剪贴板上。", 10);
    cbx_6 = box("cbx_6", "查询至备注1", false, 9, true);
    cb_12 = button("cb_12", "插入空行", 10);
    cbx_5 = box("cbx_5", "截取50个字符", true, 10, false);
    cbx_4 = box("cbx_4", "只查释义为空", false, 9, true);
    em_7 = number("em_7", 1, 99, 1, 11);
    em_6 = number("em_6", 0, 99, 6, 11);
    em_5 = number("em_5", 0, 99, 5, 11);
    em_4 = number("em_4", 0, 99, 4, 11);
    em_3 = number("em_3", 0, 99, 3, 11);
    em_2 = number("em_2", 0, 99, 2, 11);
    em_1 = number("em_1", 0, 99, 1, 11);
    em_6->setEnabled(false);
    em_5->setEnabled(false);
    st_6 = label("st_6", "备注3");
    st_5 = label("st_5", "备注2");
    st_4 = label("st_4", "备注１");
    st_3 = label("st_3", "释义");
    st_2 = label("st_2", "音标");
    st_1 = label("st_1", "单词");
    cbx_3 = box("cbx_3", "音标、释义分列", false, 9, true);
    cb_9 = button("cb_9", "复制释义", 11);
    cbx_1 = box("cbx_1", "显示音标 ", false, 11, false);
    cbx_1->setStyleSheet(QStringLiteral("color: navy"));
    cb_19 = hintButton("cb_19", "重复过滤", "过滤单词重复的记录", 10);
    cbx_2 = box("cbx_2", "截取50个字符", false, 9, true);
    ddlb_1 = new QComboBox(this);
    ddlb_1->setObjectName(QStringLiteral("ddlb_1"));
    setPoints(ddlb_1, 10);
    ddlb_1->addItems({QStringLiteral("1.删除\\n字符"), QStringLiteral("2.替换成换行符"),
                      QStringLiteral("3.不处理\\n字符"), QStringLiteral("4.截取至第一个\\n")});
    cb_11 = button("cb_11", "查询", 12);
    cbx_bcyb = box("cbx_bcyb", "只补充音标", false, 10, false);
    cb_10 = button("cb_10", "粘贴导入", 12);
    cb_7 = button("cb_7", "批量选择", 10);
    cb_5 = button("cb_5", "反向选择", 10);
    cb_4 = button("cb_4", "另存为", 10);
    cbx_bz1 = box("cbx_bz1", "导入备注1", true, 12, false);
    cbx_bz3 = box("cbx_bz3", "导入备注3", false, 12, false);
    cbx_zwjs = box("cbx_zwjs", "替换中文解释", true, 12, false);
    cbx_bz2 = box("cbx_bz2", "导入备注2", false, 12, false);
    cb_3 = button("cb_3", "取消", 12);
    cb_6 = button("cb_6", "删除选中行", 10);
    cb_8 = button("cb_8", "全部删除", 10);

    m_rows = new rt::GridData(dresdColumns(), this);
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setGrid(m_rows);
    dw_1->setGridFont(QFont(kvt::kPlainFace));
    dw_1->setFrameShadow(QFrame::Sunken);
    dw_1->setMouseTracking(true);
    dw_1->setCellStyle([this](int row, const QString& column, bool) {
        if (column != QLatin1String("yb") && column != QLatin1String("zwjs"))
            return rt::CellLook{};
        return rt::CellLook{meaningTooLong(*m_rows, row) ? QColor(255, 0, 0)
                                                         : QColor(250, 250, 250)};
    });

    gb_1 = group("gb_1", "导入内容选择", 11, "blue");
    gb_2 = group("gb_2", "从字典查询", 11, nullptr);
    QFont bold = gb_2->font();
    bold.setBold(true);
    gb_2->setFont(bold);
    gb_2->setStyleSheet(QStringLiteral("QGroupBox::title { color: palette(highlight) }"));
    gb_3 = group("gb_3", "文件列对应下面列", 11, "blue");
    gb_4 = group("gb_4", "文件起始行", 9, "blue");
    gb_5 = group("gb_5", "", 12, nullptr);

    for (QCheckBox* c : {cbx_bz1, cbx_bz2, cbx_bz3})
        c->installEventFilter(this);
    dw_1->viewport()->installEventFilter(this);

    // Every command waits while a file import reads.
    const auto on = [this](QAbstractButton* b, void (WDresd::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] {
            if (!rt::isBusy(this))
                (this->*handler)();
        });
    };
    on(cb_2, &WDresd::cb_2_clicked);
    on(cb_10, &WDresd::cb_10_clicked);
    on(cb_16, &WDresd::cb_16_clicked);
    on(cb_11, &WDresd::cb_11_clicked);
    on(cb_9, &WDresd::cb_9_clicked);
    on(cb_14, &WDresd::cb_14_clicked);
    on(cb_15, &WDresd::cb_15_clicked);
    on(cb_1, &WDresd::cb_1_clicked);
    on(cb_7, &WDresd::cb_7_clicked);
    on(cb_5, &WDresd::cb_5_clicked);
    on(cb_6, &WDresd::cb_6_clicked);
    on(cb_8, &WDresd::cb_8_clicked);
    on(cb_25, &WDresd::cb_25_clicked);
    on(cb_12, &WDresd::cb_12_clicked);
    on(cb_19, &WDresd::cb_19_clicked);
    on(cb_4, &WDresd::cb_4_clicked);
    connect(cb_3, &QPushButton::clicked, this, &QWidget::close);
    for (QCheckBox* c : {cbx_bz1, cbx_bz2, cbx_bz3, cbx_zwjs, cbx_bcyb})
        connect(c, &QCheckBox::clicked, this, [this, c] { storeClicked(c); });
    connect(cbx_1, &QCheckBox::clicked, this, [this](bool on) {
        const QFont face(on ? kvt::kOwnPhoneticFace : kvt::kPlainFace);
        m_rows->setColumnFont(m_rows->column(QStringLiteral("yb")), face);
        m_rows->setColumnFont(m_rows->column(QStringLiteral("zwjs")), face);
    });
    // An edit is in the grid before any button reads it.
    connect(dw_1, &rt::GridView::focusLost, this, [this] { dw_1->acceptText(); });
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers modifiers) {
                m_clicks.click(*m_rows, row, modifiers);
            });
    // Someone else's window: until it is there, there is no word list.
    cb_7->setEnabled(rt::windows().has(QStringLiteral("w_plgl1")));
    layOut();
}

WDresd::~WDresd() = default;

void WDresd::layOut() {
    auto* store = new QHBoxLayout(gb_1);
    for (QWidget* w : std::initializer_list<QWidget*>{cbx_zwjs, cbx_bz1, cbx_bz2, cbx_bz3})
        store->addWidget(w);
    auto* modes = new QVBoxLayout;
    modes->addWidget(cbx_bcyb);
    modes->addWidget(cbx_5);
    auto* top = new QHBoxLayout;
    top->addWidget(gb_1, 1);
    top->addLayout(modes);

    auto* columns = new QHBoxLayout(gb_3);
    const QList<QPair<QLabel*, QSpinBox*>> fields{{st_1, em_1}, {st_2, em_2}, {st_3, em_3},
                                                  {st_4, em_4}, {st_5, em_5}, {st_6, em_6}};
    for (const auto& [l, e] : fields) {
        columns->addWidget(l);
        columns->addWidget(e);
    }
    auto* start = new QHBoxLayout(gb_4);
    start->addWidget(em_7);
    auto* mappingRow = new QHBoxLayout;
    mappingRow->addWidget(gb_3, 1);
    mappingRow->addWidget(gb_4);

    auto* lookup = new QVBoxLayout(gb_2);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ddlb_1, cbx_2, cbx_3, cbx_4, cbx_6, cb_11, cb_9})
        lookup->addWidget(w);
    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_10, cb_2, cb_16, cb_3, cbx_1})
        side->addWidget(w);
    side->addWidget(gb_2);
    side->addStretch();

    auto* groups = new QGridLayout(gb_5);
    groups->addWidget(em_8, 0, 0);
    groups->addWidget(cb_14, 1, 0);
    groups->addWidget(cb_15, 1, 1);
    groups->addWidget(cb_1, 1, 2);
    auto* tools = new QGridLayout;
    tools->addWidget(cb_19, 0, 0);
    tools->addWidget(cb_12, 0, 1);
    tools->addWidget(cb_8, 0, 2);
    tools->addWidget(cb_7, 0, 3);
    tools->addWidget(cb_5, 1, 0);
    tools->addWidget(cb_6, 1, 1);
    tools->addWidget(cb_4, 1, 2);
    tools->addWidget(cb_25, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(tools);
    bottom->addWidget(gb_5);
    bottom->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addLayout(mappingRow, 1, 0);
    grid->addWidget(dw_1, 2, 0);
    grid->addLayout(side, 1, 1, 3, 1);
    grid->addLayout(bottom, 3, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    resize(1084, 610);
}

void WDresd::opened(const QVariant&) {
    const Globals& G = g();
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    ddlb_1->setCurrentIndex(0);
    if (!rt::DictionaryTable::exists(G.zdwj))
        cb_11->setEnabled(false);
    rt::centre(this);
}

SheetMapping WDresd::mapping() const {
    SheetMapping m;
    const QSpinBox* fields[6] = {em_1, em_2, em_3, em_4, em_5, em_6};
    for (int i = 0; i < 6; ++i)
        m.columns[i] = fields[i]->value();
    m.remarks[0] = cbx_bz1->isChecked();
    m.remarks[1] = cbx_bz2->isChecked();
    m.remarks[2] = cbx_bz3->isChecked();
    m.startRow = em_7->value();
    m.cutMeaning = cbx_5->isChecked();
    return m;
}

// --- file and clipboard import -------------------------------------------------

void WDresd::cb_2_clicked() {
    const SheetMapping m = mapping();
    if (mappingClashes(m)) {
        tell(QStringLiteral("文件列对应下面列中有非空(0)的重复的值,请调整"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.defaultExtension = QStringLiteral("xls");
    request.filters = {{QStringLiteral("Excel文件 (*.xls;*.xlsx)"), QStringLiteral("*.xls;*.xlsx")},
                       {QStringLiteral("csv文件 (*.csv)"), QStringLiteral("*.csv")}};
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    if (!choice.chosen()) {
        rt::messageBox(QStringLiteral("信息提示"), QStringLiteral("没有指定导入文件!"));
        return;
    }
    if (choice.path.isEmpty())
        return;
    // The whole sheet is read here: a file that fails leaves the grid as it was.
    kvt::SheetReader reader;
    if (!reader.open(choice.path) || !reader.sheet(kvt::SheetReader::Sheet::Active)) {
        rt::messageBox(QStringLiteral("信息提示"), QStringLiteral("文件不能打开或读取：") +
                                                       choice.path + QStringLiteral("\n") +
                                                       reader.errorString());
        return;
    }
    QList<QVariantList> read;
    bool closing = false;
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        dw_1->setEnabled(false);
        const RowAdded escape = stopOnEscape(
            [&loop](int added) {
                loop.progress(QStringLiteral("按ESC键可中途退出。正在导入..."), added);
                loop.yield();
            },
            [] { return rt::KeyState::isDown(Qt::Key_Escape); });
        read = readSheetRows([&reader](int row, int column) { return reader.cell(row, column); }, m,
                             [&](int added) { return escape(added) && !rt::closePending(this); });
        loop.status(QString());
        dw_1->setEnabled(true);
        closing = rt::closePending(this);
    }
    if (closing)
        return;
    const int added = int(read.size());
    {
        rt::GridBatch quiet(*m_rows);
        m_rows->reset();
        m_rows->appendRows(std::move(read), rt::RowOrigin::Imported);
    }
    rt::messageBox(QStringLiteral("信息提示"),
                   QStringLiteral("共导入非空行行数：") + QString::number(added));
    rt::clipboard().setText(QString());
}

void WDresd::cb_10_clicked() {
    if (rt::clipboard().text().isEmpty()) {
        tell(QStringLiteral("剪贴板中没有内容或不能粘贴"));
        return;
    }
    rt::statusLine().setMicrohelp(
        QStringLiteral("音标和基本释义字符数总和大于等于50,则显示红色。"));
    rt::gridio::pasteFromClipboard(*m_rows);
}

// --- store -----------------------------------------------------------------------

void WDresd::storeClicked(QCheckBox* box) {
    const bool on = box->isChecked();
    if (box == cbx_bcyb) {
        if (on)
            for (QCheckBox* c : {cbx_zwjs, cbx_bz1, cbx_bz2, cbx_bz3})
                c->setChecked(false);
        return;
    }
    if (on)
        cbx_bcyb->setChecked(false);
    if (box == cbx_bz1)
        em_4->setEnabled(on);
    else if (box == cbx_bz2)
        em_5->setEnabled(on);
    else if (box == cbx_bz3)
        em_6->setEnabled(on);
}

void WDresd::cb_16_clicked() {
    dw_1->acceptText();
    const bool supplement = cbx_bcyb->isChecked();
    StoreRun run;
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        dw_1->setEnabled(false);
        dw_1->setRedraw(false);
        cb_16->setEnabled(false);
        // No Esc here: the counter is only painted.
        if (supplement) {
            supplementPhonetics(kvt::sqlca(), *m_rows, [&loop](int) { loop.escapeHeld(false); });
        } else {
            StoreOptions o;
            o.remark1 = cbx_bz1->isChecked();
            o.remark2 = cbx_bz2->isChecked();
            o.remark3 = cbx_bz3->isChecked();
            o.replaceMeaning = cbx_zwjs->isChecked();
            run = storeRows(kvt::sqlca(), *m_rows, o, [&loop](int row) {
                loop.progress(QStringLiteral("正在入库..."), row);
                loop.escapeHeld(false);
            });
        }
    }
    storeEnded(supplement, run.invalid, run.refusals);
}

void WDresd::storeEnded(bool supplement, int invalid, int refusals) {
    const auto resume = [this] {
        dw_1->setEnabled(true);
        dw_1->setRedraw(true);
        cb_16->setEnabled(true);
    };
    if (supplement) {
        rt::trigger(this, "cb_6_clicked");
        tell(QStringLiteral("为基本释义中无音标的单词补充音标已完成。数据窗口中剩余的是单词或"
                            "音标为空，或执行sql语句失败所对应的记录"));
        resume();
        return;
    }
    resume();
    if (invalid == 0 && refusals == 0) {
        m_rows->reset();
        rt::statusLine().setMicrohelp(QString());
        tell(QStringLiteral("导入成功"));
        return;
    }
    rt::trigger(this, "cb_5_clicked");
    rt::trigger(this, "cb_6_clicked");
    tell(cbx_bz3->isChecked()
             ? QStringLiteral("数据窗口中留下的是因库中已有该单词等原因没有导入(插入或更新)的记"
                              "录。若要查看具体原因，入库前不要选中导入备注3复选框。")
             : QStringLiteral("数据窗口中留下的是因应要导入内容为空或过长(截取后未位存在乱码)等"
                              "原因导致导入失败的记录(出错原因见备注3)"));
    rt::statusLine().setMicrohelp(QString());
}

// --- dictionary -------------------------------------------------------------------

void WDresd::cb_11_clicked() {
    dw_1->acceptText();
    if (m_rows->rowCount() < 1) {
        tell(QStringLiteral("数据窗口中没有要查询的单词，不能进行批量查询操作"));
        return;
    }
    if (m_newrec < 0) {
        m_dictionary.emplace();
        const rt::gridio::ImportResult r = m_dictionary->load(g().zdwj);
        m_newrec = r.ok() ? m_dictionary->count() : r.code();
    }
    if (m_newrec < 0) {
        m_dictionary.reset();
        tell(QStringLiteral("导入文件出错，不能进行批量查询,出错号:") + QString::number(m_newrec));
        return;
    }
    LookupOptions o;
    o.treatment = ddlb_1->currentIndex() + 1;
    o.cut50 = cbx_2->isChecked();
    o.split = cbx_3->isChecked();
    o.onlyEmpty = cbx_4->isChecked();
    o.toRemark = cbx_6->isChecked();
    bool found = false;
    cb_11->setEnabled(false);
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        found = lookUpRows(*m_rows, *m_dictionary, o, [&loop](int row) {
            loop.progress(QStringLiteral("正在查询..."), row);
            loop.escapeHeld(false);
        });
        loop.status(QString());
    }
    setFocus();
    if (!found)
        tell(QStringLiteral("在字典中找不到"));
    cb_11->setEnabled(true);
}

void WDresd::cb_9_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    rt::clipboard().setText(meaningsText(*m_rows, cbx_6->isChecked()));
}

// --- grouping and the word-bank CSV --------------------------------------------------

void WDresd::cb_14_clicked() {
    groupRows(*m_rows, em_8->value());
}

void WDresd::cb_15_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    ungroupRows(*m_rows);
    rt::statusLine().setMicrohelp(QStringLiteral("删除分组信息完毕"));
}

void WDresd::cb_1_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    rt::GridData store(wordBankColumns());
    fillWordBank(*m_rows, store);
    rt::FileRequest request;
    request.title = QStringLiteral("保存文件");
    request.initialName = defaultExportName(rt::Clock::today());
    request.defaultExtension = QStringLiteral("csv");
    request.filters = {{QStringLiteral("csv文件(*.csv)"), QStringLiteral("*.csv")}};
    request.initialFolder = QDir(rt::programFolder()).filePath(QStringLiteral("data"));
    request.overwritePrompt = false; // asked below, in the window's own words
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    if (!choice.chosen())
        return;
    if (QFileInfo::exists(choice.path) &&
        rt::messageBox(QStringLiteral("保存"), choice.path + QStringLiteral("已经存在,是否覆盖?"),
                       rt::Icon::Question, rt::Buttons::RetryCancel) != rt::Answer::First)
        return;
    if (rt::gridio::saveAs(store, choice.path, rt::gridio::Format::Csv, false).ok)
        tell(QStringLiteral("导出csv文件成功。"));
    else
        tell(QStringLiteral("导出csv失败!"));
}

// --- selecting and deleting ------------------------------------------------------------

void WDresd::cb_7_clicked() {
    QPointer<WDresd> self(this);
    const std::optional<QVariant> answer =
        rt::windows().exec(QStringLiteral("w_plgl1"), QVariant::fromValue(PpSt{}));
    if (!self || !answer)
        return;
    const QStringList words = answer->value<PpSt>().da;
    if (words.isEmpty())
        return;
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        selectWords(*m_rows, words, [&loop](int row) {
            loop.progress(QStringLiteral("正在选择..."), row);
            loop.escapeHeld(false);
        });
    }
    tell(QStringLiteral("批量选择结束"));
}

void WDresd::cb_5_clicked() {
    if (m_rows->rowCount() == 0) {
        rt::statusLine().setMicrohelp(QStringLiteral("数据窗口中无数据"));
        return;
    }
    setItalic(cb_5, true);
    m_rows->invertSelection();
    setItalic(cb_5, false);
}

void WDresd::cb_6_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    setItalic(cb_6, true);
    m_rows->deleteRows(m_rows->selectedRows());
    rt::statusLine().setMicrohelp(QStringLiteral("删除结束"));
    setItalic(cb_6, false);
}

void WDresd::cb_8_clicked() {
    m_rows->reset();
}

// --- row tools ---------------------------------------------------------------------------

void WDresd::cb_25_clicked() {
    rt::gridio::copyToClipboard(*m_rows);
}

void WDresd::cb_12_clicked() {
    const int current = dw_1->currentRow();
    m_rows->insertRow(current >= 1 ? current : 0);
}

void WDresd::cb_19_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(QStringLiteral("查询结果无记录，不能进行重复过滤"));
        return;
    }
    hideRepeats(*m_rows);
}

void WDresd::cb_4_clicked() {
    dw_1->acceptText();
    rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

// --- hints -------------------------------------------------------------------------------

void WDresd::mouseMoveEvent(QMouseEvent* e) {
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

bool WDresd::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == dw_1->viewport() && type == QEvent::MouseMove) {
        m_tips->showHint(dw_1, kGridTag, g().g_tsfs);
    } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        QString hint;
        if (watched == cbx_bz1)
            hint = QStringLiteral("音标与中文解释合并后导入到分表的中文字段中");
        else if (watched == cbx_bz2)
            hint = QStringLiteral("英文解释也导入到分表的解释字段（备注型）中");
        else if (watched == cbx_bz3)
            hint = QStringLiteral("例句导入到分表的解释字段（备注型）中");
        if (!hint.isEmpty())
            rt::statusLine().setMicrohelp(in ? hint : QString());
    }
    return rt::Window::eventFilter(watched, e);
}

} // namespace kvt3::import
