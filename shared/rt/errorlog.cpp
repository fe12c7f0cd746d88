/*
 * Formats error records, appends them to system_error.log, and holds the single installed error
 * handler. handleError calls that handler when one is set, so errors from the application's notify
 * and from other code end up in the same place.
 */
#include "errorlog.h"

#include "gbk.h"

#include <QDir>
#include <QFile>

namespace rt {

QByteArray errorRecord(const ErrorInfo& info, const QDateTime& when) {
    const QString crlf = QStringLiteral("\r\n");
    QString r;
    // Each record opens with CR LF, 64 dashes and CR LF, and each labelled line starts with its
    // own CR LF, so appended records stay apart.
    r += crlf + QString(64, u'-') + crlf;
    r += crlf + QStringLiteral(" 出错时间 : ") +
         when.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    r += crlf + QStringLiteral(" 错误代码 : ") + QString::number(info.code);
    r += crlf + QStringLiteral(" 错误信息 : ") + info.text;
    r += crlf + QStringLiteral(" 窗口/菜单: ") + info.window;
    r += crlf + QStringLiteral(" 出错控件 : ") + info.control;
    r += crlf + QStringLiteral(" 出错事件 : ") + info.event;
    r += crlf + QStringLiteral(" 出错行数 : ") + QString::number(info.line);
    r += crlf;
    return toGbk(r);
}

LogWrite appendErrorLog(const QString& folder, const ErrorInfo& info, const QDateTime& when) {
    QFile f(QDir(folder).filePath(QStringLiteral("system_error.log")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return LogWrite::OpenFailed;
    const QByteArray record = errorRecord(info, when);
    // Append mode keeps earlier records. A short write or a failed flush reports WriteFailed.
    if (f.write(record) != record.size() || !f.flush())
        return LogWrite::WriteFailed;
    return LogWrite::Written;
}

namespace {
ErrorHandler& installedHandler() {
    static ErrorHandler handler;
    return handler;
}
} // namespace

void setErrorHandler(ErrorHandler handler) {
    installedHandler() = std::move(handler);
}

void handleError(const ErrorInfo& info) {
    // A copy: the handler may install another while it runs.
    if (const ErrorHandler handler = installedHandler())
        handler(info);
}

} // namespace rt
