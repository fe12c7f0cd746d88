#pragma once
// The settings window: the form over kvt1.ini, the speech choices and their
// test, and the restore of the default file.
#include "settings_form.h"

#include <rt/windows.h>
#include <ui/tooltips.h>

#include <QHash>
#include <QList>
#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
struct FileChoice;
}

namespace kvt {
class Controls;
class FormFields;
class UoClose;
} // namespace kvt

namespace kvt3::settings {

class WFxzq : public rt::Window {
    Q_OBJECT
public:
    explicit WFxzq(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    bool closeQuery() override;

    QPushButton* cb_5;
    QLabel* st_7;
    QComboBox* ddlb_2;
    QLabel* st_6;
    QLineEdit* sle_2;
    QLabel* st_5;
    QComboBox* ddlb_1;
    QPushButton* cb_4;
    QLineEdit* sle_1;
    QLabel* st_4;
    QLabel* st_3;
    QComboBox* ddlb_audio_out;
    QLabel* st_2;
    QComboBox* ddlb_voice;
    QLabel* st_1;
    kvt::UoClose* cb_3;
    QPushButton* cb_2;
    QFrame* dw_1;
    QPushButton* cb_1;
    QGroupBox* gb_1;
    // The form's buttons beside its fields.
    QHash<QString, QPushButton*> buttons;

    kvt::FormFields* form() const { return m_form; }
    // The form's field of a column.
    QWidget* field(const QString& column) const;

    // Loads the form from the settings file and sets the globals it feeds.
    int f_xs();

    double radio = 1.0; // the scale factor of the opening
    int ii_dwid = 0;    // the form's tool, registered when opened in balloon mode
    kvt::Tooltips& tooltips() { return m_tips; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void restore();
    void widenTitle();
    void fillSpeechLists();
    void chooseInList(SpeechList list, int position, const QString& control);
    void testVoices();
    void buttonClicked(const QString& button);
    rt::FileChoice browse(FormButton role);
    void scale();
    void columnEntered(const QString& column);
    void layOut(const kvt::Controls& form);

    // The form's values as the controls hold them.
    FormRow values() const;

    kvt::FormFields* m_form;
    SettingsForm m_settings;
    kvt::Tooltips m_tips;
};

} // namespace kvt3::settings
