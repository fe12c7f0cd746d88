/*
 * Routes the companion's errors: systemError logs each one and then acts by its code, speechError
 * sends failed speech results to it, and cursorFailed ends the program.
 */
#include "errors.h"

#include "globals.h"

#include <db/database.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/error_report.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/windows.h>
#include <speech/speech_errors.h>

#include <QDir>

namespace mikvt {

bool writeSetting(const QString& section, const QString& key, const QString& value,
                  const QString& window) {
    return rt::writeSettingOrLog(g().profile, rt::programFolder(), section, key, value, window);
}

void systemError(const rt::ErrorInfo& info) {
    Globals& G = g();
    rt::reportToErrorLog(QDir::currentPath(), info);
    // Code 35 writes -4 to the TTS section, so later starts also find speech off.
    if (info.code == 35) {
        rt::tellSpeechCallFailed(G.index1);
        G.index1 = -4;
        writeSetting(QStringLiteral("TTS"), QStringLiteral("index1"), QStringLiteral("-4"),
                     info.window);
        return;
    }
    // Code 39 writes nothing to the settings, so only this run loses speech; it closes the cover
    // and mutes.
    if (info.code == 39) {
        rt::tellSpeechPropertyFailed(info.text);
        G.index1 = -4;
        rt::windows().close(QStringLiteral("w_rjfm"));
        G.g_jy = true;
        return;
    }
    rt::tellOtherError();
    rt::restart(rt::RestartReason::Fault);
}

void speechError(const kvt::SpeechResult& result, const QString& window, const QString& control,
                 const QString& event) {
    if (const auto info = kvt::speechErrorInfo(result, window, control, event))
        systemError(*info);
}

void cursorFailed(int code) {
    rt::messageBox(QStringLiteral("数据库错!cur_product"), QString::number(code),
                   rt::Icon::Information);
    kvt::disconnectDatabase();
    rt::halt(rt::HaltMode::Immediate);
}

} // namespace mikvt
