#pragma once
// The Qt application of both programs: Chinese standard texts, the font
// faces the windows name, and the event boundary where run-time errors end up.
#include "errorlog.h"

#include <QApplication>

namespace rt {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Installs the program's handler (rt::setErrorHandler), where both the
    // event boundary and logic that meets an error send it.
    void setErrorHandler(ErrorHandler handler) { rt::setErrorHandler(std::move(handler)); }

    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's zh_CN translations and maps the faces the windows name
// ("宋体", "Arial", the phonetic faces) to installed ones.
void setUpLocale();
void setUpFaces();

} // namespace rt
