#pragma once
// The query pane's grid: the word records whose word contains a typed word,
// with the user events its popup menu runs on the current row.
#include <grid/click_rules.h>
#include <grid/grid_view.h>

namespace kvt3 {

QList<rt::GridColumn> neighbourColumns();

class NeighbourGrid : public rt::GridView {
    Q_OBJECT
public:
    explicit NeighbourGrid(QWidget* parent = nullptr);
    rt::GridData& rows() { return *m_rows; }

    // Every record whose word is like %word%; false on a database error.
    bool fill(const QString& word);
    // A header click (or a click on nothing) sorts by the column, the
    // direction flipping at every such click.
    void headerClick(const rt::GridHit& hit);
    QString helpText() const;

    bool gl_flag = false; // a prefix or suffix filter was set once

public slots:
    void ue_item1(); // the record's group
    void ue_item2(); // its phonetic part
    void ue_item3(); // hide the row
    void ue_item4(); // delete the record
    void ue_item5(); // say the word
    void ue_item6(); // self-test of the record's group

private:
    rt::GridData* m_rows;
    rt::HeaderSortToggle m_sort; // ib_flag
};

} // namespace kvt3
