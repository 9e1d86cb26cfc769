// The report producer with a real settings file: the report settings it loads, normalises and
// stores, the proposed file name, dates in local year, month and day, and the job queue that
// keeps only the newest waiting report.

#include "ReportTestSupport.h"
#include "support/TestIsolation.h"

#include "report/BlinkReportProducer.h"

#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs a BlinkReportProducer against settings files on disk and compares what its getters return
// with what the file holds. Each test or table row takes a new store, sets values through the
// store or the producer, and then reads both sides. Getters use the interface's units (whole
// minutes, percent), while the store keeps breaks in seconds and the report settings hold
// confidence as a fraction. The last test also needs an empty week file folder and the lock on the
// week files, with which it holds a running report back while more requests arrive.
class ReportProducerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void freshInstallation();
    void storedValuesAreNormalisedAndWrittenBack_data();
    void storedValuesAreNormalisedAndWrittenBack();
    void settersStoreTheirKeys();
    void thresholdsAreShownWhenChanged();
    void readingTheStoreWritesNothing();
    void proposedFileName_data();
    void proposedFileName();
    void datesPassAsLocalYearMonthDay();
    void quickRequestsLeaveTheNewest();

private:
    // The caller owns the store and the producer gets a plain pointer to it, so the store must be
    // declared before the producer and outlive it.
    std::unique_ptr<QSettings> freshStore();

    QTemporaryDir m_dir;
    // Qt Test runs every function on one object, so this number keeps growing and no test meets
    // the keys of an earlier one.
    int m_storeCount = 0;
};

std::unique_ptr<QSettings> ReportProducerTest::freshStore()
{
    // Counts up before use: the first file is store1.conf, the next store2.conf. IniFormat makes
    // QSettings take the path as a file.
    return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("store%1.conf").arg(++m_storeCount)),
                                       QSettings::IniFormat);
}

void ReportProducerTest::init()
{
    // init() runs before every test function and table row; when this check fails, Qt Test skips
    // the body that would follow.
    QVERIFY(m_dir.isValid());
}

void ReportProducerTest::freshInstallation()
{
    auto store = freshStore();
    BlinkReportProducer producer(store.get());
    QCOMPARE(producer.dateFormat(), 15);
    QCOMPARE(producer.patientName(), QString());
    QVERIFY(producer.includeDailyBreakdown());
    // Breaks are in whole minutes here, whereas the merge gap further down is in seconds.
    QCOMPARE(producer.breaktimeShort(), 3);
    QCOMPARE(producer.breaktimeLong(), 10);
    QCOMPARE(producer.minimumConfidence(), 50);
    QCOMPARE(producer.mergeSessionsWithBreakBelow(), 60);
    QCOMPARE(producer.lowBlinkrateToTrack1(), 4.5);
    QCOMPARE(producer.lowBlinkrateToTrack2(), 7.5);
    QCOMPARE(producer.lowBlinkrateToTrack3(), 10.0);
    QCOMPARE(producer.selectedPrinter(), 0);
    QVERIFY(producer.openPdfAfterExport());
    QVERIFY(!producer.reportReady());
    // The last 7 days before today up to today: 8 calendar days.
    QCOMPARE(producer.enddate(), QDate::currentDate());
    // daysTo() counts steps between the two dates, so 7 stands for 8 days with both ends included.
    QCOMPARE(producer.startdate().daysTo(producer.enddate()), qint64(7));
    // Defaults are not written to the store.
    QCOMPARE(store->allKeys(), QStringList());
}

// stored and writtenBack are in the store's units, loaded is in the property's. Constructing the
// producer is enough to turn the first into the other two.
void ReportProducerTest::storedValuesAreNormalisedAndWrittenBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<QVariant>("writtenBack");

    // 99 is no known format and becomes 12. This differs from a missing key, for which the
    // producer uses 15.
    QTest::newRow("unknown date format") << "ReportDateFormat" << QVariant(99) << "dateFormat" << QVariant(12) << QVariant(12);
    QTest::newRow("known date format") << "ReportDateFormat" << QVariant(17) << "dateFormat" << QVariant(17) << QVariant(17);
    QTest::newRow("confidence above 90") << "ReportMinimumConfidence" << QVariant(95) << "minimumConfidence" << QVariant(90)
                                         << QVariant(90);
    // 150 s hold 2 whole minutes. The rest is dropped from the store as well, which then holds 2 x
    // 60 = 120 s.
    QTest::newRow("short break in seconds") << "ReportBreaktimeShort" << QVariant(150) << "breaktimeShort" << QVariant(2)
                                            << QVariant(120);
    QTest::newRow("merge gap above 6000 s") << "ReportMergeSessionsWithBreakBelow" << QVariant(7000)
                                            << "mergeSessionsWithBreakBelow" << QVariant(6000) << QVariant(6000);
    QTest::newRow("negative merge gap") << "ReportMergeSessionsWithBreakBelow" << QVariant(-5)
                                        << "mergeSessionsWithBreakBelow" << QVariant(0) << QVariant(0);
    // Text that is no number counts as 0, not as the default of 50 used when the key is missing.
    QTest::newRow("not a number") << "ReportMinimumConfidence" << QVariant("many") << "minimumConfidence" << QVariant(0)
                                  << QVariant(0);
}

void ReportProducerTest::storedValuesAreNormalisedAndWrittenBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, property);
    QFETCH(QVariant, loaded);
    QFETCH(QVariant, writtenBack);

    auto store = freshStore();
    store->setValue(key, stored);
    BlinkReportProducer producer(store.get());
    // Reads through the meta-object, so the table must name a declared property: for an unknown
    // name Qt returns an invalid value, which converts to 0.
    QCOMPARE(producer.property(property.toLatin1()).toInt(), loaded.toInt());
    // Both sides are compared as int, because an INI file may give a number back as text.
    QCOMPARE(store->value(key).toInt(), writtenBack.toInt());
}

void ReportProducerTest::settersStoreTheirKeys()
{
    auto store = freshStore();
    {
        BlinkReportProducer producer(store.get());
        QSignalSpy confidenceChanged(&producer, &BlinkReportProducer::minimumConfidenceChanged);
        producer.setMinimumConfidence(29);
        // Setting the value it already has must not announce a change, hence the count of 1 below.
        producer.setMinimumConfidence(29);
        QCOMPARE(confidenceChanged.count(), 1);
        producer.setBreaktimeShort(4);
        producer.setMergeSessionsWithBreakBelow(7000);
        producer.setDateFormat(16);
        producer.setPatientName(QStringLiteral("Erika Mustermann"));
        producer.setOpenPdfAfterExport(false);
        producer.setSelectedPrinter(2);
        QCOMPARE(store->value("ReportMinimumConfidence").toInt(), 29);
        // 4 minutes are stored as 4 x 60 = 240 s.
        QCOMPARE(store->value("ReportBreaktimeShort").toInt(), 240);
        // The setter applies the same upper limit of 6000 s as loading does.
        QCOMPARE(store->value("ReportMergeSessionsWithBreakBelow").toInt(), 6000);
    }
    // Across a restart.
    BlinkReportProducer producer(store.get());
    QCOMPARE(producer.minimumConfidence(), 29);
    // The report works with a fraction: 29 percent becomes 0.29.
    QCOMPARE(producer.reportSettings().minimumConfidence, 0.29);
    QCOMPARE(producer.breaktimeShort(), 4);
    QCOMPARE(producer.mergeSessionsWithBreakBelow(), 6000);
    QCOMPARE(producer.dateFormat(), 16);
    QCOMPARE(producer.patientName(), QStringLiteral("Erika Mustermann"));
    QVERIFY(!producer.openPdfAfterExport());
    QCOMPARE(producer.selectedPrinter(), 2);
}

void ReportProducerTest::thresholdsAreShownWhenChanged()
{
    auto store = freshStore();
    BlinkReportProducer producer(store.get());
    QSignalSpy second(&producer, &BlinkReportProducer::lowBlinkrateToTrack2Changed);

    // The index counts from 0, so 0 to 2 name the three thresholds. Index 3 is ignored and leaves
    // no key behind.
    producer.setLowBlinkrateToTrack(5.0, 3);
    QCOMPARE(store->allKeys(), QStringList());

    // Index 1 is the second threshold; its store key carries the index, not the number in the
    // property's name.
    producer.setLowBlinkrateToTrack(5.0, 1);
    QCOMPARE(producer.lowBlinkrateToTrack2(), 5.0);
    QCOMPARE(store->value("ReportLowBlinkrateThreshold1").toDouble(), 5.0);
    // The interface shows a threshold from its property: a change must be announced.
    QCOMPARE(second.count(), 1);
    // The value is already 5.0, so the named setter stays silent and the count remains 1.
    producer.setLowBlinkrateToTrack2(5.0);
    QCOMPARE(second.count(), 1);
}

// settingsFromStore() corrects values only in the settings it returns, unlike the constructor,
// which also writes them back.
void ReportProducerTest::readingTheStoreWritesNothing()
{
    auto store = freshStore();
    store->setValue("ReportDateFormat", 99);
    store->setValue("ReportMinimumConfidence", 95);
    store->setValue("ReportBreaktimeLong", 900);
    const BlinkReport::Settings settings = BlinkReportProducer::settingsFromStore(*store);
    QCOMPARE(settings.dateFormat, 12);
    QCOMPARE(settings.minimumConfidence, 0.9);
    // 900 s in the store are 15 minutes in the settings.
    QCOMPARE(settings.breaktimeLong, qint64(15));
    QCOMPARE(store->value("ReportDateFormat").toInt(), 99);
    QCOMPARE(store->value("ReportMinimumConfidence").toInt(), 95);
}

// Formats 12 and 13 differ only in their separator and give the same name: a file name cannot hold
// "/", so dots are used throughout.
void ReportProducerTest::proposedFileName_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("MM/DD/YYYY") << 15 << "03.01.2025-03.08.2025.pdf";
    QTest::newRow("DD.MM.YYYY") << 12 << "01.03.2025-08.03.2025.pdf";
    QTest::newRow("DD/MM/YYYY") << 13 << "01.03.2025-08.03.2025.pdf";
    QTest::newRow("YYYY/MM/DD") << 17 << "2025.03.01-2025.03.08.pdf";
}

void ReportProducerTest::proposedFileName()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    auto store = freshStore();
    BlinkReportProducer producer(store.get());
    producer.setDateFormat(format);
    producer.setStartdate(QDate(2025, 3, 1));
    producer.setEnddate(QDate(2025, 3, 8));
    QCOMPARE(producer.filename(), name);
}

void ReportProducerTest::datesPassAsLocalYearMonthDay()
{
    auto store = freshStore();
    BlinkReportProducer producer(store.get());
    QSignalSpy startChanged(&producer, &BlinkReportProducer::startdateChanged);
    producer.setStartdateYmd(2025, 3, 9);
    QCOMPARE(producer.startdate(), QDate(2025, 3, 9));
    QCOMPARE(producer.startdateYmd(), QVariantList({ 2025, 3, 9 }));
    QCOMPARE(startChanged.count(), 1);
    // Not a date: ignored.
    producer.setStartdateYmd(2025, 2, 30);
    // 30 February leaves the date set before it untouched.
    QCOMPARE(producer.startdate(), QDate(2025, 3, 9));
    producer.setEnddateYmd(2025, 3, 31);
    QCOMPARE(producer.enddateYmd(), QVariantList({ 2025, 3, 31 }));
}

void ReportProducerTest::quickRequestsLeaveTheNewest()
{
    ReportTestSupport::useEmptyDbFolder(m_dir.filePath(QStringLiteral("db")));
    auto store = freshStore();
    BlinkReportProducer producer(store.get());
    QStringList published;
    // The name cell tells which request a published report belongs to. A report must therefore
    // keep the name that was set when it was asked for.
    connect(&producer, &BlinkReportProducer::htmlreportChanged, this, [&] {
        for (const char* name : { "zero", "one", "two", "three" }) {
            if (producer.htmlreport().contains(QStringLiteral("<td>Name:</td><td>%1</td>").arg(QLatin1String(name))))
                published << QLatin1String(name);
        }
    });

    {
        // The running report waits for the week files while three more are asked for.
        std::unique_lock files(Blinklog::BlinklogFile::__iosync);
        producer.setPatientName(QStringLiteral("zero"));
        producer.generateReport();
        // Waits until the first request has been taken up. While it was still pending, "one" could
        // replace it and "zero" would never be published.
        QTRY_VERIFY(!producer.hasPendingJob());
        for (const char* name : { "one", "two", "three" }) {
            producer.setPatientName(QLatin1String(name));
            producer.generateReport();
        }
        // Each request replaced the one waiting before it, so only "three" is left. The lock ends
        // with this block and lets the running report go on.
        QVERIFY(producer.hasPendingJob());
    }
    QTRY_COMPARE(published, QStringList({ "zero", "three" }));
    QVERIFY(producer.reportReady());
    QVERIFY(producer.reportUrl().toString().startsWith(QLatin1String("palvento:report-")));
    // Leaves time for a late "one" or "two" to appear before the list is compared again.
    QTest::qWait(300);
    QCOMPARE(published, QStringList({ "zero", "three" }));
}

PALVENTO_TEST_MAIN_WITH_APPLICATION(ReportProducerTest, QGuiApplication)

#include "tst_report_producer.moc"
