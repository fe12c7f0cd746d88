/*
 * Runs each grid test suite in one QApplication after isolating the environment, and returns the
 * sum of the suites' results, so zero means every suite returned zero.
 */
#include "grid_tests.h"
#include "test_env.h"

#include <QApplication>

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    QApplication app(argc, argv);
    int failed = 0;
    failed += runGridDataTests(argc, argv);
    failed += runSqlSourceTests(argc, argv);
    failed += runClickRulesTests(argc, argv);
    failed += runGridViewTests(argc, argv);
    failed += runGridIoTests(argc, argv);
    failed += runGridEditTests(argc, argv);
    failed += runDictionaryTests(argc, argv);
    return failed;
}
