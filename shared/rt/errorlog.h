#pragma once
// Run-time errors that reach the program's handler, and their log file.
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace rt {

struct ErrorInfo {
    int code = 0;
    QString text;
    QString window; // window or menu whose code failed
    QString control;
    QString event;
    int line = 0;
};

// Thrown where code meets an error it cannot handle; the application's
// event boundary hands it to the program's error handler.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(ErrorInfo info) : m_info(std::move(info)) {}
    const ErrorInfo& info() const { return m_info; }
    const char* what() const noexcept override { return "run-time error"; }

private:
    ErrorInfo m_info;
};

// The program's handler for errors that no window handles. Logic that meets
// one (a failed speech call) hands it here without knowing the handler; the
// program installs it at start (rt::Application::setErrorHandler). Without
// one, an error is dropped.
using ErrorHandler = std::function<void(const ErrorInfo&)>;
void setErrorHandler(ErrorHandler handler);
void handleError(const ErrorInfo& info);

enum class LogWrite { Written, OpenFailed, WriteFailed };

// The record as it stands in the file, GBK, closing CR LF included.
QByteArray errorRecord(const ErrorInfo& info, const QDateTime& when);
// Appends one record to folder/system_error.log; the log only grows.
LogWrite appendErrorLog(const QString& folder, const ErrorInfo& info, const QDateTime& when);

} // namespace rt
