/*
 * Draws and edits the cells of a GridView on the view's behalf. paint swaps Qt's own selection and
 * focus state for GridData's selection flag and the view's CellLook. createEditor builds either a
 * combo box from the column's code table or a GBK-limited line edit, and records it in the view's
 * m_editor and m_editorAt. setEditorData stamps the loaded text on the editor under kTaken.
 * setModelData commits only text that differs from that stamp, and does so through the view's
 * takeTyped.
 */
#include "grid_delegate.h"

#include "grid_view.h"

#include <rt/gbk_limit.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <qdrawutil.h>

namespace rt {

namespace {
// The text the editor was last in step with its cell: leaving an editor
// unchanged runs no item check, as in the old grids.
constexpr const char* kTaken = "kvtTakenText";
} // namespace

GridDelegate::GridDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

// GridData's selection flags and the CellStyle colours; Qt's own selection
// and focus frame are not used.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Both states are cleared first, so Qt's highlight appears only when the grid's own selection
    // flag is set.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    const bool selected = index.data(GridData::SelectedRole).toBool();
    if (selected)
        opt.state |= QStyle::State_Selected;
    const QVariant font = index.data(Qt::FontRole);
    if (font.isValid()) {
        opt.font = m_view->zoomed(font.value<QFont>());
        opt.fontMetrics = QFontMetrics(opt.font);
    }
    // lookFor takes 1-based positions: the model index (0, 0) asks for row 1, column 1.
    const CellLook look = m_view->lookFor(index.row() + 1, index.column() + 1);
    // A selected cell keeps the style's selection colour; the CellLook background applies only to
    // unselected cells.
    if (!selected && look.background.isValid())
        opt.backgroundBrush = look.background;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (look.border)
        qDrawShadeRect(painter, opt.rect.adjusted(0, 0, -1, -1), opt.palette, true, 1);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const GridData* grid = m_view->grid();
    // With no grid, no editor is made, so the cell cannot be edited.
    if (!grid)
        return nullptr;
    const GridColumn& column = grid->columnAt(index.column() + 1);
    QWidget* editor = nullptr;
    if (!column.codeTable.isEmpty()) {
        auto* combo = new QComboBox(parent);
        for (const CodeEntry& entry : column.codeTable)
            combo->addItem(entry.shown);
        // activated fires only on a pick by the user, so loading the combo in setEditorData does
        // not report a change here.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            m_view->editorTextChanged(combo, editorText(combo));
            m_view->listPicked(combo);
        });
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // A limit of 0 or less puts no cap on what can be typed.
        if (column.limit > 0)
            limitGbk(edit, column.limit);
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit](const QString& text) { m_view->editorTextChanged(edit, text); });
        editor = edit;
    }
    const QVariant font = index.data(Qt::FontRole);
    // The editor uses the same zoomed font as the painted cell, falling back to the view's base
    // font.
    editor->setFont(m_view->zoomed(font.isValid() ? font.value<QFont>() : m_view->m_baseFont));
    // The view tracks the open editor and its cell; its closeEditor clears both again.
    m_view->m_editor = editor;
    m_view->m_editorAt = index;
    return editor;
}

QString GridDelegate::editorText(const QWidget* editor) {
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    return {};
}

void GridDelegate::setEditorText(QWidget* editor, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A keystroke just taken into the cell must not reset the caret.
    if (m_view->m_taking == editor)
        return;
    const QString shown = index.data(Qt::DisplayRole).toString();
    setEditorText(editor, shown);
    // This stamp is the text that setModelData compares against.
    editor->setProperty(kTaken, shown);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const {
    const QString text = editorText(editor);
    // Unchanged text runs no item check and writes nothing.
    if (text == editor->property(kTaken).toString())
        return;
    // A rejected text keeps the old stamp, so the next commit checks it again; takeTyped has
    // already queued the report.
    if (m_view->takeTyped(editor, index, text))
        editor->setProperty(kTaken, text);
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor)
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A typed key that opened the editor was reported by the view.
        if (key != m_view->m_viewKey)
            emit m_view->keyPressed(key->key(), key->modifiers());
        // editorKey handles Enter and Tab itself once the edit is taken, and may also refuse them.
        if (m_view->editorKey(editor, key))
            return true;
        break;
    }
    case QEvent::FocusOut: {
        // A window going (closed or destroyed) hides before its focus goes:
        // its handlers may already be half torn down, so nothing is taken.
        if (editor->window()->isHidden())
            return false;
        // The base filter handles the focus loss first; then the view decides whether the focus
        // has left the grid altogether.
        const bool handled = QStyledItemDelegate::eventFilter(watched, event);
        m_view->focusLeft();
        return handled;
    }
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace rt
