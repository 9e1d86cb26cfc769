// The update check against a real HTTP server on 127.0.0.1, reached through the web service
// address that PALVENTO_WEB_SERVICE_URL sets: the request it sends, and what every kind of
// answer (or none) makes of the update flag, the error text, the branding kept and whether it
// counts as an answer of the service read.

#include "app/UpdateChecker.h"
#include "app/WebService.h"
#include "blinklog/LocalHttpServer.h"
#include "support/TestIsolation.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

// requestCarriesTheSixItems() expects these two as the literal texts "10906" and "5", so a change
// here needs the same change there.
constexpr int kVersion = 10906;
constexpr int kProductId = 5;

// The host stands without its port, though the addresses used have one; refusedConnection(), which
// uses another port, therefore expects the same text.
const QString kErrorText = "Error while checking 127.0.0.1 for updates. Please check your internet connection.";

// The checker's signals in the order of emission, with the arguments of updateCheckFinished.
class SignalLog
{
public:
    explicit SignalLog(UpdateChecker& checker)
    {
        QObject::connect(&checker, &UpdateChecker::updateCheckStarted, &context, [this] { names << "started"; });
        QObject::connect(&checker, &UpdateChecker::brandingUpdated, &context, [this] { names << "branding"; });
        QObject::connect(&checker, &UpdateChecker::answerRead, &context, [this] { names << "read"; });
        QObject::connect(&checker, &UpdateChecker::updateCheckFinished, &context,
                         [this](bool available, const QString& message) {
                             names << QStringLiteral("finished(%1)").arg(available ? "update" : "none");
                             messages << message;
                         });
    }
    QStringList take() { return std::exchange(names, {}); }
    QStringList takeMessages() { return std::exchange(messages, {}); }
    bool finished() const { return names.contains("finished(update)") || names.contains("finished(none)"); }

private:
    // Receiver of the connections, whose lambdas hold this. It dies with the log and takes the
    // connections along, which matters where the checker lives longer: checkerWithBranding()
    // returns its checker after its log is gone.
    QObject context;
    QStringList names;
    QStringList messages;
};

QByteArray json(const char* text)
{
    return QByteArray(text);
}

} // namespace

class UpdateCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void requestCarriesTheSixItems_data();
    void requestCarriesTheSixItems();
    void answers_data();
    void answers();
    void refusedConnection();
    void stalledServerTimesOut();
    void drippingServerMeetsTheDeadline_data();
    void drippingServerMeetsTheDeadline();

private:
    // A checker that already holds a branding for this issuer, as after an earlier check.
    std::unique_ptr<UpdateChecker> checkerWithBranding(int issuer);
    // One check; returns when it has finished.
    void check(UpdateChecker& checker, SignalLog& log, int issuer, int brandVersion);

    // One server for all tests. The status and body a test sets stay in force afterwards, so the
    // tests that need an answer set their own, and a test that stops or slows the answers must
    // undo that.
    LocalHttpServer server;
};

void UpdateCheckerTest::initTestCase()
{
    // The port is known only once the server listens, so this comes before the address is built.
    QVERIFY(server.listen());
    // The base address is read once per run, at its first use: this is it.
    qputenv("PALVENTO_WEB_SERVICE_URL", QStringLiteral("http://127.0.0.1:%1").arg(server.port()).toLatin1());
    QCOMPARE(WebService::updateCheckUrl(), server.url("/update-check"));
}

std::unique_ptr<UpdateChecker> UpdateCheckerTest::checkerWithBranding(int issuer)
{
    auto checker = std::make_unique<UpdateChecker>(WebService::updateCheckUrl().toString(), kVersion, kProductId);
    server.setStatus(200, "OK");
    // The iid equals the issuer of the check below, the condition for this branding to be taken.
    // The status and body set here remain, so a caller sets its own answer after this call, not
    // before.
    server.setBody(QJsonDocument(QJsonObject { { "downloadUrl", "https://example.org/old.deb" },
                                               { "branding", QJsonObject { { "iid", issuer }, { "title", "Old" } } } })
                       .toJson());
    SignalLog log(*checker);
    check(*checker, log, issuer, 0);
    // qFatal() instead of QVERIFY, whose bare return does not compile in a function with a return
    // value.
    if (checker->branding().value("title").toString() != "Old")
        qFatal("the first branding was not taken");
    return checker;
}

void UpdateCheckerTest::check(UpdateChecker& checker, SignalLog& log, int issuer, int brandVersion)
{
    // The log must be connected beforehand and hold no finish of an earlier check, or the wait
    // would end at once. QTRY_VERIFY runs the event loop meanwhile, for 5 s by default, and on
    // failure returns from check() only; the comparisons in the caller then report the missing
    // signals.
    checker.checkForUpdates(issuer, brandVersion);
    QTRY_VERIFY(log.finished());
}

void UpdateCheckerTest::requestCarriesTheSixItems_data()
{
    QTest::addColumn<int>("issuer");
    QTest::addColumn<int>("brandVersion");
    QTest::newRow("zeros are sent") << 0 << 0;
    QTest::newRow("issuer and branding version") << 42 << 3;
}

void UpdateCheckerTest::requestCarriesTheSixItems()
{
    QFETCH(int, issuer);
    QFETCH(int, brandVersion);

    server.clear();
    server.setStatus(200, "OK");
    server.setBody(json("{}"));
    UpdateChecker checker(WebService::updateCheckUrl().toString(), kVersion, kProductId);
    SignalLog log(checker);
    check(checker, log, issuer, brandVersion);

    QCOMPARE(server.requests().size(), 1);
    const LocalHttpServer::Request& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("UpdateChecker/1.3"));
    const QUrl target(QString::fromLatin1(request.target));
    QCOMPARE(target.path(), QString("/update-check"));
    // A list, not a map: the order of the six items is compared as well.
    const QList<QPair<QString, QString>> expected {
        { "os", QSysInfo::productType() },       { "abi", QSysInfo::buildAbi() },
        { "version", "10906" },                  { "pid", "5" },
        { "iid", QString::number(issuer) },      { "bv", QString::number(brandVersion) },
    };
    QCOMPARE(QUrlQuery(target).queryItems(QUrl::FullyDecoded), expected);
}

void UpdateCheckerTest::answers_data()
{
    QTest::addColumn<int>("issuer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<bool>("withError");
    // The branding's title afterwards: "Old" kept, "" cleared, or the new one.
    QTest::addColumn<QString>("brandingTitle");
    QTest::addColumn<QString>("downloadName");

    // A JSON object is an answer of the service, whatever it holds; anything else is none.
    const QStringList none { "started", "finished(none)" };
    const QStringList readNone { "started", "read", "finished(none)" };
    const QStringList readUpdate { "started", "read", "finished(update)" };
    // The order is part of the expectation: the branding is announced before the answer counts as
    // read, and both come before the finish.
    const QStringList brandedUpdate { "started", "branding", "read", "finished(update)" };

    QTest::newRow("no update, no branding") << 7 << 200 << json(R"({"downloadUrl": ""})") << readNone << false << "Old"
                                            << "";
    QTest::newRow("update with branding of this issuer")
        << 7 << 200
        << json(R"({"downloadUrl": "https://example.org/p.deb", "downloadName": "p.deb",
                    "branding": {"iid": 7, "title": "Acme"}})")
        << brandedUpdate << false << "Acme" << "p.deb";
    // Issuer 8 does not match 7: the update counts, but the old branding is cleared rather than
    // kept, and no "branding" is emitted.
    QTest::newRow("branding of another issuer")
        << 7 << 200 << json(R"({"downloadUrl": "https://example.org/p.deb", "branding": {"iid": 8, "title": "Acme"}})")
        << readUpdate << false << "" << "";
    // This row and the next expect a branding without a readable iid to behave like iid 0: it
    // matches issuer 0, so "branding" is emitted with an empty title; it does not match issuer 7,
    // so the old one is cleared without that signal.
    QTest::newRow("branding not an object, issuer 0")
        << 0 << 200 << json(R"({"branding": "Acme"})")
        << QStringList { "started", "branding", "read", "finished(none)" } << false << "" << "";
    QTest::newRow("branding not an object, issuer 7")
        << 7 << 200 << json(R"({"branding": ["Acme"]})") << readNone << false << "" << "";
    QTest::newRow("wrong types") << 7 << 200
                                 << json(R"({"downloadUrl": 5, "downloadName": [], "branding": {"iid": "7"}})")
                                 << readNone << false << "" << "";
    QTest::newRow("not JSON") << 7 << 200 << json("<html>Service moved</html>") << none << false << "Old" << "";
    QTest::newRow("JSON but no object") << 7 << 200 << json(R"(["https://example.org/p.deb"])") << none << false
                                        << "Old" << "";
    QTest::newRow("not found") << 7 << 404 << json(R"({"downloadUrl": "https://example.org/p.deb"})") << none << true
                               << "Old" << "";
    QTest::newRow("server error") << 7 << 500 << QByteArray() << none << true << "Old" << "";

    // Well-formed, but far larger than any answer of the service: not read at all.
    QByteArray huge = R"({"downloadUrl": "https://example.org/p.deb", "branding": {"iid": 7, "title": "Huge"}, "pad": ")";
    // Closes the string and the object after 5 * 1024 * 1024 = 5242880 bytes of padding. If the
    // answer were read, it would give an update and the title "Huge"; expecting no update and
    // "Old" shows that its size alone rules it out.
    huge += QByteArray(5 * 1024 * 1024, 'x') + "\"}";
    QTest::newRow("huge answer") << 7 << 200 << huge << none << false << "Old" << "";
}

void UpdateCheckerTest::answers()
{
    QFETCH(int, issuer);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, emitted);
    QFETCH(bool, withError);
    QFETCH(QString, brandingTitle);
    QFETCH(QString, downloadName);

    // Starts with the title "Old", so that a branding kept ("Old") and one cleared ("") can be
    // told apart. The status and body follow because this call sets its own.
    std::unique_ptr<UpdateChecker> checker = checkerWithBranding(issuer);
    server.setStatus(status, status == 200 ? "OK" : "Failed");
    server.setBody(body);
    SignalLog log(*checker);
    check(*checker, log, issuer, 0);

    QCOMPARE(log.take(), emitted);
    QCOMPARE(log.takeMessages(), QStringList { withError ? kErrorText : QString() });
    QCOMPARE(checker->branding().value("title").toString(), brandingTitle);
    QCOMPARE(checker->downloadName(), downloadName);
}

void UpdateCheckerTest::refusedConnection()
{
    // A port that was just free: nothing listens there.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = closed.serverPort();
    closed.close();

    UpdateChecker checker(QStringLiteral("http://127.0.0.1:%1/update-check").arg(port), kVersion, kProductId);
    SignalLog log(checker);
    check(checker, log, 0, 0);
    QCOMPARE(log.take(), (QStringList { "started", "finished(none)" }));
    QCOMPARE(log.takeMessages(), QStringList { kErrorText });
}

void UpdateCheckerTest::stalledServerTimesOut()
{
    // The server takes the request and never answers: the check must still end, with an error.
    std::unique_ptr<UpdateChecker> checker = checkerWithBranding(7);
    // Set after the first check, which needs its answer; 300 ms lies well inside the 5 s that
    // check() waits.
    checker->setTransferTimeout(300);
    server.setAnswering(false);
    SignalLog log(*checker);
    check(*checker, log, 7, 0);
    // Restored before the comparisons, since a failing one leaves the function at once and later
    // tests use the same server.
    server.setAnswering(true);
    QCOMPARE(log.take(), (QStringList { "started", "finished(none)" }));
    QCOMPARE(log.takeMessages(), QStringList { kErrorText });
    QCOMPARE(checker->branding().value("title").toString(), QString("Old"));
}

// The server answers one byte every 2 s, so the transfer time-out, which measures silence, never
// ends the check; the deadline does, with the connection error, also when the status 200 came
// before the drip.
void UpdateCheckerTest::drippingServerMeetsTheDeadline_data()
{
    QTest::addColumn<bool>("headAtOnce");
    QTest::newRow("status line drips") << false;
    QTest::newRow("body drips") << true;
}

void UpdateCheckerTest::drippingServerMeetsTheDeadline()
{
    QFETCH(bool, headAtOnce);

    constexpr int deadlineMs = 2000;
    std::unique_ptr<UpdateChecker> checker = checkerWithBranding(7);
    checker->setRequestDeadline(deadlineMs);
    // This body has 44 bytes: at one byte every 2 s it alone takes well over a minute, far more
    // than the 10 s waited below, so only the deadline can end the check in time.
    server.setBody(json(R"({"downloadUrl": "https://example.org/p.deb"})"));
    server.setDripping(2000, headAtOnce);
    // Runs on every way out, a failed comparison included; the server would otherwise keep
    // dripping in later tests.
    const auto answerAtOnce = qScopeGuard([this] { server.setDripping(0, false); });
    SignalLog log(*checker);
    QElapsedTimer sent;
    sent.start();
    // Called directly, not through check(), because that waits 5 s and this test 5 * 2000 ms = 10
    // s. The clock starts before the call, so the time measured cannot fall short of a deadline
    // that was kept.
    checker->checkForUpdates(7, 0);
    QTRY_VERIFY_WITH_TIMEOUT(log.finished(), 5 * deadlineMs);
    QVERIFY2(sent.elapsed() >= deadlineMs, qPrintable(QString::number(sent.elapsed())));
    QCOMPARE(log.take(), (QStringList { "started", "finished(none)" }));
    QCOMPARE(log.takeMessages(), QStringList { kErrorText });
    QCOMPARE(checker->branding().value("title").toString(), QString("Old"));
}

PALVENTO_TEST_GUILESS_MAIN(UpdateCheckerTest)
#include "tst_UpdateChecker.moc"
