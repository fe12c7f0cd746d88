/*
 * Sets up the Qt application both programs run on. The constructor keeps the program running when
 * windows close, installs the Chinese texts and font substitutes, and then calls
 * KeyState::install. notify catches exceptions thrown during event delivery and passes them to the
 * installed error handler.
 */
#include "application.h"

#include "keys.h"

#include "process.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rt {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The login, a cover or a hidden window may be the last one visible.
    setQuitOnLastWindowClosed(false);
    setUpLocale();
    setUpFaces();
    KeyState::install();
}

// A RuntimeError passes its own info on. Any other std::exception becomes code 1, with what() read
// as local 8-bit and the receiver's object name as the window. Halted is rethrown untouched so it
// leaves the event loop. Every caught error returns false.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeError& e) {
        handleError(e.info());
    } catch (const Halted&) {
        throw;
    } catch (const std::exception& e) {
        ErrorInfo info;
        info.code = 1;
        info.text = QString::fromLocal8Bit(e.what());
        info.window = receiver ? receiver->objectName() : QString();
        handleError(info);
    }
    return false;
}

void setUpLocale() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Static because the installed translator must outlive this call. If the file does not load,
    // Qt keeps its built-in texts.
    static QTranslator qtBase;
    if (qtBase.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtBase);
}

void setUpFaces() {
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("WenQuanYi Zen Hei"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // The outside phonetic face is not delivered: our own face stands in.
    QFont::insertSubstitution(QStringLiteral("Kingsoft Phonetic Plain"),
                              QStringLiteral("HMPhone KVT"));
}

} // namespace rt
