#include "errors.h"

#include "base_dao.h"
#include "globals.h"
#include "structs.h"

#include <db/database.h>
#include <rt/clock.h>
#include <rt/error_report.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>

#include <QDir>

namespace kvt3 {

bool writeSetting(const QString& section, const QString& key, const QString& value,
                  const QString& window) {
    return rt::writeSettingOrLog(g().profile, g().ls_path, section, key, value, window);
}

void systemError(const rt::ErrorInfo& info) {
    Globals& G = g();
    if (!G.ls_path.isEmpty())
        QDir::setCurrent(G.ls_path);
    rt::reportToErrorLog(QDir::currentPath(), info);
    if (info.control == QLatin1String("cb_ly"))
        rt::restart(rt::RestartReason::Fault);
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
    if (info.code == 39) {
        rt::tellSpeechPropertyFailed(info.text);
        G.index1 = -4;
        return;
    }
    rt::tellOtherError();
    rt::restart(rt::RestartReason::Fault);
}

void cursorFailed(const QString& code) {
    rt::messageBox(QStringLiteral("数据库错!cur_product"), code);
    kvt::disconnectDatabase();
    rt::halt(rt::HaltMode::Immediate);
}

void addGroupWords(DccsSt& list, int xh) {
    QString code;
    const auto words = dao::groupWords(kvt::sqlca(), xh, &code);
    if (!words)
        cursorFailed(code);
    for (const dao::Word& w : *words) {
        list.dz << w.da;
        list.zw << w.lx2;
    }
}

} // namespace kvt3
