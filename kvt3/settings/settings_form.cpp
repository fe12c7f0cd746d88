/*
 * Makes the settings window's decisions without widgets: loading the form and putting its values
 * in force, the save with its pre-checks, restoring the defaults, the media and voice tests, and
 * the speech lists and choices. SettingsForm keeps state across calls: the lyric times of the last
 * load, whether a file filled the form, the data source name at opening, and the column whose help
 * was last shown. The window calls load, then opened with the values shown; without opened
 * m_oldudsn stays empty and a save never sees a DSN change. Every message goes out through the
 * rt::Talk passed in.
 */
#include "settings_form.h"

#include "settings_dao.h"

#include <media/audio.h>
#include <media/media.h>
#include <media/speech_setup.h>
#include <rt/environment.h>
#include <rt/profile.h>
#include <sound/sound.h>
#include <ui/field_rules.h>

#include <QFile>

namespace kvt3::settings {

QString fieldCheck(const QString& column, const QString& text) {
    // Checks against the shared settings field rules, the same set the window's FormFields uses.
    return kvt::fieldRejection(kvt::settingsFieldRules(), column, text);
}

// Only plrj and tsfs carry help; every other column gets an empty text, which enterColumn still
// returns.
QString columnHelp(const QString& column) {
    if (column == QLatin1String("plrj"))
        return QStringLiteral("点右边的浏览按钮，可指定视频播放软件，如不指定（文本框为空）,"
                              "则用操作系统关联的软件播放。");
    if (column == QLatin1String("tsfs"))
        return QStringLiteral("如选择提示框,则多数动态帮助信息在弹出的提示框中显示；"
                              "否则所有动态帮助信息都在状态栏中显示。");
    return {};
}

void applySave(const SavePlan& plan, const FormRow& row, Globals& G) {
    // Slot 0 of the review offsets is left as it was; only slots 1..7 are copied.
    for (int k = 1; k <= 7; ++k)
        G.fxd[k] = plan.fxd[k];
    G.g_plfs = plan.g_plfs;
    G.g_tsfs = plan.g_tsfs;
    G.zdwj = plan.zdwj;
    // The wav and mp3 folders come from the row, not the plan; the video, picture and player
    // values go only to the file.
    G.g_fwav = row.value(QStringLiteral("fwav"));
    G.g_fmp3 = row.value(QStringLiteral("fmp3"));
}

FormRow SettingsForm::load(Globals& G) {
    // m_lrc holds the previous lyric times and also receives this load's, so parts missing from
    // the file keep their earlier values.
    const Loaded l = loadForm(rt::Profile(G.profile), m_lrc);
    G.g_tsfs = l.g_tsfs;
    G.xxcs1 = l.xxcs1;
    G.g_plfs = l.g_plfs;
    G.zdwj = l.zdwj;
    // Marks the form as filled from the file, which lets save skip the field checks.
    m_loaded = true;
    return l.row;
}

void SettingsForm::opened(const FormRow& shown) {
    m_oldudsn = shown.value(QStringLiteral("udsn"));
}

std::optional<ColumnHelp> SettingsForm::enterColumn(const QString& column, int hintMode,
                                                    bool balloonTool) {
    // Re-entering the same column, as every mouse move inside it does, returns nothing, so the
    // hint is not redrawn.
    if (column == m_helpColumn)
        return std::nullopt;
    m_helpColumn = column;
    // Balloons only for a window that opened in balloon mode.
    return ColumnHelp{columnHelp(column), hintMode != 1 || balloonTool};
}

SaveResult SettingsForm::save(const FormRow& row, Globals& G, const rt::Talk& talk) const {
    // Only a form that no file filled is checked. The checks stop at the first refusal, whose
    // message is shown and whose column is returned for focus.
    if (!m_loaded) {
        for (const QString& column : checkedBeforeSave()) {
            const QString refused = fieldCheck(column, row.value(column));
            if (!refused.isEmpty()) {
                talk(QStringLiteral("提示信息"), refused, rt::Icon::Information);
                return {false, column};
            }
        }
    }
    // Slot 0 of the index array is a placeholder, so index1..index4 line up with [1]..[4].
    const SavePlan plan = planSave(row, {0, G.index1, G.index2, G.index3, G.index4}, m_oldudsn);
    // One update of the file: every key or, when it cannot be written, none.
    const bool written = rt::Profile(G.profile).write(plan.writes);
    // The DSN notice is shown even when the write failed.
    if (plan.dsnChanged)
        talk(QStringLiteral("提示"), QStringLiteral("重新进入本软件后新的用户DSN才生效"));
    if (!written) {
        talk(QStringLiteral("提示"), QStringLiteral("保存失败"));
        // A default SaveResult: not saved and no column to focus, so the window stays open.
        return {};
    }
    // In force only once stored: a failed save leaves the program as the file is.
    applySave(plan, row, G);
    return {true, {}};
}

bool restoreFile(const QString& path, const rt::Talk& talk) {
    // CannotOpen returns false, so the window keeps the form as shown; WriteFailed still returns
    // true and the form is loaded again from the unchanged file.
    switch (restoreDefaults(path)) {
    case Restore::CannotOpen:
        talk(QStringLiteral("提示"), QStringLiteral("文件不能打开"));
        return false;
    case Restore::WriteFailed: // the file is as it was before
        talk(QStringLiteral("提示"), QStringLiteral("文件写入错误"));
        return true;
    case Restore::Done:
        break;
    }
    talk(QStringLiteral("提示"), QStringLiteral("ini文件恢复成功,复习周期也恢复到初始状态"));
    return true;
}

void widenTitle(QSqlDatabase db, const rt::Talk& talk) {
    // An empty error means the zero-row query on the title column ran.
    const QString error = dao::titleColumnCheck(db);
    if (error.isEmpty())
        talk(QStringLiteral("提示"), QStringLiteral("已把主表标题长度修改为160"));
    else
        talk(QStringLiteral("修改主表标题长度出错"), QStringLiteral("出错信息:") + error);
}

ButtonUse buttonUse(const QString& button) {
    // Built once. An unknown button name yields a default ButtonUse with role None, which the
    // window ignores.
    static const QHash<QString, ButtonUse> uses{
        {QStringLiteral("b_1"), {FormButton::Player, QStringLiteral("plrj")}},
        {QStringLiteral("b_7"), {FormButton::Dictionary, QStringLiteral("zdwj")}},
        {QStringLiteral("b_2"), {FormButton::Folder, QStringLiteral("fwav")}},
        {QStringLiteral("b_3"), {FormButton::Folder, QStringLiteral("fmp3")}},
        {QStringLiteral("b_4"), {FormButton::Folder, QStringLiteral("fwmv")}},
        {QStringLiteral("b_5"), {FormButton::Folder, QStringLiteral("fjpg")}},
        {QStringLiteral("b_6"), {FormButton::TestWav, QStringLiteral("test_1")}},
        {QStringLiteral("b_8"), {FormButton::TestMp3, QStringLiteral("test_2")}}};
    return uses.value(button);
}

QString cancelledText(FormButton role) {
    return role == FormButton::Folder ? QStringLiteral("文件夹选择被取消")
                                      : QStringLiteral("文件选择被取消");
}

WordTest testWord(bool mp3, const FormRow& row, Globals& G, const rt::Talk& talk) {
    // The file type sets the extension, the test word column and the folder column together.
    const QString ext = mp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    const QString word = row.value(mp3 ? QStringLiteral("test_2") : QStringLiteral("test_1"));
    const QString folder = row.value(mp3 ? QStringLiteral("fmp3") : QStringLiteral("fwav"));
    const QString path = kvt::filen(ext, word, ext.mid(1), folder, rt::programFolder());
    // An empty path from filen is treated the same as a file that does not exist.
    if (path.isEmpty() || !QFile::exists(path)) {
        talk(QStringLiteral("提示"), QStringLiteral("没找到文件:") + path);
        return WordTest::Missing;
    }
    // An mp3 is only looked for here; the window plays it.
    if (mp3)
        return WordTest::Mp3Found;
    // The device count is written to the globals before the check, so the whole program sees the
    // new count even when it is zero.
    G.lui_numdevs = kvt::sound().outputDeviceCount();
    if (G.lui_numdevs <= 0) {
        talk(QStringLiteral("设备错误"), QStringLiteral("无法正常播放WAV文件！"),
             rt::Icon::StopSign);
        return WordTest::NoDevice;
    }
    kvt::sound().playWav(path);
    return WordTest::Played;
}

SpeechLists speechLists(kvt::Speech* tts, const Globals& G) {
    const kvt::SpeechStatus status = kvt::speechStatus(G.index1);
    SpeechLists s{status.hint, {}, {}};
    // Without lists to show or without a speech object, only the hint is returned and the four
    // boxes stay empty.
    if (!status.lists || !tts)
        return s;
    const QStringList voices = tts->voiceNames();
    const QStringList outputs = tts->outputNames();
    // The order matches the window's boxes: the English, Chinese and XML lists share the voice
    // names, and the output list uses its own.
    const std::array<std::pair<const QStringList*, int>, 4> lists{
        {{&voices, G.index1}, {&voices, G.index3}, {&voices, G.index4}, {&outputs, G.index2}}};
    for (const auto& [names, position] : lists) {
        if (names->isEmpty())
            break; // this list and the ones after it stay empty
        s.names << *names;
        // Positions count from 1: index3 = 2 selects row 1, while 0 or a value past the end of the
        // list selects none (-1).
        s.selected << (position >= 1 && position <= names->size() ? position - 1 : -1);
    }
    return s;
}

kvt::SpeechResult chooseInList(kvt::Speech* tts, SpeechList list, int position, Globals& G) {
    // Each list writes its own slot of the globals; only the English choice passes -4.
    switch (list) {
    case SpeechList::English:
        return kvt::chooseVoice(tts, position, G.index1, -4);
    case SpeechList::Chinese:
        return kvt::chooseVoice(tts, position, G.index3);
    case SpeechList::Xml:
        return kvt::chooseVoice(tts, position, G.index4);
    case SpeechList::Output:
        break;
    }
    // The Output case leaves the switch to choose the output device.
    return kvt::chooseOutput(tts, position, G.index2);
}

std::optional<kvt::SpeechResult> testVoices(kvt::Speech* tts, const Globals& G,
                                            const QString& english, const QString& chinese,
                                            const std::function<void(bool)>& mark) {
    // With no speech object, or with an index1 that is a set-up code, there is nothing to test.
    if (!tts || kvt::isSetUpCode(G.index1))
        return std::nullopt;
    kvt::SpeechResult failure;
    // Keeps the latest result, so after a failure it holds the failed call, and after success the
    // last call's ok result.
    const auto ok = [&failure](const kvt::SpeechResult& r) {
        failure = r;
        return r.ok();
    };
    // Each step runs only if the one before succeeded: select the voice, speak asynchronously,
    // then wait without a limit when asked.
    const auto say = [&](int voice, const QString& text, bool wait) {
        return ok(tts->selectVoice(voice)) && ok(tts->speak(text, kvt::SpeakAsync)) &&
               (!wait || ok(tts->waitUntilDone(-1)));
    };
    // A 3000 ms silence tag, spoken by the XML voice, forms the pause.
    const QString pause =
        QStringLiteral("<SILENCE MSEC=\"") + QString::number(3000) + QStringLiteral("\"/>");
    const QString word = english.trimmed();
    if (!say(G.index1, word, true) ||
        !say(G.index1, QStringLiteral("<SPELL>") + word + QStringLiteral("</SPELL>"), true))
        return failure;
    // The mark is shown only while the pause runs, and is hidden again before the Chinese text.
    mark(true);
    if (!say(G.index4, pause, true))
        return failure;
    mark(false);
    // The Chinese text is not waited for. The English voice is selected again right after, and
    // when all went well that call's result is what is returned.
    if (say(G.index3, chinese.trimmed(), false))
        ok(tts->selectVoice(G.index1));
    return failure;
}

} // namespace kvt3::settings
