// The "History" page in the real window on a virtual X display, with the real App, its report
// producer and week files written by the test: the date pickers show and set local days (the
// test runs in New York, west of UTC), Create Report shows the report in the web view and widens
// the window until the whole report fits at once, Save PDF writes an A4 PDF holding the report,
// and a failed export is shown to the user and keeps the last PDF location. The page's
// screenshot and the PDF's first page are kept.

#include "UiFixture.h"
#include "report/PdfTools.h"
#include "report/ReportTestSupport.h"
#include "support/TestIsolation.h"

#include "config/GlobalConfig.h"
#include "report/BlinkReportProducer.h"

#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportTestSupport;

namespace {

// A report and its PDF take seconds on a quiet machine, much longer on a loaded one.
constexpr int kReportTimeoutMs = 200000;

QDateTime localMidnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// Takes the result a script in the web view hands to its callback.
class ScriptResult : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void take(const QVariant& result)
    {
        value = result;
        taken = true;
    }

    QVariant value;
    bool taken = false;
};

} // namespace

class HistoryPageTest : public QObject
{
    Q_OBJECT

public:
    explicit HistoryPageTest(UiFixture& fixture) : ui(fixture) {}

private slots:
    void initTestCase();
    void cleanup();

    void datePickersShowAndSetLocalDays();
    void createReportShowsTheReport();
    void nextReportKeepsTheWindowWidth();
    void savePdfWritesTheReport();
    void failedExportIsShownAndKeepsTheLastLocation();
    void thresholdBoxesShowAndSetTheirOwnThreshold();

private:
    QQuickItem* item(const char* name) { return ui.find<QQuickItem>(QLatin1String(name)); }
    void click(QQuickItem* target) { QTest::mouseClick(ui.window(), Qt::LeftButton, {}, UiFixture::centreOf(target)); }
    // Proposes file in the save dialog and accepts it, as a user choosing that file does.
    void saveAs(const QString& file);
    // What script (JavaScript run in the report view's page) hands back.
    QVariant inReportView(const QString& script);
    // Empty when the whole report fits in the view, with no horizontal scroll bar; else why not.
    QString reportFitError();

    UiFixture& ui;
    BlinkReportProducer* producer = nullptr;
    QTemporaryDir folder;
    int fittedWindowWidth = 0;
};

void HistoryPageTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("PALVENTO_TEST_ROOT").isEmpty(), "run through the test runner (private folders)");
    QVERIFY(folder.isValid());
    UiFixture::watchWarnings();
    ui.start();
    producer = ui.app().reportProducer();
    // A test must not open a PDF viewer.
    producer->setOpenPdfAfterExport(false);

    // Two days of screen time in the week files the application reads: 20 minutes on 10 March
    // at 12 blinks per minute, 30 minutes on 11 March at 10.
    std::vector<Blinklog::Event> events;
    appendSession(events, { localMidnight(QDate(2025, 3, 10)).addSecs(10 * 3600),
                            localMidnight(QDate(2025, 3, 10)).addSecs(10 * 3600 + 20 * 60) });
    appendSession(events, { localMidnight(QDate(2025, 3, 11)).addSecs(14 * 3600),
                            localMidnight(QDate(2025, 3, 11)).addSecs(14 * 3600 + 30 * 60), 10 });
    QVERIFY(writeWeekFiles(events));

    QVERIFY(ui.window());
    // A first run's width, which a report does not fit beside the side bar.
    ui.window()->resize(860, 860);
    QTRY_VERIFY(ui.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(static_cast<QWindow*>(ui.window())));
    ui.find("pages")->setProperty("currentIndex", 1);
    QTRY_VERIFY(item("reportView"));
    // Until there is a report, the view shows the introduction in the interface's language; the
    // test locale "C" has none of its own, and the English one stands in for it.
    QTRY_VERIFY(item("reportView")->property("url").toUrl().toString().endsWith("/reportintro-en.html"));
    GlobalConfig::instance()->setLanguage(QStringLiteral("es_ES"));
    QTRY_VERIFY(item("reportView")->property("url").toUrl().toString().endsWith("/reportintro-es.html"));
    GlobalConfig::instance()->setLanguage(QStringLiteral("en_US"));
    QTRY_VERIFY(item("reportView")->property("url").toUrl().toString().endsWith("/reportintro-en.html"));
    // The translated date formats are new entries; the box still shows the report's format.
    QVERIFY(item("dateFormatComboBox"));
    QCOMPARE(item("dateFormatComboBox")->property("currentValue").toInt(), producer->dateFormat());
    QTRY_VERIFY(!item("reportView")->property("loading").toBool());
    QTest::qWait(3000); // a new web engine takes a while to show its first page
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-introduction")));
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void HistoryPageTest::cleanup()
{
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void HistoryPageTest::datePickersShowAndSetLocalDays()
{
    // Loading the page leaves the producer's range alone: the last seven days up to today.
    QCOMPARE(producer->enddate(), QDate::currentDate());
    QCOMPARE(producer->startdate(), QDate::currentDate().addDays(-7));
    // The pickers start on the producer's days: a day handed over as a date would show the
    // evening before here.
    QCOMPARE(item("reportFrom")->property("currentDate").toDateTime().toLocalTime().date(), producer->startdate());
    QCOMPARE(item("reportTo")->property("currentDate").toDateTime().toLocalTime().date(), producer->enddate());

    // A day picked is the day the report covers.
    item("reportTo")->setProperty("currentDate", localMidnight(QDate(2025, 3, 11)));
    item("reportFrom")->setProperty("currentDate", localMidnight(QDate(2025, 3, 9)));
    QCOMPARE(producer->enddate(), QDate(2025, 3, 11));
    QCOMPARE(producer->startdate(), QDate(2025, 3, 9));
}

void HistoryPageTest::createReportShowsTheReport()
{
    QQuickItem* view = item("reportView");
    QObject* busy = ui.find("reportBusyIndicator");
    QVERIFY(busy);
    QVERIFY(!item("savePdfButton")->isEnabled());
    QSignalSpy loaded(view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)));

    click(item("createReportButton"));
    QVERIFY(busy->property("opened").toBool() || busy->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(producer->reportReady(), kReportTimeoutMs);
    // The busy pop-up stays until the view has loaded the report.
    QTRY_VERIFY_WITH_TIMEOUT(!busy->property("visible").toBool(), kReportTimeoutMs);
    QCOMPARE(view->property("url").toUrl(), producer->reportUrl());
    QVERIFY(!view->property("loading").toBool());
    // A report is a sheet of A4 paper on grey: far wider than the introduction's box.
    QTRY_VERIFY(view->property("contentsSize").toSizeF().width() > 700);
    QVERIFY(item("savePdfButton")->isEnabled());

    QVERIFY(producer->htmlreport().contains(QLatin1String("03/09/2025 - 03/11/2025")));
    QCOMPARE(overviewRow(producer->htmlreport(), QStringLiteral("03/10/2025")).mid(0, 3),
             QStringList({ "03/10/2025", "0:20", "1" }));

    // The first report after the introduction widens the window until the whole report fits.
    QTRY_COMPARE(reportFitError(), QString());
    fittedWindowWidth = ui.window()->width();
    QVERIFY2(fittedWindowWidth > 860, qPrintable(QString::number(fittedWindowWidth)));

    QTest::qWait(500); // the view's first frame after the load
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-page")));
}

void HistoryPageTest::nextReportKeepsTheWindowWidth()
{
    QVERIFY(fittedWindowWidth > 0);
    QQuickItem* view = item("reportView");
    QSignalSpy loaded(view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)));
    click(item("createReportButton"));
    QTRY_VERIFY_WITH_TIMEOUT(view->property("url").toUrl() == producer->reportUrl() && loaded.count() >= 2
                                 && !view->property("loading").toBool(),
                             kReportTimeoutMs);
    // The page's own measurement after the load is answered before this one.
    QCOMPARE(reportFitError(), QString());
    QCOMPARE(ui.window()->width(), fittedWindowWidth);
}

QVariant HistoryPageTest::inReportView(const QString& script)
{
    ScriptResult result;
    QJSEngine::setObjectOwnership(&result, QJSEngine::CppOwnership);
    const QJSValue callback = ui.app().qmlEngine()->newQObject(&result).property(QStringLiteral("take"));
    if (!QMetaObject::invokeMethod(item("reportView"), "runJavaScript", Q_ARG(QString, script),
                                   Q_ARG(QJSValue, callback)))
        return {};
    if (!QTest::qWaitFor([&result] { return result.taken; }, 20000))
        return {};
    return result.value;
}

QString HistoryPageTest::reportFitError()
{
    // The page's width beyond the view, the height of a horizontal scroll bar, and the right edge
    // of the widest table against the view's inner width, in CSS pixels.
    const QVariantList m = inReportView(QStringLiteral(
        "[document.documentElement.scrollWidth - document.documentElement.clientWidth,"
        " window.innerHeight - document.documentElement.clientHeight,"
        " Math.max(...Array.from(document.querySelectorAll('table'), t => t.getBoundingClientRect().right)),"
        " document.documentElement.clientWidth]")).toList();
    if (m.size() != 4)
        return QStringLiteral("no answer from the view");
    if (m.at(0).toDouble() > 0 || m.at(1).toDouble() > 0 || m.at(2).toDouble() > m.at(3).toDouble())
        return QStringLiteral("report cut: %1 px beyond the view, horizontal scroll bar %2 px, table ends at %3 of %4 px")
            .arg(m.at(0).toDouble()).arg(m.at(1).toDouble()).arg(m.at(2).toDouble()).arg(m.at(3).toDouble());
    return {};
}

void HistoryPageTest::saveAs(const QString& file)
{
    click(item("savePdfButton"));
    QObject* dialog = ui.find("exportPdfDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("visible").toBool());
    // The proposal: the documents folder and the range in the file-name pattern.
    QVERIFY2(dialog->property("selectedFile").toUrl().toLocalFile().endsWith("/Documents/03.09.2025-03.11.2025.pdf"),
             qPrintable(dialog->property("selectedFile").toUrl().toString()));
    auto* name = ui.find<QQuickItem>(QStringLiteral("fileNameTextField"));
    QVERIFY(name);
    QTRY_COMPARE(name->property("text").toString(), QStringLiteral("03.09.2025-03.11.2025.pdf"));

    // The user goes to the folder, types the name and saves.
    const QFileInfo target(file);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(target.absolutePath()));
    click(name);
    QTRY_VERIFY(name->hasActiveFocus());
    QTest::keyClick(ui.window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : target.fileName())
        QTest::keyClick(ui.window(), c.toLatin1());
    QTest::keyClick(ui.window(), Qt::Key_Return);
    if (dialog->property("visible").toBool())
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void HistoryPageTest::savePdfWritesTheReport()
{
    QVERIFY(producer->reportReady());
    QSignalSpy located(producer, &BlinkReportProducer::pdfDocumentLocationChanged);
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    saveAs(file);
    QTRY_COMPARE_WITH_TIMEOUT(located.count(), 1, kReportTimeoutMs);
    QCOMPARE(producer->pdfDocumentLocation(), file);

    QVERIFY2(PdfTools::isA4(file), qPrintable(PdfTools::info(file, "Page size")));
    const QString text = PdfTools::text(file);
    for (const char* expected : { "Screen Time and Eye Blink Patterns", "03/09/2025 - 03/11/2025", "Daily Average:",
                                  "12.00", "10.00", "No data recorded." })
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    static const QRegularExpression days(
        QStringLiteral("03/10/2025\\s+0:20\\s+1\\s+0:20\\s+0:20.*\\n(.*\\n)*.*03/11/2025\\s+0:30\\s+1\\s+0:30\\s+0:30"));
    QVERIFY2(days.match(text).hasMatch(), qPrintable(text));

    QVERIFY(PdfTools::keepFirstPage(file, QStringLiteral("history-report-page1")));
}

void HistoryPageTest::failedExportIsShownAndKeepsTheLastLocation()
{
    const QString lastGood = producer->pdfDocumentLocation();
    QVERIFY(!lastGood.isEmpty());
    QSignalSpy errors(&ui.app(), &App::errorMessageIssued);
    // A name taken by a folder: no file can be written there.
    const QString bad = folder.filePath(QStringLiteral("taken.pdf"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken.pdf")));
    saveAs(bad);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kReportTimeoutMs);
    QVERIFY2(errors.at(0).at(0).toString().contains(bad), qPrintable(errors.at(0).at(0).toString()));
    QTRY_VERIFY(ui.find("errorDialog")->property("visible").toBool());
    QCOMPARE(producer->pdfDocumentLocation(), lastGood);
    QVERIFY(QFileInfo(bad).isDir());
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-export-error")));
    QVERIFY(QMetaObject::invokeMethod(ui.find("errorDialog"), "close"));
}

void HistoryPageTest::thresholdBoxesShowAndSetTheirOwnThreshold()
{
    auto thresholds = [this] {
        return QList<double> { producer->lowBlinkrateToTrack1(), producer->lowBlinkrateToTrack2(),
                               producer->lowBlinkrateToTrack3() };
    };
    const QList<double> before = thresholds();
    QList<double> expected = before;
    for (int k = 0; k < 3; ++k) {
        QObject* box = ui.find(QStringLiteral("lowBlinkrateSpinBox%1").arg(k + 1));
        QVERIFY(box);
        QCOMPARE(box->property("realValue").toDouble(), before.at(k));
        // A user's step up by 0.3: the box's own value changed, then its modification signal.
        box->setProperty("value", box->property("value").toInt() + 3);
        QVERIFY(QMetaObject::invokeMethod(box, "valueModified"));
        expected[k] = (qRound(before.at(k) * 10) + 3) / 10.0; // as the box divides its count
        QCOMPARE(thresholds(), expected);
        QCOMPARE(box->property("realValue").toDouble(), expected.at(k));
    }
    for (int k = 0; k < 3; ++k)
        producer->setLowBlinkrateToTrack(before.at(k), k);

    QObject* tabs = ui.find("reportTabBar");
    QVERIFY(tabs);
    tabs->setProperty("currentIndex", 1);
    QTRY_VERIFY(item("lowBlinkrateSpinBox3")->isVisible());
    QTest::qWait(500); // the page's first frame
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-options")));
    tabs->setProperty("currentIndex", 0);
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    if (qEnvironmentVariableIsEmpty("PALVENTO_TEST_ROOT"))
        qFatal("run through the test runner (private folders)");
    UiFixture fixture;
    HistoryPageTest test(fixture);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HistoryPage.moc"
