#pragma once
// Shows the transcription at the start of a meaning text in a phonetic face.
#include <rt/windows.h>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kvt {
class UoClose;
}

namespace kvt3 {

class WYb : public rt::Dialog {
    Q_OBJECT
public:
    explicit WYb(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    // Every activation: an empty box has nothing to show.
    void activated() override;

    QLineEdit* sle_1;
    QGroupBox* gb_1;
    QRadioButton* rb_1; // ZAR音标
    QRadioButton* rb_2; // 金山音标
    kvt::UoClose* cb_3;

public slots:
    void zjqh(); // the face of the box from the options
};

} // namespace kvt3
