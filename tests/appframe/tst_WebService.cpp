// Addresses on the maker's web service: the build setting, the run-time override (accepted only
// in a form that cannot leak requests in clear text off this machine) and the page paths.

#include "app/WebService.h"

#include "BuildInfo.h"
#include "support/TestIsolation.h"

#include <QtTest>

class TestWebService : public QObject
{
    Q_OBJECT

private slots:
    void override_data();
    void override();
    void addresses();
};

void TestWebService::override_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString built = QStringLiteral("https://" PALVENTO_WEB_HOST);

    QTest::newRow("none: the build setting") << "" << built;
    QTest::newRow("https host") << "https://example.org" << "https://example.org";
    QTest::newRow("trailing slash dropped") << "https://example.org/" << "https://example.org";
    QTest::newRow("https with port") << "https://example.org:8443" << "https://example.org:8443";
    QTest::newRow("surrounding spaces") << "  https://example.org  " << "https://example.org";
    QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:9" << "http://127.0.0.1:9";
    QTest::newRow("http on localhost") << "http://localhost:8080" << "http://localhost:8080";
    QTest::newRow("http on ::1") << "http://[::1]:8080" << "http://[::1]:8080";
    QTest::newRow("http off this machine") << "http://example.org" << built;
    QTest::newRow("http on a LAN address") << "http://192.168.1.5" << built;
    QTest::newRow("other scheme") << "ftp://127.0.0.1" << built;
    QTest::newRow("with a path") << "https://example.org/base" << built;
    QTest::newRow("with a query") << "https://example.org?x=1" << built;
    QTest::newRow("with user information") << "https://user:secret@example.org" << built;
    QTest::newRow("no host") << "https://" << built;
    QTest::newRow("not a URL") << "palvento" << built;
}

void TestWebService::override()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WebService::baseUrlFor(text), expected);
}

void TestWebService::addresses()
{
    // The test environment points the service at a closed port on this machine.
    QCOMPARE(WebService::baseUrl(), QStringLiteral("http://127.0.0.1:9"));
    QCOMPARE(WebService::host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(WebService::updateCheckUrl(), QUrl("http://127.0.0.1:9/update-check"));
    QCOMPARE(WebService::downloadsUrl(), QUrl("http://127.0.0.1:9/downloads"));
    QCOMPARE(WebService::apiDocumentationUrl(), QUrl("http://127.0.0.1:9/docs/api"));
    QCOMPARE(WebService::helpUrl(QStringLiteral("de_DE")), QUrl("http://127.0.0.1:9/help?lang=de_DE"));
    // A language text can never add query items of its own.
    QCOMPARE(WebService::helpUrl(QStringLiteral("x&page=9")).query(QUrl::FullyEncoded),
             QStringLiteral("lang=x%26page%3D9"));
}

PALVENTO_TEST_APPLESS_MAIN(TestWebService)
#include "tst_WebService.moc"
