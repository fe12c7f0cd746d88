/*
 * Registers the frame's windows and process hooks, starts the program through the login window,
 * and turns runtime and speech faults into boxes, log entries and a restart or an end.
 * registerWindows maps window names to factories and points the hint mode at the g_tsfs global.
 * registerProcessHooks adds the reset and exit hooks once per process. startUp records the screen
 * size, sets the status line, refuses a second instance, runs the login and reports whether the
 * main window came up. speechError maps speech failures to codes 35 and 39, so that systemError
 * handles them like runtime errors.
 */
#include "app.h"

#include "globals.h"
#include "../common/w_yblr.h"
#include "w_chpwd.h"
#include "w_login.h"
#include "w_main.h"
#include "w_plxg.h"
#include "w_sgjq.h"

#include "services.h"

#include <rt/clock.h>
#include <rt/lifecycle.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <rt/windows.h>
#include <speech/speech.h>
#include <ui/tooltips.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace kvt3 {

// The lambdas build nothing here; each one creates a new window only when the registry calls it.
void registerWindows() {
    rt::WindowRegistry& w = rt::windows();
    w.add(QStringLiteral("w_login"), [] { return new WLogin; });
    w.add(QStringLiteral("w_main"), [] { return new WMain; });
    w.add(QStringLiteral("w_sgjq"), [] { return new WSgjq; });
    w.add(QStringLiteral("w_plxg"), [] { return new WPlxg; });
    w.add(QStringLiteral("w_chpwd"), [] { return new WChpwd; });
    w.add(QStringLiteral("w_yblr"), [] { return new WYblr; });
    kvt::setHintModeSource([] { return g().g_tsfs; });
    // Calling this again on a repeated registration is harmless, because registerProcessHooks
    // guards itself.
    registerProcessHooks();
}

void registerProcessHooks() {
    // The static flag keeps a second call from adding the reset and exit hooks twice, which would
    // run each release twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The hint source is cleared before resetGlobals, since the source reads g().g_tsfs.
    rt::addResetHook([] {
        releaseAudio();
        setSpeechFactory({});
        kvt::setHintModeSource({});
        resetGlobals();
    });
    rt::addExitHook([] { releaseAudio(); });
}

// ddts is a day offset. With ddts 3, the text gives today and then the date three days later; with
// 0 it gives only today.
QString defaultStatusText(int ddts) {
    const QDate today = rt::Clock::today();
    QString text = QStringLiteral("今天是") + rt::dateText(today);
    if (ddts != 0)
        text += QStringLiteral(", 调整后的日期是") + rt::dateText(today.addDays(ddts));
    return text;
}

bool startUp() {
    Globals& G = g();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        G.newheight1 = screen->size().height();
        G.newwidth1 = screen->size().width();
    }
    // The old size is fixed at 1024 by 768 whatever the screen is; the real size goes into
    // newwidth1 and newheight1.
    G.oldheight = 768;
    G.oldwidth = 1024;
    rt::statusLine().setDefaultText(defaultStatusText(0));
    G.dqsj = rt::Clock::today();
    // A second instance shows a box and halts at once, before any login window opens.
    if (!rt::acquireSingleInstance(QStringLiteral("kvt3"))) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("系统已经运行"));
        rt::halt(rt::HaltMode::Immediate);
    }
    // The login runs first. startUp reports success only if the main window is open once exec
    // returns.
    rt::windows().exec(QStringLiteral("w_login"));
    return rt::windows().isOpen(QStringLiteral("w_main"));
}

namespace {
// Both paths leave the function: halt with exit code 1 when no restart is allowed, otherwise a
// restart.
[[noreturn]] void restartOrEnd() {
    if (!rt::restartAllowed()) {
        // A fault right after a restart would loop: end instead.
        rt::messageBox(QStringLiteral("其他出错 "),
                       QStringLiteral("程序重新启动后再次出错，已经退出。内容详见安装文件夹下"
                                      "system_error.log"),
                       rt::Icon::StopSign);
        rt::halt(rt::HaltMode::Immediate, 1);
    }
    rt::restart();
}
} // namespace

void systemError(const rt::ErrorInfo& info) {
    Globals& G = g();
    // The log goes into ls_path when it is set, else into the current directory. A failed log
    // write is only reported, and handling goes on.
    if (!G.ls_path.isEmpty())
        QDir::setCurrent(G.ls_path);
    switch (rt::appendErrorLog(QDir::currentPath(), info, rt::Clock::now())) {
    case rt::LogWrite::OpenFailed:
        rt::messageBox(QStringLiteral("出错信息"), QStringLiteral("不能打开系统出错日志文件！"),
                       rt::Icon::Exclamation);
        break;
    case rt::LogWrite::WriteFailed:
        rt::messageBox(QStringLiteral("出错信息"), QStringLiteral("写系统出错日志文件出错！"),
                       rt::Icon::Exclamation);
        break;
    case rt::LogWrite::Written:
        break;
    }
    // A fault from control cb_ly goes straight to restart or end, without the generic box.
    if (info.control == QLatin1String("cb_ly"))
        restartOrEnd();
    // Code 35 from cb_14 in w_dccs gets its own box and leaves index1 untouched.
    if (info.code == 35 && info.window == QLatin1String("w_dccs") &&
        info.control == QLatin1String("cb_14")) {
        rt::messageBox(QStringLiteral("系统消息"), QStringLiteral("朗读的句子无效"),
                       rt::Icon::StopSign);
        return;
    }
    // Any other code 35 sets index1 to -4 both in memory and in the profile's TTS section, so the
    // value survives a restart.
    if (info.code == 35) {
        rt::messageBox(QStringLiteral("系统消息 "),
                       QStringLiteral("您选择了声音") + QString::number(G.index1) +
                           QStringLiteral("。无法播放此声音。请选择其他声音或选择不同的音频输出设备。 "),
                       rt::Icon::StopSign);
        G.index1 = -4;
        rt::Profile(G.profile).write(QStringLiteral("TTS"), QStringLiteral("index1"),
                                     QStringLiteral("-4"));
        return;
    }
    // Code 39 sets index1 to -4 in memory only, unlike code 35, and shows the speech error text.
    if (info.code == 39) {
        rt::messageBox(QStringLiteral("系统消息 "),
                       QStringLiteral("出错后请重新进行TTS配制。错误信息:") + info.text,
                       rt::Icon::StopSign);
        G.index1 = -4;
        return;
    }
    rt::messageBox(QStringLiteral("其他出错 "), QStringLiteral("内容详见安装文件夹下system_error.log"),
                   rt::Icon::StopSign);
    restartOrEnd();
}

void speechError(const kvt::SpeechResult& result, const QString& window, const QString& control,
                 const QString& event) {
    using Kind = kvt::SpeechResult::Kind;
    // Only call and property failures are reported; every other result kind is ignored.
    if (result.kind != Kind::CallFailed && result.kind != Kind::PropertyFailed)
        return;
    rt::ErrorInfo info;
    // CallFailed becomes 35 and PropertyFailed 39, matching the branches in systemError.
    info.code = result.kind == Kind::CallFailed ? 35 : 39;
    info.text = result.text;
    info.window = window;
    info.control = control;
    info.event = event;
    systemError(info);
}

} // namespace kvt3
