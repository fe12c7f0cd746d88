#pragma once
// The cover shown while the word window sets up, and the never-shown anchor
// window whose title marks a running companion.
#include <rt/windows.h>

class QLabel;

namespace mikvt {

class WRjfm : public rt::Window {
    Q_OBJECT
public:
    explicit WRjfm(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    QLabel* p_1 = nullptr;
    QLabel* st_1 = nullptr;
};

class WMain : public rt::Window {
    Q_OBJECT
public:
    explicit WMain(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
};

} // namespace mikvt
