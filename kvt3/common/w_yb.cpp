/*
 * A dialog that shows the transcription that kvt::jqyb takes from a meaning text, in one of two
 * phonetic faces chosen by radio buttons. opened fixes the choice before setting the text; when
 * g_zjzt is zero it forces 金山音标 and disables ZAR. activated closes the dialog with a hint on how
 * to mark a transcription whenever the box is empty.
 */
#include "w_yb.h"

#include <kvt3/base/globals.h>
#include <ui/faces.h>

#include <rt/messages.h>
#include <text/phonetic.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {

// The field and the box in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {{.name = "sle_1", .kind = K::Edit, .face = kvt::kOwnPhoneticFace, .points = 12},
            {.name = "cb_3", .kind = K::Close},
            {.name = "gb_1", .kind = K::Group, .caption = "音标选择"}};
}

// The marks' choice, the box's own buttons.
QList<kvt::Control> markTable() {
    using K = kvt::ControlKind;
    // ZAR starts checked; the shared group makes the two buttons exclusive.
    return {
        {.name = "rb_1", .kind = K::Radio, .caption = "ZAR音标", .checked = true, .group = "mark"},
        {.name = "rb_2", .kind = K::Radio, .caption = "金山音标", .group = "mark"}};
}

} // namespace

WYb::WYb(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("显示音标"));
    const kvt::Controls c(this, controlTable());
    sle_1 = c.get<QLineEdit>("sle_1");
    cb_3 = c.get<kvt::UoClose>("cb_3");
    gb_1 = c.get<QGroupBox>("gb_1");
    // The radios are made inside gb_1 so that the group box frames them.
    const kvt::Controls marks(gb_1, markTable());
    rb_1 = marks.get<QRadioButton>("rb_1");
    rb_2 = marks.get<QRadioButton>("rb_2");
    auto* options = new QVBoxLayout(gb_1);
    options->addWidget(rb_1);
    options->addWidget(rb_2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gb_1);
    bottom->addStretch();
    bottom->addWidget(cb_3, 0, Qt::AlignBottom);
    auto* top = new QVBoxLayout(this);
    top->addWidget(sle_1);
    top->addLayout(bottom);
    top->setSizeConstraint(QLayout::SetFixedSize); // not scaled to the screen
    sle_1->setMinimumWidth(320);
    // Tab goes from the field to the close button, then to the group.
    setTabOrder(sle_1, cb_3);
    setTabOrder(cb_3, gb_1);
    sle_1->setFocus();
    // Either radio click reapplies the face from rb_1's state.
    connect(rb_1, &QRadioButton::clicked, this, &WYb::zjqh);
    connect(rb_2, &QRadioButton::clicked, this, &WYb::zjqh);
}

// When g_zjzt is zero, ZAR is unchecked, disabled and cannot be chosen again in this dialog. zjqh
// then applies whichever face the radios now show, before the text is set.
void WYb::opened(const QVariant& param) {
    if (!g().g_zjzt) {
        rb_1->setChecked(false);
        rb_2->setChecked(true);
        rb_1->setEnabled(false);
    }
    zjqh();
    sle_1->setText(kvt::jqyb(param.toString()));
}

// A box with text returns at once. An empty box shows the message and then asks to close.
void WYb::activated() {
    if (!sle_1->text().isEmpty())
        return;
    rt::messageBox(QStringLiteral("提示"),
                   QStringLiteral("音标必须用括号[ ]括起来，或用两条斜线/ /标出来"));
    requestClose();
}

void WYb::zjqh() {
    // ZAR checked gives the program's own phonetic face; otherwise the outside one.
    kvt::setFaceFamily(sle_1,
                       rb_1->isChecked() ? kvt::kOwnPhoneticFace : kvt::kOutsidePhoneticFace);
}

} // namespace kvt3
