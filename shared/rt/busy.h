#pragma once
// A window whose long loop runs is busy: a close that its own checks allow
// is put off until the loop ends, so the loop never loses its window.
#include "guarded_loop.h"

#include <QPointer>
#include <QWidget>

namespace rt {

class BusyMark {
public:
    explicit BusyMark(QWidget* window);
    ~BusyMark();
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    QPointer<QWidget> m_window;
};

bool isBusy(const QWidget* window);
// Records a close asked for while busy; it runs when the last mark ends.
void deferClose(QWidget* window);
// A close asked for while busy and not yet run.
bool closePending(const QWidget* window);

} // namespace rt
