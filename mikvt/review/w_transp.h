#pragma once
// The word window: small, borderless, above every other window; it shows the
// word list a row at a time.
#include "settings.h"
#include "word_list.h"

#include <db/database.h>
#include <rt/windows.h>

#include <QList>
#include <memory>

class QLabel;

namespace mikvt {

class WTransp : public rt::Window {
    Q_OBJECT
public:
    explicit WTransp(QWidget* parent = nullptr);
    ~WTransp() override;

    void opened(const QVariant& param) override;

    // Connects for one operation: the first failure of a run registers the
    // data source and tries once more.
    kvt::DbResult ljsjk();

    // Design size of the window, layout units.
    static constexpr int DesignWidth = 1637;
    static constexpr int DesignHeight = 284;

    QLabel* st_2 = nullptr; // the word, or the group's label
    QLabel* st_3 = nullptr; // the phonetic transcription
    QLabel* st_4 = nullptr; // the meaning

    std::unique_ptr<rt::GridData> dw_new;
    int xxs = 1;
    int dwrs = 0;
    int fzxh = 0;
    int reci = 0;
    int ii_width = 0, ii_height = 0;
    int zxhgs = 0;
    QList<int> zxh;
    QList<kvt::DueGroup> dueGroups; // the loaded due groups with cs and sj
    QString ls_database;
    QString meword; // the new-word book
    WindowSettings settings;
    QString autoCommit; // [ODBC] AutoCommit as last read; statements always commit
    bool gopen = true;
    bool autow = true;
    bool pfsy = true;
    bool ypause = false;
    bool yadd = false;
    int lui_numdevs = 0;

    bool yreg() const { return m_source.registered(); }

public slots:
    void ue_colo();

private:
    void loadWords();
    void selectSpeech();
    void showFirstRow();

    kvt::DataSourceConnector m_source;
    bool m_sourceSet = false;
};

} // namespace mikvt
