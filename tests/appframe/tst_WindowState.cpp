// The main window's state kept from one run to the next, its widening within its screen, and
// the interface language, through a real App on offscreen screens of a chosen layout, with a real
// window and real translations.

#include "AppFixture.h"
#include "support/TestIsolation.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void initialGeometry_data();
    void initialGeometry();
    void saveKeepsNormalRectangleWhileMaximized();
    void saveWithoutWindowDoesNothing();
    void widenedWindowStaysOnItsScreen_data();
    void widenedWindowStaysOnItsScreen();
    void language_data();
    void language();
    void switchingLanguageReplacesTranslator();

private:
    static QQuickWindow* loadWindow(App& app, const QByteArray& qml);
};

QQuickWindow* TestWindowState::loadWindow(App& app, const QByteArray& qml)
{
    app.qmlEngine()->loadData(qml);
    return app.mainWindow();
}

void TestWindowState::initialGeometry_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<int>("executionCounter");
    QTest::addColumn<int>("storedVisibility");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> oneScreen { QRect(0, 0, 1920, 1080) };
    const QList<QRect> twoScreens { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    const QRect centred(540, 280, 840, 520);
    const int windowed = QWindow::Windowed;

    QTest::newRow("first run: centred default") << oneScreen << 0 << windowed << QRect(300, 200, 1000, 700)
                                                << centred;
    QTest::newRow("stored rectangle inside the screen") << oneScreen << 4 << windowed << QRect(300, 200, 1000, 700)
                                                        << QRect(300, 200, 1000, 700);
    QTest::newRow("600x400 raised to 840x520") << oneScreen << 4 << windowed << QRect(100, 100, 600, 400)
                                               << QRect(100, 100, 840, 520);
    QTest::newRow("right edge on the screen border") << oneScreen << 4 << windowed << QRect(1080, 100, 840, 520)
                                                     << centred;
    QTest::newRow("left edge on the screen border") << oneScreen << 4 << windowed << QRect(0, 100, 840, 520)
                                                    << centred;
    QTest::newRow("last run maximized") << oneScreen << 4 << int(QWindow::Maximized) << QRect(300, 200, 1000, 700)
                                        << centred;
    QTest::newRow("on the second screen") << twoScreens << 4 << windowed << QRect(2000, 100, 900, 600)
                                          << QRect(2000, 100, 900, 600);
    QTest::newRow("across two screens") << twoScreens << 4 << windowed << QRect(1500, 100, 840, 520) << centred;
    QTest::newRow("display removed") << oneScreen << 4 << windowed << QRect(2000, 100, 900, 600) << centred;
    QTest::newRow("small primary screen: corner at 0,0") << QList<QRect> { QRect(0, 0, 800, 480) } << 0 << windowed
                                                         << QRect() << QRect(0, 0, 840, 520);
}

void TestWindowState::initialGeometry()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(int, executionCounter);
    QFETCH(int, storedVisibility);
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);

    AppFixture app(screens);
    AppFixture::storeSettings(executionCounter, storedVisibility);
    GlobalConfig* config = GlobalConfig::instance();
    config->setMainWindowX(stored.x());
    config->setMainWindowY(stored.y());
    config->setMainWindowWidth(stored.width());
    config->setMainWindowHeight(stored.height());
    app->startup(AppFixture::commandLine({}), false);

    QCOMPARE(app->initialMainWindowGeometry(), expected);
}

void TestWindowState::saveKeepsNormalRectangleWhileMaximized()
{
    AppFixture app;
    QQuickWindow* window = loadWindow(app.app(), "import QtQuick\nWindow { x: 300; y: 200; width: 900; height: 600 }");
    QVERIFY(window);
    window->show();
    QTRY_COMPARE(window->visibility(), QWindow::Windowed);
    QTRY_COMPARE(window->geometry(), QRect(300, 200, 900, 600));

    GlobalConfig* config = GlobalConfig::instance();
    app->saveMainWindowState();
    QCOMPARE(config->mainWindowVisibility(), int(QWindow::Windowed));
    QCOMPARE(QRect(config->mainWindowX(), config->mainWindowY(), config->mainWindowWidth(), config->mainWindowHeight()),
             QRect(300, 200, 900, 600));

    window->showMaximized();
    QTRY_COMPARE(window->visibility(), QWindow::Maximized);
    QVERIFY(window->geometry() != QRect(300, 200, 900, 600));
    app->saveMainWindowState();
    QCOMPARE(config->mainWindowVisibility(), int(QWindow::Maximized));
    QCOMPARE(QRect(config->mainWindowX(), config->mainWindowY(), config->mainWindowWidth(), config->mainWindowHeight()),
             QRect(300, 200, 900, 600));
    // Written to the store, not only held in memory.
    QCOMPARE(config->value(QStringLiteral("mainWindowVisibility")).toInt(), int(QWindow::Maximized));
    QCOMPARE(config->value(QStringLiteral("mainWindowWidth")).toInt(), 900);

    // A hidden window (closed to the tray) stores its rectangle again.
    window->showNormal();
    window->setGeometry(400, 250, 880, 540);
    window->hide();
    QTRY_COMPARE(window->visibility(), QWindow::Hidden);
    app->saveMainWindowState();
    QCOMPARE(config->mainWindowVisibility(), int(QWindow::Hidden));
    QCOMPARE(QRect(config->mainWindowX(), config->mainWindowY(), config->mainWindowWidth(), config->mainWindowHeight()),
             QRect(400, 250, 880, 540));
}

void TestWindowState::saveWithoutWindowDoesNothing()
{
    AppFixture app;
    GlobalConfig* config = GlobalConfig::instance();
    config->setMainWindowVisibility(QWindow::Windowed);
    config->setMainWindowWidth(1234);

    // The interface failed to load: no root object at all, then a root object that is no window.
    QVERIFY(!app->mainWindow());
    app->saveMainWindowState();
    app->qmlEngine()->loadData("import QtQml\nQtObject {}");
    QCOMPARE(app->qmlEngine()->rootObjects().size(), 1);
    QVERIFY(!app->mainWindow());
    app->saveMainWindowState();

    QCOMPARE(config->mainWindowVisibility(), int(QWindow::Windowed));
    QCOMPARE(config->mainWindowWidth(), 1234);
}

void TestWindowState::widenedWindowStaysOnItsScreen_data()
{
    // The screens, the window's rectangle, the width asked for and the rectangle that results,
    // each with the window's frame.
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> small { QRect(0, 0, 1280, 800) };
    const QList<QRect> twoScreens { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    QTest::newRow("room on the left: the right edge stays") << small << QRect(400, 100, 840, 520) << 1149
                                                            << QRect(91, 100, 1149, 520);
    QTest::newRow("no room on the left: moved right as far as needed") << small << QRect(221, 100, 840, 520) << 1149
                                                                       << QRect(0, 100, 1149, 520);
    QTest::newRow("wider than the screen: as wide as the screen") << small << QRect(221, 100, 840, 520) << 1960
                                                                  << QRect(0, 100, 1280, 520);
    QTest::newRow("already beyond the right side: moved left into the screen")
        << small << QRect(600, 100, 840, 520) << 1000 << QRect(280, 100, 1000, 520);
    QTest::newRow("narrower than the window: unchanged") << small << QRect(221, 100, 840, 520) << 700
                                                         << QRect(221, 100, 840, 520);
    QTest::newRow("wider than the screen already: unchanged") << small << QRect(0, 100, 1400, 520) << 1500
                                                              << QRect(0, 100, 1400, 520);
    QTest::newRow("second screen: stays on it") << twoScreens << QRect(2000, 100, 840, 520) << 1149
                                                << QRect(1920, 100, 1149, 520);
    QTest::newRow("second screen: no wider than it") << twoScreens << QRect(2000, 100, 840, 520) << 3000
                                                     << QRect(1920, 100, 1280, 520);
    QTest::newRow("first screen: room on the left") << twoScreens << QRect(1000, 100, 840, 520) << 1149
                                                    << QRect(691, 100, 1149, 520);
}

void TestWindowState::widenedWindowStaysOnItsScreen()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, start);
    QFETCH(int, width);
    QFETCH(QRect, expected);

    AppFixture app(screens);
    QQuickWindow* window = loadWindow(app.app(), "import QtQuick\nWindow {}");
    QVERIFY(window);
    window->create();
    // The offscreen platform draws a frame of a few pixels around a window, as a window manager does.
    const QMargins frame = window->frameMargins();
    QVERIFY(!frame.isNull());
    window->setGeometry(start - frame);
    window->show();
    QTRY_COMPARE(window->frameGeometry(), start);
    app->widenMainWindow(width - frame.left() - frame.right());
    QTRY_COMPARE(window->frameGeometry(), expected);
}

void TestWindowState::language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expectedText");
    // The test ships a German translation only (Palvento_de.qm), see CMakeLists.txt.
    QTest::newRow("German, Germany") << "de_DE" << "Minimiert starten.";
    QTest::newRow("German, Austria: the language alone") << "de_AT" << "Minimiert starten.";
    QTest::newRow("no file for French") << "fr_FR" << "Launch minimized.";
    QTest::newRow("empty") << "" << "Launch minimized.";
}

void TestWindowState::language()
{
    QFETCH(QString, language);
    QFETCH(QString, expectedText);

    AppFixture app;
    QQuickWindow* window = loadWindow(app.app(),
        "import QtQuick\nWindow { property string label: qsTranslate(\"App\", \"Launch minimized.\") }");
    QVERIFY(window);
    QCOMPARE(window->property("label").toString(), QStringLiteral("Launch minimized."));

    app->onConfiguredLanguageChanged(language);
    QCOMPARE(QCoreApplication::translate("App", "Launch minimized."), expectedText);
    // The bound texts of the interface follow at once.
    QCOMPARE(window->property("label").toString(), expectedText);
    QCOMPARE(app->translator() != nullptr, expectedText != QStringLiteral("Launch minimized."));
}

void TestWindowState::switchingLanguageReplacesTranslator()
{
    AppFixture app;
    GlobalConfig* config = GlobalConfig::instance();
    config->setLanguage(QStringLiteral("en_US"));
    app->onConfiguredLanguageChanged(QStringLiteral("en_US"));

    // Through the setting, as the general settings page does it.
    config->setLanguage(QStringLiteral("de_DE"));
    QPointer<QTranslator> first = app->translator();
    QVERIFY(first);
    config->setLanguage(QStringLiteral("de_CH"));
    // The first translation is removed and destroyed before the second is loaded.
    QVERIFY(!first);
    QVERIFY(app->translator());
    QCOMPARE(QCoreApplication::translate("App", "Launch minimized."), QStringLiteral("Minimiert starten."));

    config->setLanguage(QStringLiteral("fr_FR"));
    QVERIFY(!app->translator());
    QCOMPARE(QCoreApplication::translate("App", "Launch minimized."), QStringLiteral("Launch minimized."));
}

PALVENTO_TEST_APPLESS_MAIN(TestWindowState)
#include "tst_WindowState.moc"
