#pragma once
// The word window: small, borderless, above every other window; it shows the
// word list a row at a time.
#include "appearance.h"
#include "cycle.h"
#include "settings.h"
#include "word_list.h"

#include <db/database.h>
#include <review/schedule.h>
#include <rt/windows.h>
#include <ui/tooltips.h>

#include <QList>
#include <memory>

class QLabel;
class QMenu;

namespace mikvt {

// The whole reading: a missing file is asked for (none picked ends the
// program), the data source is registered on a first run and First turned
// off.
void profr(WindowSettings& w, const QString& databasePath);

class WTransp : public rt::Window {
    Q_OBJECT
public:
    explicit WTransp(QWidget* parent = nullptr);
    ~WTransp() override;

    void opened(const QVariant& param) override;
    void timer() override;

    bool yreg() const { return m_source.registered(); }

    // The display position (reci, xxs, fzxh, gopen, ypause, pfsy, autow)
    // and what is on screen live in the cycle; dwrs is its list's count.
    DisplayCycle& cycle() { return *m_cycle; }
    int dwrs() const { return m_cycle->dwrs(); }
    // Puts the cycle's view on screen.
    void applyView();

    // Design size of the window, layout units.
    static constexpr int DesignWidth = 1637;
    static constexpr int DesignHeight = 284;

    QLabel* st_2 = nullptr; // the word, or the group's label
    QLabel* st_3 = nullptr; // the phonetic transcription
    QLabel* st_4 = nullptr; // the meaning

    std::unique_ptr<rt::GridData> dw_new;
    int ii_width = 0, ii_height = 0;
    int zxhgs = 0;
    QList<int> zxh;                 // the groups of the list, in list order
    QList<kvt::DueGroup> dueGroups; // the due groups loaded, with cs and sj
    QString ls_database;
    QString meword; // the new-word book
    WindowSettings settings;
    QString autoCommit; // [ODBC] AutoCommit as last read; statements always commit
    kvt::Tooltips invo_tooltip{kvt::Tooltips::Cut::None}; // the counts end the tip
    bool yadd = false;
    int lui_numdevs = 0;

    // The pointer moved over the window outside its texts: the tips follow
    // the row on screen, and the display waits a full interval again.
    void mousemove();
    // The popup menu at the pointer, built afresh with the states of now.
    void mpop();
    std::unique_ptr<QMenu> makeMenu();
    void closing() override;
    // "退出": the program ends at once.
    [[noreturn]] static void quit();
    // The double-click: normal and enlarged view.
    void doubleclicked();
    // Another start asked for the window: a hidden one comes back as hide
    // would bring it, a shown one comes to the front.
    void showRequested();

public slots:
    // Run by name: the menu and hot keys run the ue_ events; the settings
    // windows, which know this window by its name alone, ljsjk, sjms1,
    // ue_pause and ue_colo.

    // Connects for one operation: the first failure of a run registers the
    // data source and tries once more.
    kvt::DbResult ljsjk();
    // The due groups of the program date in place of the list: 1, or 0 when
    // none is due (the list and display stay). Needs a connection.
    int sjms1();
    void ue_colo();
    void ue_pause();
    void ue_hide();
    void ue_jy();
    void ue_xyd();
    void ue_syd();
    void ue_xyz();
    void ue_syz();
    void ue_dele();
    void ue_save();
    void ue_addcs();
    void ue_szb();

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadWords();
    bool loadDue();
    void selectSpeech();
    void showFirstRow();
    void pronounce(const QString& word);
    void prepareCycle();

    void mouseOn(MouseTarget target, MouseEvent event);
    void regkey();
    void releaseKeys();

    std::unique_ptr<DisplayCycle> m_cycle;
    ViewPlaces m_places;
    QList<kvt::DueGroup> m_notRaised; // due groups loaded whose count is not raised yet
    bool m_afterDouble = false;       // the release that ends a double-click is no click
    QList<int> m_keys;                // the hot keys' ids, as grabbed
    kvt::DataSourceConnector m_source;
    bool m_sourceSet = false;
    int m_loadedSource = 0; // the source of the list shown
};

} // namespace mikvt
