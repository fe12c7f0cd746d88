#pragma once
// The main window: a frame with a status line that every window writes.
#include <rt/windows.h>

class QLabel;

namespace kvt3 {

class WMain : public rt::MainWindow {
    Q_OBJECT
public:
    explicit WMain(QWidget* parent = nullptr);

    void opened(const QVariant& param) override;

    // Every window writes the frame's status line through this.
    void setmicrohelp(const QString& text);

private:
    QLabel* m_status;
};

} // namespace kvt3
