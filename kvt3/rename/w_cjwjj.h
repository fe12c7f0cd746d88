#pragma once
// The new-folder dialog: a folder made below the parent it is opened with.
#include <rt/windows.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kvt {
class UoClose;
}

namespace kvt3::rename {

class WCjwjj : public rt::Dialog {
    Q_OBJECT
public:
    explicit WCjwjj(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    QLabel* st_2;
    QLabel* st_1; // the parent folder
    QLabel* st_3;
    QPlainTextEdit* mle_1;
    QPushButton* cb_1; // 创建
    kvt::UoClose* cb_2;

public slots:
    void cb_1_clicked();
};

} // namespace kvt3::rename
