// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/tapplication.h"

#include <QTest>

// The main function of a window test executable: runs one test class under
// the program's own application object, so that an exception escaping an
// event takes the same way as in the program.
//
//     int main(int argc, char **argv) { return runWindowTest<TestWindow>(argc, argv); }
template<typename TestClass> int runWindowTest(int argc, char **argv)
{
    TApplication application(argc, argv);
    // Tests close windows and go on with the next one.
    TApplication::setQuitOnLastWindowClosed(false);
    TestClass tests;
    return QTest::qExec(&tests, argc, argv);
}
