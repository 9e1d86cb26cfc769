// The choice of XWayland in a Wayland session.

#include "platform/DisplayPlatform.h"
#include "support/TestIsolation.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTest>

// Checks when a Wayland session should run through XWayland, first as a pure decision and then as
// a change to the process. The table feeds three strings straight to the rule, so those rows do
// not touch the environment. A later test sets the real variables and reads back what the chooser
// leaves in QT_QPA_PLATFORM. The last test looks at the installed Qt plugins instead and does not
// depend on the variables set before it.
class DisplayPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void prefersXWayland_data();
    void prefersXWayland();
    void choosesXcbForTheProcess();
    void waylandPlatformIsInstalled();
};

void DisplayPlatformTest::prefersXWayland_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("xwayland");

    QTest::newRow("Wayland with XWayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray() << true;
    // An empty value stands for an unset variable. With no X display there is nothing for xcb to
    // connect to, so Wayland must stay.
    QTest::newRow("Wayland without XWayland") << QByteArray("wayland-0") << QByteArray() << QByteArray() << false;
    QTest::newRow("user chose Wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << false;
    // A platform already named wins, even one that is neither xcb nor wayland.
    QTest::newRow("user chose offscreen") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("offscreen") << false;
    QTest::newRow("X11 session") << QByteArray() << QByteArray(":0") << QByteArray() << false;
    QTest::newRow("no display") << QByteArray() << QByteArray() << QByteArray() << false;
}

void DisplayPlatformTest::prefersXWayland()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(bool, xwayland);
    QCOMPARE(DisplayPlatform::prefersXWayland(wayland, display, platform), xwayland);
}

void DisplayPlatformTest::choosesXcbForTheProcess()
{
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    // A value inherited from the test run, such as offscreen, would count as the user's choice and
    // make the next check fail.
    qunsetenv("QT_QPA_PLATFORM");
    QVERIFY(DisplayPlatform::chooseXWaylandUnderWayland());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

    // The user's own choice stands.
    qputenv("QT_QPA_PLATFORM", "wayland");
    QVERIFY(!DisplayPlatform::chooseXWaylandUnderWayland());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
}

// QT_QPA_PLATFORM=wayland is offered to users as a way to run Palvento: the set-up must install
// the plugin Qt looks for under that key, or Qt aborts at start.
void DisplayPlatformTest::waylandPlatformIsInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    QStringList keys;
    for (const QString& file : platforms.entryList(QDir::Files)) {
        const QJsonObject metaData = QPluginLoader(platforms.filePath(file)).metaData();
        // A file that is no Qt plugin yields an empty object, so the chain ends in an empty array
        // and adds no key.
        for (const QJsonValue key : metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            keys << key.toString();
    }
    QVERIFY2(keys.contains(QLatin1String("wayland")), qPrintable(keys.join(QLatin1Char(' '))));
}

PALVENTO_TEST_APPLESS_MAIN(DisplayPlatformTest)
#include "tst_DisplayPlatform.moc"
