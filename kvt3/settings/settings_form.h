#pragma once
// The settings window's form without its widgets: the values it is given as
// the controls hold them, the help texts, the save and what it puts in
// force, the restore, the media and voice tests and the speech lists. The
// window shows the boxes through the talk it passes and the answers returned.
#include "settings.h"

#include <kvt3/base/globals.h>
#include <rt/talk.h>
#include <speech/speech.h>

#include <QSqlDatabase>

#include <functional>
#include <optional>

namespace kvt3::settings {

// The message of the field rule the entry breaks; empty when it passes.
QString fieldCheck(const QString& column, const QString& text);

// The help text of a column; empty for a column without one.
QString columnHelp(const QString& column);

struct ColumnHelp {
    QString text;
    bool shown = true; // false: no balloon in a window opened outside balloon mode
};

// Puts the plan's values in force (the review offsets, codes, dictionary
// and the media folders of row); only after the file took its keys.
void applySave(const SavePlan& plan, const FormRow& row, Globals& G);

struct SaveResult {
    bool saved = false;
    QString refused; // the column refused by a check, to be focused
};

class SettingsForm {
public:
    // The form as the settings file G.profile fills it; puts the values it
    // feeds (hint mode, total, play mode, dictionary) in force.
    FormRow load(Globals& G);
    bool loaded() const { return m_loaded; }
    // The values shown at opening: a save compares the data source with them.
    void opened(const FormRow& shown);

    // The column the pointer entered: nullopt when its text is current.
    // hintMode: the program's; balloonTool: the window opened in balloon mode.
    std::optional<ColumnHelp> enterColumn(const QString& column, int hintMode, bool balloonTool);

    // Checks a form no file filled (its zeros would become the review
    // offsets), writes the keys in one update of the file, then puts them in
    // force. Every box goes through talk; a failed write changes nothing.
    SaveResult save(const FormRow& row, Globals& G, const rt::Talk& talk) const;

private:
    QList<int> m_lrc{0, 0, 0, 0};
    bool m_loaded = false;
    QString m_oldudsn;
    QString m_helpColumn;
};

// Puts the default file back at path and says how it went; true when the
// form is to be loaded again (the file could be opened).
bool restoreFile(const QString& path, const rt::Talk& talk);

// The title column button: SQLite has no width to widen, the column only has
// to exist.
void widenTitle(QSqlDatabase db, const rt::Talk& talk);

// What a button beside the form's fields does.
enum class FormButton { None, Player, Dictionary, Folder, TestWav, TestMp3 };
struct ButtonUse {
    FormButton role = FormButton::None;
    QString column; // the field a choice fills
};
ButtonUse buttonUse(const QString& button);
// What a cancelled dialog of the role says.
QString cancelledText(FormButton role);

// The media test of the form's test word, its file looked for in the folder
// shown in the form, saved or not. A wav plays here, the devices counted
// anew for the whole program; an mp3 found is the window's to play by the
// saved folder.
enum class WordTest { Missing, Mp3Found, Played, NoDevice };
WordTest testWord(bool mp3, const FormRow& row, Globals& G, const rt::Talk& talk);

// The speech lists and the hint line as the speech in force has them; tts:
// the program's speech object, null without one.
enum class SpeechList { English, Chinese, Xml, Output };
struct SpeechLists {
    QString hint;             // empty: the hint line hidden
    QList<QStringList> names; // English, Chinese, XML voices, outputs, as far as any are
    QList<int> selected;      // the row selected in each, -1 none
};
SpeechLists speechLists(kvt::Speech* tts, const Globals& G);

// A choice in a list (position from 1): the voice is checked by speaking
// and kept in its slot; the English list marks speech off (-4) until the new
// voice has spoken. Returns the failed call.
kvt::SpeechResult chooseInList(kvt::Speech* tts, SpeechList list, int position, Globals& G);

// The voice test: the English word and its letters, the pause in the XML
// voice while the mark shows, each waited for, then the Chinese text in its
// voice without a wait and the English voice selected again. Returns the
// first failed call, ok when all ran; nullopt when there is no voice to test.
std::optional<kvt::SpeechResult> testVoices(kvt::Speech* tts, const Globals& G,
                                            const QString& english, const QString& chinese,
                                            const std::function<void(bool shown)>& mark);

} // namespace kvt3::settings
