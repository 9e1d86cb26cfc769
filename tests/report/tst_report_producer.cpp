// The report producer with a real settings file: the report settings it loads, normalises and
// stores, the proposed file name, the file a save dialog's choice names, dates in local year,
// month and day, and the job queue that keeps only the newest waiting report.

#include "ReportTestSupport.h"
#include "support/TestIsolation.h"

#include "report/BlinkReportProducer.h"
#include "report/FileDialogChoice.h"

#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
    void chosenFileAsTyped_data();
    void chosenFileAsTyped();
    void everyCharacterAsTyped();
    void dialogLimits_data();
    void dialogLimits();
    void datesPassAsLocalYearMonthDay();
    void quickRequestsLeaveTheNewest();

private:
    std::unique_ptr<QSettings> freshStore();

    QTemporaryDir m_dir;
    int m_storeCount = 0;
};

std::unique_ptr<QSettings> ReportProducerTest::freshStore()
{
    return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("store%1.conf").arg(++m_storeCount)),
                                       QSettings::IniFormat);
}

void ReportProducerTest::init()
{
    QVERIFY(m_dir.isValid());
}

void ReportProducerTest::freshInstallation()
{
    auto store = freshStore();
    BlinkReportProducer producer(store.get());
    QCOMPARE(producer.dateFormat(), 15);
    QCOMPARE(producer.patientName(), QString());
    QVERIFY(producer.includeDailyBreakdown());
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
    QCOMPARE(producer.startdate().daysTo(producer.enddate()), qint64(7));
    // Defaults are not written to the store.
    QCOMPARE(store->allKeys(), QStringList());
}

void ReportProducerTest::storedValuesAreNormalisedAndWrittenBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<QVariant>("writtenBack");

    QTest::newRow("unknown date format") << "ReportDateFormat" << QVariant(99) << "dateFormat" << QVariant(12) << QVariant(12);
    QTest::newRow("known date format") << "ReportDateFormat" << QVariant(17) << "dateFormat" << QVariant(17) << QVariant(17);
    QTest::newRow("confidence above 90") << "ReportMinimumConfidence" << QVariant(95) << "minimumConfidence" << QVariant(90)
                                         << QVariant(90);
    QTest::newRow("short break in seconds") << "ReportBreaktimeShort" << QVariant(150) << "breaktimeShort" << QVariant(2)
                                            << QVariant(120);
    QTest::newRow("merge gap above 6000 s") << "ReportMergeSessionsWithBreakBelow" << QVariant(7000)
                                            << "mergeSessionsWithBreakBelow" << QVariant(6000) << QVariant(6000);
    QTest::newRow("negative merge gap") << "ReportMergeSessionsWithBreakBelow" << QVariant(-5)
                                        << "mergeSessionsWithBreakBelow" << QVariant(0) << QVariant(0);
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
    QCOMPARE(producer.property(property.toLatin1()).toInt(), loaded.toInt());
    QCOMPARE(store->value(key).toInt(), writtenBack.toInt());
}

void ReportProducerTest::settersStoreTheirKeys()
{
    auto store = freshStore();
    {
        BlinkReportProducer producer(store.get());
        QSignalSpy confidenceChanged(&producer, &BlinkReportProducer::minimumConfidenceChanged);
        producer.setMinimumConfidence(29);
        producer.setMinimumConfidence(29);
        QCOMPARE(confidenceChanged.count(), 1);
        producer.setBreaktimeShort(4);
        producer.setMergeSessionsWithBreakBelow(7000);
        producer.setDateFormat(16);
        producer.setPatientName(QStringLiteral("Erika Mustermann"));
        producer.setOpenPdfAfterExport(false);
        producer.setSelectedPrinter(2);
        QCOMPARE(store->value("ReportMinimumConfidence").toInt(), 29);
        QCOMPARE(store->value("ReportBreaktimeShort").toInt(), 240);
        QCOMPARE(store->value("ReportMergeSessionsWithBreakBelow").toInt(), 6000);
    }
    // Across a restart.
    BlinkReportProducer producer(store.get());
    QCOMPARE(producer.minimumConfidence(), 29);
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

    producer.setLowBlinkrateToTrack(5.0, 3);
    QCOMPARE(store->allKeys(), QStringList());

    producer.setLowBlinkrateToTrack(5.0, 1);
    QCOMPARE(producer.lowBlinkrateToTrack2(), 5.0);
    QCOMPARE(store->value("ReportLowBlinkrateThreshold1").toDouble(), 5.0);
    // The interface shows a threshold from its property: a change must be announced.
    QCOMPARE(second.count(), 1);
    producer.setLowBlinkrateToTrack2(5.0);
    QCOMPARE(second.count(), 1);
}

void ReportProducerTest::readingTheStoreWritesNothing()
{
    auto store = freshStore();
    store->setValue("ReportDateFormat", 99);
    store->setValue("ReportMinimumConfidence", 95);
    store->setValue("ReportBreaktimeLong", 900);
    const BlinkReport::Settings settings = BlinkReportProducer::settingsFromStore(*store);
    QCOMPARE(settings.dateFormat, 12);
    QCOMPARE(settings.minimumConfidence, 0.9);
    QCOMPARE(settings.breaktimeLong, qint64(15));
    QCOMPARE(store->value("ReportDateFormat").toInt(), 99);
    QCOMPARE(store->value("ReportMinimumConfidence").toInt(), 95);
}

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

namespace {

// What Qt Quick's own file dialog (Qt 6.4) hands over for a text typed into its file-name field
// in folderPath: the folder's path, "/" and the text, parsed as a URL (ui_history_page drives the
// real dialog).
QUrl typedInDialog(const QString& folderPath, const QString& typed)
{
    return QUrl(folderPath + "/" + typed);
}

} // namespace

void ReportProducerTest::chosenFileAsTyped_data()
{
    QTest::addColumn<QString>("folderPath");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a name") << "/home/u/Documents" << "r.pdf" << "/home/u/Documents/r.pdf";
    QTest::newRow("a name with #") << "/home/u/Documents" << "r#2.pdf" << "/home/u/Documents/r#2.pdf";
    QTest::newRow("a name with ? and a space") << "/d" << "a b?.pdf" << "/d/a b?.pdf";
    QTest::newRow("a name with #, ? after it") << "/d" << "r#4 ?.pdf" << "/d/r#4 ?.pdf";
    QTest::newRow("a name with ?, # after it, both twice") << "/d" << "q?a#b?c#d.pdf" << "/d/q?a#b?c#d.pdf";
    QTest::newRow("a name ending in ? and #") << "/d" << "x?#" << "/d/x?#";
    QTest::newRow("a name beyond ASCII") << "/d" << QStringLiteral("Größe 日本語.pdf")
                                         << QStringLiteral("/d/Größe 日本語.pdf");
    QTest::newRow("a name beyond ASCII after # and ?") << "/d" << QStringLiteral("a#ä?é.pdf")
                                                       << QStringLiteral("/d/a#ä?é.pdf");
    QTest::newRow("a lone %") << "/d" << "100% done.pdf" << "/d/100% done.pdf";
    // Escapes that the URL keeps apart from their characters stay as typed.
    QTest::newRow("%2F: a name, not a folder") << "/d" << "x%2Fy.pdf" << "/d/x%2Fy.pdf";
    QTest::newRow("%23 and %3F") << "/d" << "r%232%3F.pdf" << "/d/r%232%3F.pdf";
    QTest::newRow("%23 and %3F after ?") << "/d" << "r?%23%3F.pdf" << "/d/r?%23%3F.pdf";
    QTest::newRow("%23 and %3F after #") << "/d" << "r#%23%3F.pdf" << "/d/r#%23%3F.pdf";
    QTest::newRow("%3A") << "/d" << "a%3Ab.pdf" << "/d/a%3Ab.pdf";
    QTest::newRow("a relative path") << "/d" << "sub/r.pdf" << "/d/sub/r.pdf";
    QTest::newRow("an absolute path") << "/d" << "/tmp/out/r.pdf" << "/tmp/out/r.pdf";
    QTest::newRow("an absolute path with #") << "/d" << "/tmp/out/r#2.pdf" << "/tmp/out/r#2.pdf";
    QTest::newRow("an absolute path with ?") << "/d" << "/tmp/a b?.pdf" << "/tmp/a b?.pdf";
    QTest::newRow("a folder named with #, ? and a space") << "/d/h#1 ?x" << "n?.pdf" << "/d/h#1 ?x/n?.pdf";
    QTest::newRow("a folder named with %41") << "/d/x%41" << "n.pdf" << "/d/x%41/n.pdf";
    QTest::newRow("a folder named with %2f") << "/d/x%2fy" << "n.pdf" << "/d/x%2fy/n.pdf";
    QTest::newRow("a folder ending in a slash") << "/d/" << "n.pdf" << "/d//n.pdf";
    QTest::newRow("an absolute path from a folder named with #") << "/d/h#1" << "/tmp/r.pdf" << "/tmp/r.pdf";
    QTest::newRow("an absolute path from the root folder") << "/" << "/tmp/r#.pdf" << "/tmp/r#.pdf";
}

void ReportProducerTest::chosenFileAsTyped()
{
    QFETCH(QString, folderPath);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(FileDialogChoice::localPath(QUrl::fromLocalFile(folderPath), typedInDialog(folderPath, typed)), expected);
    // A file picked in the list comes as its file URL.
    QCOMPARE(FileDialogChoice::localPath(QUrl::fromLocalFile(folderPath), QUrl::fromLocalFile(expected)), expected);
}

void ReportProducerTest::everyCharacterAsTyped()
{
    // Each printable ASCII character and its escape, typed into the name, after a "?" and after a
    // "#": the character always comes back as typed, and its escape too, unless the dialog made
    // the same URL of both (then both name the file with the character).
    const QString folder = QStringLiteral("/d");
    for (const QString& lead : { QStringLiteral("n"), QStringLiteral("n?q"), QStringLiteral("n#f") }) {
        for (char16_t c = 0x20; c < 0x7f; ++c) {
            const QString character = lead + QChar(c) + "z";
            const QString escape = lead + QStringLiteral("%%1").arg(int(c), 2, 16, QLatin1Char('0')).toUpper() + "z";
            const bool alike = typedInDialog(folder, character) == typedInDialog(folder, escape);
            QCOMPARE(FileDialogChoice::localPath(QUrl::fromLocalFile(folder), typedInDialog(folder, character)),
                     "/d/" + character);
            QCOMPARE(FileDialogChoice::localPath(QUrl::fromLocalFile(folder), typedInDialog(folder, escape)),
                     "/d/" + (alike ? character : escape));
        }
    }
}

void ReportProducerTest::dialogLimits_data()
{
    // Two texts the dialog makes into the same URL, and the file both name; or a text whose URL
    // names no file that can be told exactly (no second text, no file).
    QTest::addColumn<QString>("folderPath");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sameAs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("%20 reads as a space") << "/d" << "a%20b.pdf" << "a b.pdf" << "/d/a b.pdf";
    QTest::newRow("%41 reads as A") << "/d" << "%41.pdf" << "A.pdf" << "/d/A.pdf";
    QTest::newRow("%25 reads as %") << "/d" << "100%25.pdf" << "100%.pdf" << "/d/100%.pdf";
    QTest::newRow("%C3%A4 reads as ä") << "/d" << "%C3%A4.pdf" << QStringLiteral("ä.pdf") << QStringLiteral("/d/ä.pdf");
    QTest::newRow("%5C reads as a backslash") << "/d" << "a%5Cb.pdf" << "a\\b.pdf" << "/d/a\\b.pdf";
    QTest::newRow("%2f reads as %2F") << "/d" << "x%2fy.pdf" << "x%2Fy.pdf" << "/d/x%2Fy.pdf";
    QTest::newRow("a name in the root folder: the URL's host") << "/" << "Report.pdf" << QString() << QString();
    QTest::newRow("a relative path in the root folder") << "/" << "tmp/r.pdf" << QString() << QString();
}

void ReportProducerTest::dialogLimits()
{
    QFETCH(QString, folderPath);
    QFETCH(QString, typed);
    QFETCH(QString, sameAs);
    QFETCH(QString, expected);
    const QUrl folder = QUrl::fromLocalFile(folderPath);
    if (!sameAs.isEmpty())
        QCOMPARE(typedInDialog(folderPath, typed), typedInDialog(folderPath, sameAs));
    QCOMPARE(FileDialogChoice::localPath(folder, typedInDialog(folderPath, typed)), expected);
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
        QTRY_VERIFY(!producer.hasPendingJob());
        for (const char* name : { "one", "two", "three" }) {
            producer.setPatientName(QLatin1String(name));
            producer.generateReport();
        }
        QVERIFY(producer.hasPendingJob());
    }
    QTRY_COMPARE(published, QStringList({ "zero", "three" }));
    QVERIFY(producer.reportReady());
    QVERIFY(producer.reportUrl().toString().startsWith(QLatin1String("palvento:report-")));
    QTest::qWait(300);
    QCOMPARE(published, QStringList({ "zero", "three" }));
}

PALVENTO_TEST_MAIN_WITH_APPLICATION(ReportProducerTest, QGuiApplication)

#include "tst_report_producer.moc"
