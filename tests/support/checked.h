#pragma once

#include <QtTest>

// Runs a test helper that checks with QVERIFY/QCOMPARE, and ends the calling
// test function when the helper failed.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
