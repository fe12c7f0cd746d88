/*
 * The phonetic and meaning input dialog. Eighteen symbol buttons insert their text into the
 * transcription field at the cursor, replacing any selection. A second field holds the meaning,
 * and two radio buttons switch the phonetic face of the buttons and the transcription field.
 * opened splits the incoming text with splitPhonetic. 保存 joins both fields with joinPhonetic and
 * closes with the result only if it fits in kLx2Bytes GBK bytes.
 */
#include "w_yblr.h"

#include "phonetic_input.h"
#include <kvt3/base/globals.h>
#include <ui/faces.h>

#include <rt/gbk.h>
#include <rt/messages.h>
#include <ui/controls.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
// The symbol buttons by their place in the grid: number, caption, what it
// inserts, bold caption.
struct Symbol {
    // The n of the button name cb_n, and its index plus one in m_symbols.
    int number;
    const char* caption;
    const char* inserts;
    bool bold;
};
// Listed in grid order, six to a row. Entry i goes to row i/6 and column i%6, so entry 7, {1,
// "A"}, sits at row 1, column 1. The numbers 1 to 18 each appear once.
constexpr Symbol kSymbols[18] = {
    {7, "J", "J", true},   {2, "B", "B", true},  {4, "L", "L", false},  {17, "\\", "\\", true},
    {10, "P", "P", false}, {8, "I", "M", false}, {18, "C", "C", false}, {1, "A", "A", true},
    {9, "N", "N", true},   {13, "V", "V", true}, {14, "W", "W", true},  {6, "F", "F", true},
    {12, "R", "R", true},  {5, "E", "E", true},  {11, "Q", "Q", true},  {15, "Z", "Z", true},
    {3, "T", "T", true},   {16, "5", "5", true},
};

// The controls in the order they are made: the symbol buttons in grid order,
// the two fields, the face choice and 保存.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    QList<kvt::Control> table;
    for (const Symbol& s : kSymbols)
        table.append({.name = QStringLiteral("cb_%1").arg(s.number),
                      .kind = K::Button,
                      .caption = QString::fromLatin1(s.caption),
                      .face = kvt::kOwnPhoneticFace,
                      .points = 12,
                      .bold = s.bold});
    // Each field is limited to kLx2Bytes on its own. The joined text is checked again in
    // cb_19_clicked, because two fields within the limit can together exceed it.
    table.append({
        {.name = "st_1", .kind = K::Label, .caption = "音标:", .face = "Arial", .points = 14},
        {.name = "sle_1",
         .kind = K::Edit,
         .face = kvt::kOwnPhoneticFace,
         .points = 12,
         .limit = kLx2Bytes},
        {.name = "st_2", .kind = K::Label, .caption = "释义:", .face = "Arial", .points = 14},
        {.name = "sle_2", .kind = K::Edit, .face = "Arial", .points = 12, .limit = kLx2Bytes},
        {.name = "gb_1", .kind = K::Group, .caption = "音标选择", .face = "Arial", .points = 12},
        {.name = "rb_1", .kind = K::Radio, .caption = "ZAR音标", .checked = true, .group = "face"},
        {.name = "rb_2", .kind = K::Radio, .caption = "金山音标", .group = "face"},
        {.name = "cb_19", .kind = K::Button, .caption = "保存", .face = "宋体", .points = 12},
    });
    return table;
}
} // namespace

WYblr::WYblr(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("音标输入"));

    const kvt::Controls c(this, controlTable());
    auto* symbols = new QGridLayout;
    // Sized up front so each button can be stored at number − 1 whatever its grid place.
    m_symbols.resize(18);
    for (int i = 0; i < 18; ++i) {
        const Symbol& s = kSymbols[i];
        auto* b = c.get<QPushButton>(QStringLiteral("cb_%1").arg(s.number));
        b->setAutoDefault(false);
        // A click must not take the focus, or the field loses its selection.
        b->setFocusPolicy(Qt::TabFocus);
        // The click handler reads the inserted text back from this property.
        b->setProperty("inserts", QString::fromLatin1(s.inserts));
        symbols->addWidget(b, i / 6, i % 6);
        m_symbols[s.number - 1] = b;
        connect(b, &QPushButton::clicked, this,
                [this, b] { sle_1->insert(b->property("inserts").toString()); });
    }
    st_1 = c.get<QLabel>("st_1");
    sle_1 = c.get<QLineEdit>("sle_1");
    st_2 = c.get<QLabel>("st_2");
    sle_2 = c.get<QLineEdit>("sle_2");
    gb_1 = c.get<QGroupBox>("gb_1");
    rb_1 = c.get<QRadioButton>("rb_1");
    rb_2 = c.get<QRadioButton>("rb_2");
    cb_19 = c.get<QPushButton>("cb_19");
    for (QLabel* l : {st_1, st_2})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0, 0, 128); }"));
    cb_19->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(st_1, 0, 0);
    fields->addWidget(sle_1, 0, 1);
    fields->addWidget(st_2, 1, 0);
    fields->addWidget(sle_2, 1, 1);
    auto* radios = new QHBoxLayout(gb_1);
    radios->addWidget(rb_1);
    radios->addWidget(rb_2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gb_1);
    bottom->addStretch();
    bottom->addWidget(cb_19);
    auto* top = new QVBoxLayout(this);
    top->addLayout(symbols);
    top->addLayout(fields);
    top->addLayout(bottom);
    top->setSizeConstraint(QLayout::SetFixedSize); // keeps its design size
    // Tab runs through the buttons in grid order, then the two fields, then 保存.
    for (int i = 1; i < 18; ++i)
        setTabOrder(symbolButton(kSymbols[i - 1].number), symbolButton(kSymbols[i].number));
    setTabOrder(symbolButton(kSymbols[17].number), sle_1);
    setTabOrder(sle_1, sle_2);
    setTabOrder(sle_2, cb_19);

    // Either radio applies the face that rb_1's state selects.
    auto faceRule = [this] { rb_1->isChecked() ? zar() : js(); };
    connect(rb_1, &QRadioButton::clicked, this, faceRule);
    connect(rb_2, &QRadioButton::clicked, this, faceRule);
    connect(cb_19, &QPushButton::clicked, this, &WYblr::cb_19_clicked);
}

QPushButton* WYblr::symbolButton(int n) const {
    // Numbers outside 1 to 18 give null.
    return n >= 1 && n <= m_symbols.size() ? m_symbols[n - 1] : nullptr;
}

// With g_zjzt nonzero, the face stays as the table made it, which is the program's own, with ZAR
// checked.
void WYblr::opened(const QVariant& param) {
    const PhoneticParts parts = splitPhonetic(param.toString());
    sle_1->setText(parts.transcription);
    sle_2->setText(parts.meaning);
    if (!g().g_zjzt) {
        rb_1->setChecked(false);
        rb_2->setChecked(true);
        rb_1->setEnabled(false);
        js();
    }
}

// Only the symbol buttons and the transcription field follow the choice; the meaning field keeps
// Arial.
void WYblr::setPhoneticFace(const QString& family) {
    // Only the face changes; each button keeps its size and weight.
    for (QPushButton* b : m_symbols)
        kvt::setFaceFamily(b, family);
    kvt::setFaceFamily(sle_1, family);
}

void WYblr::zar() {
    setPhoneticFace(kvt::kOwnPhoneticFace);
}

void WYblr::js() {
    setPhoneticFace(kvt::kOutsidePhoneticFace);
}

void WYblr::cb_19_clicked() {
    const QString result = joinPhonetic(sle_1->text(), sle_2->text());
    // The length is measured in GBK bytes of the joined text. Over the limit, the dialog stays
    // open with both fields as typed.
    if (rt::gbkLength(result) > kLx2Bytes) {
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("音标和释义的字符总数已超过50个，不能保存。"),
                       rt::Icon::Information);
        return;
    }
    closeWith(result);
}

} // namespace kvt3
