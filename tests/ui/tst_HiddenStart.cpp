// A start with the window hidden where no tray exists (offscreen, like a desktop without a
// tray host): the window goes to the task bar minimised instead of vanishing, and a second
// start brings it up.

#include "UiFixture.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QTest>
#include <QWindow>

class HiddenStartTest : public QObject
{
    Q_OBJECT

public:
    explicit HiddenStartTest(UiFixture& fixture) : ui(fixture) {}

private slots:
    void hiddenStartWithoutTrayMinimizes()
    {
        UiFixture::watchWarnings();
        GlobalConfig::instance()->setValue(QStringLiteral("ExecutionCounter"), 3);
        ui.start({ QStringLiteral("--minimized") });
        QVERIFY(ui.window());
        QVERIFY(!ui.find("trayIcon")->property("available").toBool());
        QTRY_COMPARE(ui.window()->visibility(), QWindow::Minimized);

        ui.app().onMessageFromSecondaryInstance(QStringLiteral("/usr/bin/palvento\n"));
        QTRY_COMPARE(ui.window()->visibility(), QWindow::Windowed);
        QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
    }

private:
    UiFixture& ui;
};

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    UiFixture fixture;
    HiddenStartTest test(fixture);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HiddenStart.moc"
