// The downloads of branded images from the web, against a real HTTP server on 127.0.0.1: what
// an answer gives, the bounds on size and time (an answer that never ends, one announced too
// large, one that drips, a silent server), and that an address is fetched once for each answer
// of the service.

#include "app/BrandingImageFetcher.h"
#include "blinklog/LocalHttpServer.h"
#include "support/MemoryGrowth.h"
#include "support/TestIsolation.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr qint64 kBound = BrandingImageFetcher::kMaximumImageBytes;

// What a small picture's answer holds (the fetcher does not look into it).
QByteArray picture()
{
    return QByteArray("\x89PNG\r\n\x1a\n and the rest");
}

} // namespace

class BrandingImageFetcherTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();
    void endlessAnswerEndsAtTheBound();
    void addressFetchedOncePerAnswer();
    void newAnswerFetchesEndedAddressesOnceMore();

private:
    // Fetches path from the server; the bytes the fetch gave.
    QByteArray fetched(BrandingImageFetcher& fetcher, const QString& path);

    std::unique_ptr<LocalHttpServer> server;
};

void BrandingImageFetcherTest::init()
{
    server = std::make_unique<LocalHttpServer>();
    QVERIFY(server->listen());
}

QByteArray BrandingImageFetcherTest::fetched(BrandingImageFetcher& fetcher, const QString& path)
{
    QSignalSpy spy(&fetcher, &BrandingImageFetcher::fetched);
    fetcher.fetch(server->url(path));
    // Every download ends by itself: well within its deadline, or at it (a short one where a
    // row waits for it).
    [&] { QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000); }();
    if (spy.size() != 1)
        return "(no end)";
    if (spy.first().at(0).toUrl() != server->url(path))
        return "(another address)";
    return spy.first().at(1).toByteArray();
}

void BrandingImageFetcherTest::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A body of this many bytes, streamed, instead of body.
    QTest::addColumn<qint64>("streamed");
    QTest::addColumn<bool>("answering");
    QTest::addColumn<bool>("dripping");
    // The deadline for the row, short where the row waits for it.
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<qint64>("expected"); // bytes given; 0: none

    const QByteArray picture = ::picture();
    QTest::newRow("image") << 200 << picture << qint64(0) << true << false << 30000 << qint64(picture.size());
    QTest::newRow("at the bound") << 200 << QByteArray() << kBound << true << false << 30000 << kBound;
    QTest::newRow("above the bound") << 200 << QByteArray() << kBound + 1 << true << false << 30000 << qint64(0);
    QTest::newRow("announced far above the bound")
        << 200 << QByteArray() << qint64(1) << true << false << 30000 << qint64(0);
    QTest::newRow("not found") << 404 << picture << qint64(0) << true << false << 30000 << qint64(0);
    QTest::newRow("server error") << 500 << picture << qint64(0) << true << false << 30000 << qint64(0);
    QTest::newRow("no content") << 204 << QByteArray() << qint64(0) << true << false << 30000 << qint64(0);
    // A byte now and then: only the deadline ends it.
    QTest::newRow("dripping") << 200 << picture << qint64(0) << true << true << 1500 << qint64(0);
    QTest::newRow("silent") << 200 << picture << qint64(0) << false << false << 1500 << qint64(0);
}

void BrandingImageFetcherTest::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, streamed);
    QFETCH(bool, answering);
    QFETCH(bool, dripping);
    QFETCH(int, deadlineMs);
    QFETCH(qint64, expected);

    server->setStatus(status, "Status");
    server->setBody(body, "image/png");
    // 1 stands for a body announced as 4 GiB, of which the server would only ever send a part.
    server->setStreamedBodySize(streamed == 1 ? qint64(4) << 30 : streamed);
    server->setAnswering(answering);
    server->setDripping(dripping ? 200 : 0, true);
    BrandingImageFetcher fetcher;
    fetcher.setRequestDeadline(deadlineMs);
    const QByteArray bytes = fetched(fetcher, "/icon.png");
    QCOMPARE(bytes.size(), expected);
    if (expected == picture().size())
        QCOMPARE(bytes, picture());
}

// 200 without a length and data for ever: the download is aborted at the bound, long before its
// deadline, and memory grows by about that much, not by what the server sends.
void BrandingImageFetcherTest::endlessAnswerEndsAtTheBound()
{
    constexpr qint64 allowedGrowth = 16 * 1024 * 1024;
    server->setStatus(200, "OK");
    server->setEndlessBody(true);
    BrandingImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &BrandingImageFetcher::fetched);

    MemoryGrowth growth;
    fetcher.fetch(server->url("/endless.png"));
    // Half the deadline: the bound, not the deadline, ends the download. The wait stops early
    // when memory runs away, so a fault fails here instead of filling the machine.
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() == 1 || growth.bytes() > allowedGrowth,
                             BrandingImageFetcher::kDefaultRequestDeadlineMs / 2);

    const qint64 grown = growth.bytes();
    QVERIFY2(grown <= allowedGrowth, qPrintable(QString("grew by %1 MB").arg(grown >> 20)));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(1).toByteArray(), QByteArray());
}

// Within one answer of the service, applying its branding again fetches nothing again: neither
// an image that came, nor one that failed, nor one under way; and only web addresses are
// fetched.
void BrandingImageFetcherTest::addressFetchedOncePerAnswer()
{
    server->setStatus(200, "OK");
    server->setBody(picture(), "image/png");
    BrandingImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &BrandingImageFetcher::fetched);

    fetcher.fetch(server->url("/a.png"));
    fetcher.fetch(server->url("/a.png"));
    QTRY_COMPARE(spy.size(), 1);
    fetcher.fetch(server->url("/a.png"));

    server->setStatus(404, "Not Found");
    fetcher.fetch(server->url("/missing.png"));
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.last().at(1).toByteArray(), QByteArray());
    fetcher.fetch(server->url("/missing.png"));

    for (const char* address : { "file:///etc/hostname", "data:image/png;base64,iVBORw0KGgo=", "ftp://127.0.0.1/a.png",
                                 "http:///a.png", "qrc:/assets/icons/outbound_link.svg" })
        fetcher.fetch(QUrl(address));

    // A last address, fetched after all of the above: when its download has ended, any other
    // one started before it would have reached the server too.
    server->setStatus(200, "OK");
    fetcher.fetch(server->url("/last.png"));
    QTRY_COMPARE(spy.size(), 3);
    QCOMPARE(spy.last().at(0).toUrl(), server->url("/last.png"));
    QCOMPARE(spy.last().at(1).toByteArray(), picture());
    QCOMPARE(server->requests().size(), 3);
}

// A new answer lets each address whose download has ended be fetched once more, whether it
// came or failed (the network may be up by now); one still under way is not fetched twice.
void BrandingImageFetcherTest::newAnswerFetchesEndedAddressesOnceMore()
{
    BrandingImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &BrandingImageFetcher::fetched);
    server->setAnswering(false);
    fetcher.fetch(server->url("/pending.png"));
    QTRY_COMPARE(server->requests().size(), 1);
    server->setAnswering(true);
    server->setStatus(503, "Service Unavailable");
    server->setBody(picture(), "image/png");
    fetcher.fetch(server->url("/icon.png"));
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.last().at(1).toByteArray(), QByteArray());

    fetcher.forgetEndedDownloads();
    server->setStatus(200, "OK");
    fetcher.fetch(server->url("/pending.png"));
    fetcher.fetch(server->url("/icon.png"));
    fetcher.fetch(server->url("/icon.png"));
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.last().at(0).toUrl(), server->url("/icon.png"));
    QCOMPARE(spy.last().at(1).toByteArray(), picture());
    // Once within this answer too.
    fetcher.fetch(server->url("/icon.png"));
    fetcher.fetch(server->url("/last.png"));
    QTRY_COMPARE(spy.size(), 3);
    QCOMPARE(spy.last().at(0).toUrl(), server->url("/last.png"));

    // And one that came is fetched again at the next answer, should it be asked for (its
    // bytes may not have been an image).
    fetcher.forgetEndedDownloads();
    fetcher.fetch(server->url("/last.png"));
    QTRY_COMPARE(spy.size(), 4);
    QCOMPARE(spy.last().at(0).toUrl(), server->url("/last.png"));

    QStringList targets;
    for (const LocalHttpServer::Request& request : server->requests())
        targets << QString::fromLatin1(request.target);
    QCOMPARE(targets, (QStringList { "/pending.png", "/icon.png", "/icon.png", "/last.png", "/last.png" }));
}

PALVENTO_TEST_GUILESS_MAIN(BrandingImageFetcherTest)
#include "tst_BrandingImageFetcher.moc"
