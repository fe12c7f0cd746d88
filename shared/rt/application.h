#pragma once
// The Qt application of both programs: Chinese standard texts, the font
// faces the windows name, and the event boundary where run-time errors end up.
#include "errorlog.h"

#include <QApplication>
#include <functional>

namespace rt {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    using ErrorHandler = std::function<void(const ErrorInfo&)>;
    void setErrorHandler(ErrorHandler handler) { m_handler = std::move(handler); }
    void handleError(const ErrorInfo& info);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorHandler m_handler;
};

// Loads Qt's zh_CN translations and maps the faces the windows name
// ("宋体", "Arial", the phonetic faces) to installed ones.
void setUpLocale();
void setUpFaces();

} // namespace rt
