// The drills' test executable: every test class that a file registered.
#include "scripted.h"

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    return kvt::test::runRegisteredTests(argc, argv);
}
