#pragma once
// The companion's settings window: the word source, interval, mute, speech,
// review periods, data-source name and media folders, saved to micfg.ini.
#include "settings_save.h"

#include <rt/windows.h>
#include <ui/tooltips.h>

#include <QHash>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kvt {
class Controls;
class FormFields;
} // namespace kvt

namespace mikvt {

class WFxzq : public rt::Window {
    Q_OBJECT
public:
    explicit WFxzq(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void closing() override;

    // The form's field by its name (t1..t7, udsn, test_1, fwav, test_2, fmp3).
    QLineEdit* field(const QString& name) const;
    QString value(const QString& name) const; // its accepted value

    QFrame* dw_1 = nullptr;
    QHash<QString, QPushButton*> buttons; // b_1, b_2, b_3, b_6
    QComboBox* ddlb_voice = nullptr;
    QComboBox* ddlb_audio_out = nullptr;
    QLineEdit* sle_1 = nullptr;
    QPushButton* cb_4 = nullptr;
    QComboBox* ddlb_1 = nullptr;
    QSpinBox* em_1 = nullptr;
    QSpinBox* em_3 = nullptr;
    QSpinBox* em_4 = nullptr;
    QRadioButton* rb_1 = nullptr;
    QRadioButton* rb_2 = nullptr;
    QLineEdit* sle_2 = nullptr;
    QPushButton* cb_5 = nullptr;
    QSpinBox* em_2 = nullptr;
    QCheckBox* cbx_1 = nullptr;
    QPushButton* cb_1 = nullptr;
    QPushButton* cb_2 = nullptr;
    QPushButton* cb_7 = nullptr;
    QPushButton* cb_3 = nullptr;
    QPushButton* cb_6 = nullptr;
    QLabel* st_3 = nullptr;

    kvt::Tooltips invo_tooltip1;

    // True when the file took every key.
    bool save();
    void saveAndRestart();
    void saveAndQuit();
    void markLearned();
    void chooseTextFile();
    void chooseSource(int p);
    void buttonClicked(const QString& name);
    void testVoice();
    int ttsini2();

    // The entries as they stand now.
    SettingsEntries entries() const;

private:
    void layOut(const kvt::Controls& form, const kvt::Controls& c);
    void f_xs();
    kvt::FormFields* m_form = nullptr;
    SettingsForm m_settings; // what opening showed, the source chosen, the save
};

} // namespace mikvt
