/*
 * The message boxes both programs' error handlers share. reportToErrorLog appends the record and
 * shows an exclamation box only when the log cannot be opened or written. The tell functions show
 * stop-sign boxes with fixed Chinese texts, and the speech-call box names the voice number.
 */
#include "error_report.h"

#include "clock.h"
#include "messages.h"

namespace rt {

void reportToErrorLog(const QString& folder, const ErrorInfo& info) {
    // Clock::now stamps the record, so a fixed test clock also fixes the logged time.
    switch (appendErrorLog(folder, info, Clock::now())) {
    case LogWrite::OpenFailed:
        messageBox(QStringLiteral("出错信息"), QStringLiteral("不能打开系统出错日志文件！"),
                   Icon::Exclamation);
        break;
    case LogWrite::WriteFailed:
        messageBox(QStringLiteral("出错信息"), QStringLiteral("写系统出错日志文件出错！"),
                   Icon::Exclamation);
        break;
    case LogWrite::Written:
        break;
    }
}

void tellRestartRefused() {
    messageBox(QStringLiteral("其他出错 "),
               QStringLiteral("程序重新启动后再次出错，已经退出。内容详见安装文件夹下"
                              "system_error.log"),
               Icon::StopSign);
}

void tellSpeechCallFailed(int voice) {
    messageBox(QStringLiteral("系统消息 "),
               QStringLiteral("您选择了声音") + QString::number(voice) +
                   QStringLiteral("。无法播放此声音。请选择其他声音或选择不同的音频输出设备。 "),
               Icon::StopSign);
}

void tellSpeechPropertyFailed(const QString& text) {
    messageBox(QStringLiteral("系统消息 "),
               QStringLiteral("出错后请重新进行TTS配制。错误信息:") + text, Icon::StopSign);
}

void tellOtherError() {
    messageBox(QStringLiteral("其他出错 "), QStringLiteral("内容详见安装文件夹下system_error.log"),
               Icon::StopSign);
}

} // namespace rt
