#pragma once
// Paints and edits the cells of a GridView. Each column gets its editor from
// its definition: a drop-down of its code table, else a line edit held to
// the column's typing limit in GBK bytes. Typed text reaches the cell only
// through GridView's item check.
#include <QStyledItemDelegate>

namespace rt {

class GridView;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The text an editor holds (a drop-down: the shown text of its entry).
    static QString editorText(const QWidget* editor);
    static void setEditorText(QWidget* editor, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridView* m_view;
};

} // namespace rt
