#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

// Gives a test process its own HOME and XDG folders, so that no test can read or change a real
// user's settings, data, autostart entries or runtime files, also when the program is started
// by hand or by an IDE rather than through CTest.
//
// Every test program calls TestIsolation::isolate() first thing in main(), before the
// application object (and so the settings object and everything that looks up a standard
// folder) exists. The PALVENTO_TEST_*MAIN macros below do that for the usual Qt Test mains.
class TestIsolation
{
public:
    // Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR at fresh
    // folders under one temporary root (PALVENTO_TEST_ROOT), removed when the process exits.
    // A process that already runs inside such a root (started by the test runner, or a child
    // of a test program) keeps it, with whatever its parent chose inside it. A fresh root also
    // leaves the session bus out and pins the fonts, as the test runner does. Exits the process
    // when no private folder can be made: running on would touch the real ones.
    static void isolate();
};

// QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN with the isolation in front; a test
// class's static initMain() still runs before the application object, inside the isolation.
#define PALVENTO_TEST_MAIN_WITH_APPLICATION(TestObject, Application) \
    int main(int argc, char* argv[]) \
    { \
        TestIsolation::isolate(); \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        Application app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

// A QApplication, as QTEST_MAIN makes for programs linked with the widgets module.
#define PALVENTO_TEST_MAIN(TestObject) PALVENTO_TEST_MAIN_WITH_APPLICATION(TestObject, QApplication)
#define PALVENTO_TEST_GUILESS_MAIN(TestObject) PALVENTO_TEST_MAIN_WITH_APPLICATION(TestObject, QCoreApplication)
#define PALVENTO_TEST_APPLESS_MAIN(TestObject) \
    int main(int argc, char* argv[]) \
    { \
        TestIsolation::isolate(); \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
