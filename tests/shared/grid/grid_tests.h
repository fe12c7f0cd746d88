#pragma once
// Each test class of this folder runs from the one main().

int runGridDataTests(int argc, char** argv);
int runSqlSourceTests(int argc, char** argv);
int runClickRulesTests(int argc, char** argv);
int runGridViewTests(int argc, char** argv);
int runGridIoTests(int argc, char** argv);
int runGridEditTests(int argc, char** argv);
int runDictionaryTests(int argc, char** argv);
