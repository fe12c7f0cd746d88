#pragma once
// The phonetic and meaning input dialog: a transcription typed with symbol
// buttons in the phonetic face, and the meaning; returns the joined text.
#include <rt/windows.h>

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt3 {

class WYblr : public rt::Dialog {
    Q_OBJECT
public:
    explicit WYblr(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    QList<QPushButton*> symbolButtons() const { return m_symbols; } // cb_1 .. cb_18
    QPushButton* symbolButton(int n) const;                         // by number: cb_n
    QLabel* st_1;
    QLineEdit* sle_1;
    QLabel* st_2;
    QLineEdit* sle_2;
    QGroupBox* gb_1;
    QRadioButton* rb_1;
    QRadioButton* rb_2;
    QPushButton* cb_19;

public slots:
    void zar();
    void js();
    void cb_19_clicked();

private:
    void setPhoneticFace(const QString& family);

    QList<QPushButton*> m_symbols;
};

} // namespace kvt3
