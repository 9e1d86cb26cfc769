// The event API client against a real HTTP server on 127.0.0.1: request formats, the request
// log, and its place beside the week files.
#include "blinklog/Blinklog.h"
#include "blinklog/BlinklogHttpclient.h"
#include "blinklog/LocalHttpServer.h"
#include "config/GlobalConfig.h"
#include "support/FileSizeLimit.h"
#include "support/MemoryGrowth.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using TimePoint = Blinklog::TimePoint;

namespace {

// 1 January 2026 00:00:00.123456 UTC; its API timestamp is in milliseconds.
constexpr std::int64_t EventMicros = 1'767'225'600'123'456;
const QByteArray EventMillis = "1767225600123";

Blinklog::Event eventOf(int id)
{
    Blinklog::Event event(id);
    event.time = TimePoint(std::chrono::microseconds(EventMicros));
    return event;
}

Blinklog::Event blink()
{
    Blinklog::Event event = eventOf(Blinklog::Blink);
    event.setBpm(12.34);
    event.setBlinkduration(std::chrono::milliseconds(180));
    event.setConfidence(0.9);
    return event;
}

QString appdata()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString requestLogPath()
{
    return appdata() + "/apirequests.log";
}

QStringList logLines(const QString& path = requestLogPath())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The user's own parameters: an empty key (skipped even with a value), a key with a space and
// a value with query syntax, and non-ASCII text.
void setTrickyParameters()
{
    GlobalConfig* config = GlobalConfig::instance();
    config->setUserParameterKey(0, "a b");
    config->setUserParameterValue(0, "x&y=z%20");
    config->setUserParameterKey(2, "");
    config->setUserParameterValue(2, "ignored");
    config->setUserParameterKey(4, "token");
    config->setUserParameterValue(4, "\u00dcn\u00ef+/?");
}

bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (permissions & others) == 0 && (permissions & QFileDevice::ReadOwner)
        && (permissions & QFileDevice::WriteOwner);
}

const QRegularExpression LogLine(R"re(^\[([^\]]+)\] "(.*)" (\d*) "(.*)"$)re");
// A line read strictly: no double quote or backslash in the URL, and in the error text none
// but escaped ones, no control character anywhere, and in the error text no format character
// (bidi controls, zero-width characters, tags) and no line or paragraph separator either.
const QRegularExpression StrictLogLine(
    R"re(^\[([^\]\x00-\x1f]+)\] "([^"\\\x00-\x1f]*)" (\d*) "((?:[^"\\\x00-\x1f\x7f-\x9f\p{Cf}\p{Zl}\p{Zp}]|\\[^\x00-\x1f])*)"$)re");

} // namespace

class TestBlinklogApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void getQueryOrderAndEncoding();
    void getItemsPerEvent_data();
    void getItemsPerEvent();
    void postCarriesTypedText();
    void postPartNamesAreQuotedSafely();
    void postRateSampleHasEmptyEventPart();
    void requestLogLines_data();
    void requestLogLines();
    void closedPortIsLogged();
    void serverErrorTextIsOneBoundedLine_data();
    void serverErrorTextIsOneBoundedLine();
    void redirectedAddressIsEscapedInErrorText_data();
    void redirectedAddressIsEscapedInErrorText();
    void drippingAnswersEndAtTheDeadline_data();
    void drippingAnswersEndAtTheDeadline();
    void largeAnswerIsNotKept();
    void credentialsAreNotLogged_data();
    void credentialsAreNotLogged();
    void requestLogRotationAndPermissions();
    void requestLogResumesAfterFailedWrite();
    void emptyEndpointSendsNothing();
    void clearedEndpointDropsOneEventAndStops();
    void requestLogSharesFolderWithWeekFiles();
    void closeWithRequestInFlight();

private:
    QTemporaryDir scratch;
    LocalHttpServer* server = nullptr;
};

void TestBlinklogApi::initTestCase()
{
    // The cases empty the application-data folder and write settings: give them folders of
    // their own, also when the program is started by hand outside the test wrapper.
    QVERIFY(scratch.isValid());
    qputenv("XDG_DATA_HOME", scratch.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath("config").toUtf8());
    QCoreApplication::setApplicationName("Palvento");
    GlobalConfig::instance(); // built on this thread, as the application does
}

void TestBlinklogApi::init()
{
    GlobalConfig* config = GlobalConfig::instance();
    config->setApiEndpointUrl("");
    config->setApiHttpMethod(0);
    config->setApiUserAgent("");
    config->clearUserParameters();
    server = new LocalHttpServer(this);
    QVERIFY(server->listen());
}

void TestBlinklogApi::cleanup()
{
    delete server;
    server = nullptr;
    QDir(appdata()).removeRecursively();
}

void TestBlinklogApi::getQueryOrderAndEncoding()
{
    setTrickyParameters();
    GlobalConfig::instance()->setApiUserAgent("dashboard-test/2");
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook?a=1").toString());

    Blinklog log;
    log.logEvent(blink(), nullptr);
    QTRY_COMPARE(server->requests().size(), 1);

    const LocalHttpServer::Request& request = server->requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // Parameters from the last index to the first, before "event"; the endpoint's own query
    // is replaced.
    QCOMPARE(request.target, "/hook?token=%C3%9Cn%C3%AF%2B%2F%3F&a%20b=x%26y%3Dz%2520&event=BLINK&timestamp="
                                 + EventMillis + "&duration=180&bpm=12.34");
    QCOMPARE(request.headers.value("user-agent"), QByteArray("dashboard-test/2"));
}

void TestBlinklogApi::getItemsPerEvent_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("query");

    const QByteArray t = "timestamp=" + EventMillis;
    QTest::newRow("START") << 1 << "event=START&" + t;
    QTest::newRow("END") << 2 << "event=END&" + t + "&timeout=30000";
    QTest::newRow("BLINK") << 3 << "event=BLINK&" + t + "&duration=180&bpm=12.34";
    QTest::newRow("ALERT") << 4 << "event=ALERT&" + t + "&bpm=9.5&target=10&duration=7000";
    QTest::newRow("BPM") << 5 << "event=BPM&" + t + "&bpm=0";
    QTest::newRow("BREAK") << 6 << "event=BREAK&" + t;
    QTest::newRow("rate sample") << 7 << "event&" + t + "&bpm5=14.5";
    QTest::newRow("unknown id") << 42 << "event&" + t;
}

void TestBlinklogApi::getItemsPerEvent()
{
    QFETCH(int, id);
    QFETCH(QByteArray, query);

    Blinklog::Event event = eventOf(id);
    switch (id) {
    case Blinklog::End:
        event.setSessionTimeout(std::chrono::seconds(30));
        break;
    case Blinklog::Blink:
        event = blink();
        break;
    case Blinklog::Alert:
        event.setBpm(9.5);
        event.setTargetBpm(10);
        event.setSecondsBelowTargetBPM(std::chrono::seconds(7));
        break;
    case Blinklog::BpmSample:
        event.setBpm(14.5);
        break;
    default:
        event.setData(0x12341234u); // unused by these ids
    }
    if (id == Blinklog::Bpm)
        event.setData(0);

    GlobalConfig::instance()->setApiEndpointUrl(server->url("/e").toString());
    Blinklog log;
    log.logEvent(event, nullptr);
    QTRY_COMPARE(server->requests().size(), 1);
    QCOMPARE(server->requests().first().target, "/e?" + query);
}

// POST carries the keys and values exactly as typed, one form-data part per item, in order.
void TestBlinklogApi::postCarriesTypedText()
{
    setTrickyParameters();
    GlobalConfig::instance()->setApiHttpMethod(1);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/post?a=1").toString());

    Blinklog log;
    log.logEvent(blink(), nullptr);
    QTRY_COMPARE(server->requests().size(), 1);

    const LocalHttpServer::Request& request = server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/post?a=1"));
    QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("palvento/1.9.6"));

    const QList<LocalHttpServer::FormPart> parts = LocalHttpServer::parseFormData(request);
    QStringList names;
    QList<QByteArray> values;
    for (const auto& part : parts) {
        names << part.name;
        values << part.body;
    }
    QCOMPARE(names, QStringList({ "token", "a b", "event", "timestamp", "duration", "bpm" }));
    QCOMPARE(values, QList<QByteArray>({ QString("\u00dcn\u00ef+/?").toUtf8(), "x&y=z%20", "BLINK", EventMillis,
                                         "180", "12.34" }));
}

void TestBlinklogApi::postPartNamesAreQuotedSafely()
{
    GlobalConfig* config = GlobalConfig::instance();
    config->setUserParameterKey(1, "say \"hi\" \\ now\r\nX-Injected: 1");
    config->setUserParameterValue(1, "v");
    config->setApiHttpMethod(1);
    config->setApiEndpointUrl(server->url("/post").toString());

    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    QTRY_COMPARE(server->requests().size(), 1);

    const LocalHttpServer::Request& request = server->requests().first();
    QVERIFY(!request.body.contains("\r\nX-Injected"));
    const QList<LocalHttpServer::FormPart> parts = LocalHttpServer::parseFormData(request);
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].dispositionHeader, QByteArray(R"(form-data; name="say \"hi\" \\ now%0D%0AX-Injected: 1")"));
    QCOMPARE(parts[0].name, QString("say \"hi\" \\ now%0D%0AX-Injected: 1"));
    QCOMPARE(parts[0].body, QByteArray("v"));
    QCOMPARE(parts[1].name, QString("event"));
}

void TestBlinklogApi::postRateSampleHasEmptyEventPart()
{
    GlobalConfig::instance()->setApiHttpMethod(1);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/post").toString());

    Blinklog::Event sample = eventOf(Blinklog::BpmSample);
    sample.setBpm(16);
    Blinklog log;
    log.logEvent(sample, nullptr);
    QTRY_COMPARE(server->requests().size(), 1);

    const QList<LocalHttpServer::FormPart> parts = LocalHttpServer::parseFormData(server->requests().first());
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].name, QString("event"));
    QCOMPARE(parts[0].body, QByteArray());
    QCOMPARE(parts[2].name, QString("bpm5"));
    QCOMPARE(parts[2].body, QByteArray("16"));
}

void TestBlinklogApi::requestLogLines_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("hasError");

    QTest::newRow("200") << 200 << QByteArray("OK") << false;
    QTest::newRow("404") << 404 << QByteArray("Not Found") << true;
    QTest::newRow("500") << 500 << QByteArray("Internal Server Error") << true;
}

void TestBlinklogApi::requestLogLines()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(bool, hasError);

    server->setStatus(status, reason);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook").toString());
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    QTRY_COMPARE(logLines().size(), 1);

    const QRegularExpressionMatch match = LogLine.match(logLines().first());
    QVERIFY2(match.hasMatch(), qPrintable(logLines().first()));
    const QDateTime when = QDateTime::fromString(match.captured(1), Qt::TextDate);
    QVERIFY2(when.isValid(), qPrintable(match.captured(1)));
    QVERIFY(qAbs(when.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()) < 3600); // UTC, not local
    QCOMPARE(match.captured(2), server->url("/hook?event=START&timestamp=" + EventMillis).toString());
    QCOMPARE(match.captured(3), QString::number(status));
    QCOMPARE(match.captured(4).isEmpty(), !hasError);
}

void TestBlinklogApi::closedPortIsLogged()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    GlobalConfig::instance()->setApiEndpointUrl(QString("http://127.0.0.1:%1/hook").arg(port));
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Break), nullptr);
    QTRY_COMPARE(logLines().size(), 1);

    const QRegularExpressionMatch match = LogLine.match(logLines().first());
    QVERIFY2(match.hasMatch(), qPrintable(logLines().first()));
    QCOMPARE(match.captured(3), QString());
    QVERIFY2(match.captured(4).contains("refused", Qt::CaseInsensitive), qPrintable(match.captured(4)));
}

// The reason phrase is the server's own text: in the log it cannot end the error field or the
// line, reach a terminal that shows the log as control characters, or make the line long.
void TestBlinklogApi::serverErrorTextIsOneBoundedLine_data()
{
    QTest::addColumn<QByteArray>("reason");
    // How the log shows the error text's end: the reason, escaped, or the mark of a cut text.
    QTest::addColumn<QString>("loggedEnd");

    QTest::newRow("quotes, backslash and control characters")
        << QByteArray("say \"no\" \\ \x1b[2J\x7f\x9b\tend") << QString(R"(- server replied: say \"no\" \\ \x1b[2J\x7f\x9b\tend)");
    QByteArray huge;
    while (huge.size() < 60 * 1024)
        huge += "\"quoted\" \x1b[31mred\x1b[0m \\ ";
    QTest::newRow("60 KB") << huge << QString("\u2026(cut)");
}

void TestBlinklogApi::serverErrorTextIsOneBoundedLine()
{
    QFETCH(QByteArray, reason);
    QFETCH(QString, loggedEnd);

    server->setStatus(500, reason);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook").toString());
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    log.logEvent(eventOf(Blinklog::Break), nullptr);
    QTRY_COMPARE(logLines().size(), 2);

    QFile file(requestLogPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QCOMPARE(text.count('\n'), 2);
    QVERIFY(text.endsWith('\n'));
    for (const QString& line : logLines()) {
        const QRegularExpressionMatch match = StrictLogLine.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line.left(2000)));
        QCOMPARE(match.captured(3), QString("500"));
        const QString error = match.captured(4);
        QVERIFY2(error.endsWith(loggedEnd), qPrintable(error));
        QVERIFY2(error.size() <= BlinklogHttpHandler::MaxErrorTextLength + int(QString("\u2026(cut)").size()),
                 qPrintable(error));
    }
}

// Qt's error text repeats the address, which the server picks through a redirect and which Qt
// shows decoded: characters with which a terminal or an editor would reorder the line or hide
// part of it are escaped, in forms of fixed length; letters of any script stay as they are.
void TestBlinklogApi::redirectedAddressIsEscapedInErrorText_data()
{
    QTest::addColumn<QByteArray>("location");
    // The address as the error text in the log shows it.
    QTest::addColumn<QString>("loggedPath");

    QTest::newRow("bidi override, zero-width space")
        << QByteArray("/x%E2%80%AEy%E2%80%8Bz") << QString(R"(/x\u202ey\u200bz)");
    QTest::newRow("isolates, embedding, direction mark, byte order mark, soft hyphen")
        << QByteArray("/%E2%81%A6a%E2%81%A9%E2%80%AAb%E2%80%8F%EF%BB%BFc%C2%AD")
        << QString(R"(/\u2066a\u2069\u202ab\u200f\ufeffc\xad)");
    // A digit right after the escape: it is not read as part of it.
    QTest::newRow("tag characters above U+FFFF")
        << QByteArray("/a%F3%A0%80%81%F3%A0%81%A41") << QString(R"(/a\U000e0001\U000e00641)");
    QTest::newRow("letters beyond ASCII") << QByteArray("/caf%C3%A9/%E6%97%A5") << QString("/caf\u00e9/\u65e5");
}

void TestBlinklogApi::redirectedAddressIsEscapedInErrorText()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, loggedPath);

    server->setStatus(404, "Not Found");
    server->setRedirect("/hook", location);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook").toString());
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    QTRY_COMPARE(logLines().size(), 1);
    QCOMPARE(server->requests().constLast().target, location); // the redirect was followed

    const QString line = logLines().first();
    const QRegularExpressionMatch match = StrictLogLine.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    QCOMPARE(match.captured(2), server->url("/hook?event=START&timestamp=" + EventMillis).toString());
    QCOMPARE(match.captured(3), QString("404"));
    QCOMPARE(match.captured(4),
             QString("Error transferring http://127.0.0.1:%1%2 - server replied: Not Found").arg(server->port()).arg(loggedPath));
}

// The endpoint answers one byte every 2 s, so the transfer time-out, which measures silence,
// never ends a request; more requests than the access manager opens connections to the host,
// so some wait for a connection. Each request still ends at its deadline, counted from its
// sending, with a line that says so. The handler is driven on this thread so that its deadline
// can be shortened.
void TestBlinklogApi::drippingAnswersEndAtTheDeadline_data()
{
    QTest::addColumn<bool>("headAtOnce");
    QTest::addColumn<QString>("status");

    QTest::newRow("status line drips") << false << QString();
    QTest::newRow("body drips") << true << QString("200");
}

void TestBlinklogApi::drippingAnswersEndAtTheDeadline()
{
    QFETCH(bool, headAtOnce);
    QFETCH(QString, status);

    constexpr int deadlineMs = 3000;
    constexpr int events = 8;
    server->setDripping(2000, headAtOnce);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/drip").toString());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("apirequests.log");
    BlinklogHttpclient client(path);
    BlinklogHttpHandler handler(&client);
    handler.setRequestDeadline(deadlineMs);
    for (int i = 0; i < events; ++i)
        client.enqueueEvent(eventOf(Blinklog::Blink), nullptr);

    QElapsedTimer sent;
    sent.start();
    handler.onBlinkeventQueued();
    // When each line reached the log, counted from the moment the requests were handed over.
    QList<qint64> lineTimes;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        for (qsizetype lines = logLines(path).size(); lineTimes.size() < lines;)
            lineTimes.append(sent.elapsed());
    });
    watch.start(20);
    QTRY_VERIFY(server->requests().size() > 0);
    QTest::qWait(deadlineMs / 2);
    QVERIFY2(server->requests().size() < events, "every request had a connection at once");
    QVERIFY(lineTimes.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(lineTimes.size() == events, 4 * deadlineMs);
    watch.stop();
    // The requests that waited for a connection got one only when the first ones ended, at the
    // deadline: counted from getting the connection (or from the first byte of the answer),
    // their deadline would end them a whole deadline after that. Counted from the hand-over,
    // every line comes at the deadline, give or take a slow machine.
    const QString times = QString::number(lineTimes.first()) + ".." + QString::number(lineTimes.last()) + " ms";
    QVERIFY2(lineTimes.first() >= deadlineMs, qPrintable(times));
    QVERIFY2(lineTimes.last() < 2 * deadlineMs - 500, qPrintable(times));
    QStringList statuses;
    for (const QString& line : logLines(path)) {
        const QRegularExpressionMatch match = StrictLogLine.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // A request that never had a connection has no status.
        QVERIFY2(match.captured(3) == status || match.captured(3).isEmpty(), qPrintable(line));
        statuses << match.captured(3);
        QCOMPARE(match.captured(4), QString("Deadline passed: no complete answer within 3 s"));
    }
    QVERIFY2(statuses.contains(status), qPrintable(statuses.join(',')));
}

// The endpoint's answer is never used: a huge one is read away as it comes, the process does not
// grow with it, and the event counts as delivered.
void TestBlinklogApi::largeAnswerIsNotKept()
{
    constexpr qint64 answerBytes = 200 * 1024 * 1024;
    constexpr qint64 allowedGrowth = 60 * 1024 * 1024;
    server->setStreamedBodySize(answerBytes);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/big").toString());

    MemoryGrowth growth;
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 60000);

    const qint64 grown = growth.bytes();
    QVERIFY2(grown < allowedGrowth, qPrintable(QString("grew by %1 MB").arg(grown / (1024 * 1024))));
    const QRegularExpressionMatch match = StrictLogLine.match(logLines().first());
    QVERIFY2(match.hasMatch(), qPrintable(logLines().first()));
    QCOMPARE(match.captured(3), QString("200"));
    QCOMPARE(match.captured(4), QString());
}

// The endpoint may carry a user name and password; the log keeps the rest of the URL, an error
// text (which names the URL) does not bring them back, and taking them out raises no warning
// (which would land in the diagnostics log at every request).
void TestBlinklogApi::credentialsAreNotLogged_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("password");

    QTest::newRow("200") << 200 << "s3cret";
    QTest::newRow("404") << 404 << "s3cret";
    QTest::newRow("404, password needing encoding") << 404 << "p@ss:w rd";
    QTest::newRow("404, user name only") << 404 << "";
}

void TestBlinklogApi::credentialsAreNotLogged()
{
    QFETCH(int, status);
    QFETCH(QString, password);

    server->setStatus(status, status == 200 ? "OK" : "Not Found");
    QUrl endpoint = server->url("/hook");
    endpoint.setUserName("alice");
    endpoint.setPassword(password);
    GlobalConfig::instance()->setApiEndpointUrl(endpoint.toString());

    MessageRecorder messages;
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    QTRY_COMPARE(logLines().size(), 1);
    QTRY_COMPARE(server->requests().size(), 1);
    for (const MessageRecorder::Entry& message : messages.entries())
        QVERIFY2(message.type == QtDebugMsg || message.type == QtInfoMsg, qPrintable(message.text));

    const QString line = logLines().first();
    const QString sent = QString("http://127.0.0.1:%1/hook?event=START&timestamp=%2")
                             .arg(server->port())
                             .arg(QString::fromLatin1(EventMillis));
    for (const QString& secret : { password, QString::fromLatin1(QUrl::toPercentEncoding(password)), QString("alice") }) {
        if (!secret.isEmpty())
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
    QVERIFY2(line.contains(QString("\"%1\" %2 \"").arg(sent).arg(status)), qPrintable(line));
    if (status != 200)
        QVERIFY2(line.contains(sent + " - server replied: Not Found\""), qPrintable(line));
}

void TestBlinklogApi::requestLogRotationAndPermissions()
{
    QDir().mkpath(appdata());
    {
        // A log left by an older version, readable by everybody.
        QFile old(requestLogPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("run 0\n");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther));
    }
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/first").toString());
    {
        Blinklog log;
        log.logEvent(eventOf(Blinklog::Start), nullptr);
        QTRY_VERIFY(logLines().value(0).contains("/first?"));
        QCOMPARE(logLines().size(), 1);
        QVERIFY(ownerOnly(requestLogPath()));
        QCOMPARE(logLines(requestLogPath() + ".old"), QStringList({ "run 0" }));
        QVERIFY(ownerOnly(requestLogPath() + ".old"));
    }
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/second").toString());
    {
        Blinklog log;
        QTRY_VERIFY(logLines(requestLogPath() + ".old").value(0).contains("/first?"));
        QCOMPARE(logLines().size(), 0);
        log.logEvent(eventOf(Blinklog::Start), nullptr);
        QTRY_COMPARE(logLines().size(), 1);
        QVERIFY(logLines().first().contains("/second?"));
        QCOMPARE(logLines(requestLogPath() + ".old").size(), 1);
        QVERIFY(ownerOnly(requestLogPath()));
        QVERIFY(ownerOnly(requestLogPath() + ".old"));
    }
}

// A full disk loses the lines of its time, not the rest of the run's: the line that could not be
// written is dropped (and said so in the diagnostics), and the next one is written again.
void TestBlinklogApi::requestLogResumesAfterFailedWrite()
{
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook").toString());
    Blinklog log;
    log.logEvent(eventOf(Blinklog::Start), nullptr);
    QTRY_COMPARE(logLines().size(), 1);
    {
        MessageRecorder messages;
        const FileSizeLimit limit(QFileInfo(requestLogPath()).size());
        QVERIFY(limit.isActive());
        log.logEvent(eventOf(Blinklog::Break), nullptr);
        QTRY_COMPARE(messages.count("API request log: a line could not be written:"), 1);
    }
    log.logEvent(eventOf(Blinklog::End), nullptr);
    QTRY_COMPARE(logLines().size(), 2);
    QVERIFY(logLines().at(0).contains("event=START"));
    QVERIFY2(LogLine.match(logLines().at(1)).hasMatch(), qPrintable(logLines().at(1)));
    QVERIFY(logLines().at(1).contains("event=END"));
    QCOMPARE(server->requests().size(), 3);
}

void TestBlinklogApi::emptyEndpointSendsNothing()
{
    Blinklog log;
    for (int i = 0; i < 3; ++i)
        log.logEvent(eventOf(Blinklog::Blink), nullptr);

    // Anything queued above would be sent before this one.
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook").toString());
    Blinklog::Event last = eventOf(Blinklog::Break);
    last.time += std::chrono::seconds(1);
    log.logEvent(last, nullptr);
    QTRY_COMPARE(logLines().size(), 1);
    QCOMPARE(server->requests().size(), 1);
    QVERIFY(server->requests().first().target.startsWith("/hook?event=BREAK&"));
}

// Clearing the endpoint while events wait: the next delivery drops one and stops; the rest
// stay queued. The client's thread is not started here, so the queue can be watched.
void TestBlinklogApi::clearedEndpointDropsOneEventAndStops()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    BlinklogHttpclient client(folder.filePath("apirequests.log"));
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/hook").toString());
    for (int i = 0; i < 3; ++i)
        client.enqueueEvent(eventOf(Blinklog::Blink), nullptr);
    GlobalConfig::instance()->setApiEndpointUrl("");
    client.enqueueEvent(eventOf(Blinklog::Blink), nullptr); // not queued without an endpoint

    BlinklogHttpHandler handler(&client);
    handler.onBlinkeventQueued();
    QVERIFY(client.dequeueEvent());
    QVERIFY(client.dequeueEvent());
    QVERIFY(!client.dequeueEvent());
    QCOMPARE(server->requests().size(), 0);
    QVERIFY(QFile::exists(folder.filePath("apirequests.log")));
}

// The application-data folder is looked up once, when the log is built: the request log and
// the week files always share it.
void TestBlinklogApi::requestLogSharesFolderWithWeekFiles()
{
    MessageRecorder messages;
    Blinklog log;
    QTRY_VERIFY(QFile::exists(requestLogPath()));
    QCOMPARE(log.apiLogfileLocation(), requestLogPath());
    QCOMPARE(QFileInfo(QString::fromUtf8(Blinklog::__dbdir)).absolutePath(),
             QFileInfo(requestLogPath()).absolutePath());
    QCOMPARE(QFileInfo(requestLogPath()).absolutePath(), qEnvironmentVariable("XDG_DATA_HOME") + "/Palvento");
    QCOMPARE(messages.count("appdata loc: "), 1);
    QCOMPARE(messages.count("Logging API requests to "), 1);
}

// The endpoint takes the request and never answers: closing the log stops the API thread at
// once, abandons the request without a line and still writes the pending records.
void TestBlinklogApi::closeWithRequestInFlight()
{
    server->setAnswering(false);
    GlobalConfig::instance()->setApiEndpointUrl(server->url("/stalled").toString());
    {
        Blinklog log;
        log.logEvent(eventOf(Blinklog::Start), nullptr);
        QTRY_COMPARE(server->requests().size(), 1);
        log.logEvent(eventOf(Blinklog::Blink), nullptr);
        log.close();
        QVERIFY(QFile::exists(requestLogPath()));
        QCOMPARE(logLines(), QStringList());
        const QString week = QString::fromUtf8(Blinklog::BlinklogFile::filepathForWeek(
            Blinklog::BlinklogFile::weekOf(TimePoint(std::chrono::microseconds(EventMicros)))));
        QCOMPARE(QFileInfo(week).size(), 64 + 2 * 12);
    }
    QCOMPARE(logLines(), QStringList());
}

PALVENTO_TEST_GUILESS_MAIN(TestBlinklogApi)
#include "tst_blinklog_api.moc"
