/*
 * Pulls in the shared test helpers and expands the folder test runner.
 */
#include "scripted.h"

KVT_TEST_FOLDER_MAIN()
