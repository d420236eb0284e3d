// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTest>

// QTRY_VERIFY and QTRY_COMPARE as the tests use them: events are processed
// for up to five seconds until the condition holds, then it is checked and
// reported as QVERIFY and QCOMPARE do. Qt 6.8's own QTRY_ macros narrow a
// std::chrono::milliseconds count (a long) to int in their expansion, which
// GCC's -Wconversion reports in the test that expands them. QTest::qWaitFor
// waits in a function instead, and the arguments stay checked like the rest
// of the test.
#define TRY_VERIFY(expr)                                                                           \
    do {                                                                                           \
        static_cast<void>(QTest::qWaitFor([&] { return static_cast<bool>(expr); }));               \
        QVERIFY(expr);                                                                             \
    } while (false)

#define TRY_COMPARE(actual, expected)                                                              \
    do {                                                                                           \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }));                \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
