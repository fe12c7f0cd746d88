#pragma once
// The main window: the frame with the review-reminder list, the menus and the
// status line that every window writes.
#include "first_activation.h"

#include <grid/grid_view.h>
#include <rt/styles.h>
#include <rt/windows.h>

class QLabel;

namespace rt {
class GridData;
}

namespace kvt3 {

class WMain;

// The review-reminder list dw_1; other windows run its user events by name.
class ReviewList : public rt::GridView {
    Q_OBJECT
public:
    explicit ReviewList(WMain* main);
    rt::GridData& data() { return *m_data; }
    // The groups of the list that are due on the program date, in list order.
    QList<int> dueGroups() const;
    // The colour of a row's group-number cell: pink when due on the program date.
    QColor xhColour(int row) const;
    // The list retrieved for the program date (first activation, refresh).
    void retrieve();

public slots:
    void ue_sx();
    void ue_item1();
    void ue_item2();
    void ue_item3();
    void us_plxg();
    void us_sgjq();
    void us_zz();

private:
    void openSelfTest(const QList<int>& rows);
    void doubleClickedRow(int row);
    void sortByHeader(const QString& column);
    void showPopup();

    WMain* m_main;
    rt::GridData* m_data;
};

class WMain : public rt::MainWindow {
    Q_OBJECT
public:
    explicit WMain(QWidget* parent = nullptr);

    void opened(const QVariant& param) override;
    void activated() override;
    bool closeQuery() override;
    void closing() override;

    // Every window writes the frame's status line through this.
    void setmicrohelp(const QString& text);
    // The first activation's speech set-up waits for the window's first paint.
    bool speechSetUpPending() const { return m_first.speechPending(); }

private:
    FirstActivation m_first; // before sxmain, which reads it

public:
    ReviewList* dw_1;
    QLabel* st_4;
    QLabel* st_2;
    QLabel* st_1;

    bool ib_flag = false;               // direction of the next header sort
    const bool& sxmain = m_first.due(); // until the first activation got through speech set-up
    int xxcs = 0;                       // pass total
    int ddts = 0;                       // time-machine offset in days

public slots:
    void doubleclicked();
    void showHelp();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layOut();
    void fillList();

    QWidget* m_client;
    QLabel* m_status;
};

// dw_1 of the open main window, for running its events by name.
ReviewList* mainList();

// The main window's scaling rule: a design value in layout units for the
// 1024 x 768 screen, scaled to the real screen and truncated.
int scaleX(int units, int newWidth, int oldWidth);
int scaleY(int units, int newHeight, int oldHeight);
// The review list's column widths in layout units: xh, bt, cs, sj.
struct ListWidths {
    int xh, bt, cs, sj;
    bool operator==(const ListWidths&) const = default;
};
ListWidths listColumnWidths(int newWidth, int newHeight, int oldWidth);
using rt::unitsToPixelsX;
using rt::unitsToPixelsY;

} // namespace kvt3
