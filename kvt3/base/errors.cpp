/*
 * Central error paths: settings writes that log when they fail, the handler the application calls
 * on runtime errors, and the cursor failure that ends the program.
 */
#include "errors.h"

#include "globals.h"
#include "group_words.h"

#include <db/database.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/error_report.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>

#include <QDir>

namespace kvt3 {

bool writeSetting(const QString& section, const QString& key, const QString& value,
                  const QString& window) {
    return rt::writeSettingOrLog(g().profile, rt::programFolder(), section, key, value, window);
}

void systemError(const rt::ErrorInfo& info) {
    Globals& G = g();
    QDir::setCurrent(rt::programFolder());
    rt::reportToErrorLog(QDir::currentPath(), info);
    if (info.control == QLatin1String("cb_ly"))
        rt::restart(rt::RestartReason::Fault);
    // Code 35 from cb_14 in w_dccs only shows a message. Any other code 35 stores -4 in index1
    // both in memory and in the TTS settings, so the value carries over to later starts.
    if (info.code == 35 && info.window == QLatin1String("w_dccs") &&
        info.control == QLatin1String("cb_14")) {
        rt::messageBox(QStringLiteral("系统消息"), QStringLiteral("朗读的句子无效"),
                       rt::Icon::StopSign);
        return;
    }
    if (info.code == 35) {
        rt::tellSpeechCallFailed(G.index1);
        G.index1 = -4;
        writeSetting(QStringLiteral("TTS"), QStringLiteral("index1"), QStringLiteral("-4"),
                     info.window);
        return;
    }
    // Code 39 sets -4 in memory only and leaves the settings unchanged.
    if (info.code == 39) {
        rt::tellSpeechPropertyFailed(info.text);
        G.index1 = -4;
        return;
    }
    // Any other error tells the user and then restarts the program as a fault.
    rt::tellOtherError();
    rt::restart(rt::RestartReason::Fault);
}

void cursorFailed(const QString& code) {
    rt::messageBox(QStringLiteral("数据库错!cur_product"), code);
    kvt::disconnectDatabase();
    rt::halt(rt::HaltMode::Immediate);
}

void addGroupWords(DccsSt& list, int xh) {
    // A returned code means the group could not be read, and cursorFailed ends the program.
    if (const std::optional<QString> code = appendGroupWords(kvt::sqlca(), list, xh))
        cursorFailed(*code);
}

} // namespace kvt3
