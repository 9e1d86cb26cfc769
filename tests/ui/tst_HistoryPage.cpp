// The "History" page in the real window on a virtual 1280x800 X display with a window manager
// (openbox), with the real App, its report producer and week files written by the test: the
// date pickers show and set local days (the test runs in New York, west of UTC), Create Report
// shows the report in the web view and widens the window until the whole report fits at once, as
// far as the screen allows, with the window and its frame kept on the screen. Save PDF opens the
// real save dialog (Qt's widget file dialog: the test's desktop offers none of its own) on a
// folder that exists with the proposed name filled in, its button reads "Save", and it writes an
// A4 PDF holding the report exactly where the user's choice names it (a typed name or absolute
// path with "#", "?", "%", spaces and letters beyond ASCII too, in any folder, the root folder
// included, a path through "..", "." or a symbolic link where the system puts it, and over an
// existing file once the user agreed); a file in the dialog's folder whose
// name is markup naming a named pipe is listed by its name and never opened; a failed export is
// shown to the user, with the path as typed, and keeps the last PDF location. In every interface
// language, in the smallest window, the advanced options show their scroll bar before any
// scrolling and scroll until the last of them is fully in view; there the wheel (turned through
// the X server) over a blink-rate box scrolls the options and leaves the threshold and the
// settings file alone, until a click into the box's text gives it the keyboard focus. The page's,
// the dialog's and the screen's screenshots and the PDF's first page are kept.

#include "UiFixture.h"
#include "report/PdfTools.h"
#include "report/ReportTestSupport.h"
#include "support/LinkedFolders.h"
#include "support/TestIsolation.h"
#include "support/WatchedPipe.h"
#include "support/XTestClient.h"

#include "config/GlobalConfig.h"
#include "report/BlinkReportProducer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QJSEngine>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QQuickItem>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace ReportTestSupport;

namespace {

// A report and its PDF take seconds on a quiet machine, much longer on a loaded one.
constexpr int kReportTimeoutMs = 200000;

QDateTime localMidnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// Whether done() came true within timeoutMs, in short waits that keep the events flowing.
// (QTest::qWaitFor hands its whole remaining time to processEvents, which the web engine's steady
// stream of events keeps busy for seconds after the condition is met.)
template <typename Condition>
bool waitUntil(Condition done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The file name the page proposes for the test's range.
const QString kProposedName = QStringLiteral("03.09.2025-03.11.2025.pdf");

// The test's screen, and the window's size and place as a run started with "--windowed" left
// them: a report does not fit beside the side bar at that width.
const QRect kScreen(0, 0, 1280, 800);
const QRect kStartGeometry(221, 140, 840, 520);

// The line of the settings file on disk that holds key; empty when it holds none.
QString storedLine(const QString& key)
{
    GlobalConfig::instance()->sync();
    QFile file(QSettings(QStringLiteral("WDX"), QStringLiteral("Palvento")).fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = key.toUtf8() + '=';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.trimmed());
    }
    return {};
}

// Every file below folderPath.
QStringList filesBelow(const QString& folderPath)
{
    QStringList files;
    QDirIterator it(folderPath, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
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
    void cleanupTestCase();
    void cleanup();

    void datePickersShowAndSetLocalDays();
    void createReportShowsTheReport();
    void nextReportKeepsTheWindowWidth();
    void widenedWindowStaysOnTheScreen_data();
    void widenedWindowStaysOnTheScreen();
    void saveDialogOpensOnAFolderThatExists_data();
    void saveDialogOpensOnAFolderThatExists();
    void saveButtonReadsSave_data();
    void saveButtonReadsSave();
    void markupFileNameOpensNoFile();
    void savePdfWritesTheReport();
    void typedPathIsUsedAsTyped_data();
    void typedPathIsUsedAsTyped();
    void failedExportIsShownAndKeepsTheLastLocation_data();
    void failedExportIsShownAndKeepsTheLastLocation();
    void thresholdBoxesShowAndSetTheirOwnThreshold();
    void optionsScrollToTheirLastControl_data();
    void optionsScrollToTheirLastControl();
    void thresholdBoxTakesTheWheelOnlyWithTheFocus();

private:
    QQuickItem* item(const char* name) { return ui.find<QQuickItem>(QLatin1String(name)); }
    void click(QQuickItem* target) { QTest::mouseClick(ui.window(), Qt::LeftButton, {}, UiFixture::centreOf(target)); }
    // The save dialog: Qt's file dialog, a window of its own, made when it first opens and kept
    // (hidden) after it closed; null before.
    static QFileDialog* fileDialog();
    // The save dialog while it shows; null while none shows.
    static QFileDialog* shownFileDialog();
    // The dialog's view of the folder it is in.
    static QAbstractItemView* fileList(QFileDialog* dialog);
    // The names the dialog's list shows for the folder it is in.
    static QStringList listedNames(QFileDialog* dialog);
    // The folder the dialog's list shows.
    static QString listedFolder(QFileDialog* dialog);
    // Opens the save dialog with the Save PDF button and checks its proposal: the range's file
    // name filled in, in the folder it opens on, which exists; null when it did not show so.
    QFileDialog* openSaveDialog();
    // In the open save dialog, goes to folderPath, types text into the file-name field and
    // presses Save, as a user does; a question whether to replace an existing file is answered
    // Yes, and its text kept in replaceQuestion.
    void typeAndSave(const QString& folderPath, const QString& text, QString* replaceQuestion = nullptr);
    // Clicks the file named name in the open dialog's list, in folderPath, and presses Save.
    void pickAndSave(const QString& folderPath, const QString& name, QString* replaceQuestion);
    // Goes to folderPath in the open dialog and waits until its list shows that folder.
    void goToFolder(QFileDialog* dialog, const QString& folderPath);
    // Presses the dialog's Save button and waits until the dialog is gone; see typeAndSave.
    void pressSave(QFileDialog* dialog, QString* replaceQuestion);
    // Saves as file, typing its name in its folder.
    void saveAs(const QString& file);
    // Makes a choice in the save dialog and waits for the export it starts; the file written, or
    // the error shown to the user.
    QString exportAfter(const std::function<void()>& choose);
    // The dialog's accept and reject buttons.
    static QPushButton* dialogButton(QFileDialog* dialog, QDialogButtonBox::StandardButton button);
    // Keeps a screenshot of the dialog and one of the whole screen with it.
    void keepDialog(QFileDialog* dialog, const QString& name);
    // What script (JavaScript run in the report view's page) hands back.
    QVariant inReportView(const QString& script);
    // Empty when the whole report fits in the view, with no horizontal scroll bar; else why not.
    QString reportFitError();
    // Where the main window (without its frame) and its frame lie on the X server's screen.
    QRect windowOnScreen() { return x.windowGeometry(static_cast<xcb_window_t>(ui.window()->winId())); }
    QRect frameOnScreen() { return x.frameGeometry(static_cast<xcb_window_t>(ui.window()->winId())); }
    // Waits until the X server and the window agree on where the window is, and it has stayed
    // there for a moment (the window manager may answer a request in steps); false if it never
    // settles.
    bool windowSettled();
    // Places the main window (without its frame) at geometry and waits until it is there.
    void placeWindow(const QRect& geometry);
    // The Advanced Options tab in the smallest window, where its options scroll: their scroll
    // view, or null. cleanup() goes back to the first tab.
    QQuickItem* optionsInSmallestWindow();
    // Creates a report and waits until the view has loaded it.
    void createReport();
    // Empty when the whole window, frame included, lies on the screen's available area; else
    // where it lies.
    QString windowOffScreenError();
    // Keeps a screenshot of the whole screen, the window manager's frames included.
    void keepScreen(const QString& name);
    // Moves the pointer to the middle of target through the X server and presses the given
    // mouse button there `times` times (4 turns the wheel up a notch, 5 down).
    void pressThroughX(QQuickItem* target, int button, int times = 1);

    UiFixture& ui;
    BlinkReportProducer* producer = nullptr;
    QTemporaryDir folder;
    int fittedWindowWidth = 0;
    QProcess windowManager;
    XTestClient x;
};

void HistoryPageTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("PALVENTO_TEST_ROOT").isEmpty(), "run through the test runner (private folders)");
    QVERIFY(folder.isValid());
    UiFixture::watchWarnings();
    // A window manager that frames the window and places it where the program asks.
    windowManager.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    QVERIFY2(windowManager.waitForStarted(), "openbox is part of the test dependencies");
    QTRY_VERIFY_WITH_TIMEOUT(x.windowManagerRunning(), 10000);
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
    QTRY_VERIFY(ui.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(static_cast<QWindow*>(ui.window())));
    QCOMPARE(ui.window()->screen()->geometry(), kScreen);
    QCOMPARE(ui.window()->screen()->availableGeometry(), kScreen);
    placeWindow(kStartGeometry);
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

void HistoryPageTest::cleanupTestCase()
{
    windowManager.terminate();
    windowManager.waitForFinished(5000);
}

void HistoryPageTest::cleanup()
{
    // A test that failed with the save dialog open leaves it to the next one closed.
    if (QFileDialog* dialog = shownFileDialog()) {
        dialog->reject();
        QTRY_VERIFY(!ui.find("exportPdfDialog")->property("visible").toBool());
    }
    if (QObject* zoom = ui.find("zoomBox"))
        zoom->setProperty("value", 100);
    if (QObject* tabs = ui.find("reportTabBar"))
        tabs->setProperty("currentIndex", 0);
    GlobalConfig::instance()->setLanguage(QStringLiteral("en_US"));
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

bool HistoryPageTest::windowSettled()
{
    QRect last;
    int sameReadings = 0;
    return waitUntil(
        [&] {
            const QRect now = windowOnScreen();
            sameReadings = now == last && now == ui.window()->geometry() ? sameReadings + 1 : 0;
            last = now;
            return sameReadings >= 10;
        },
        10000);
}

void HistoryPageTest::placeWindow(const QRect& geometry)
{
    ui.window()->setGeometry(geometry);
    QTRY_COMPARE(windowOnScreen(), geometry);
    QVERIFY(windowSettled());
    QCOMPARE(windowOnScreen(), geometry);
}

QQuickItem* HistoryPageTest::optionsInSmallestWindow()
{
    placeWindow(QRect(kStartGeometry.topLeft(), ui.window()->minimumSize()));
    QObject* tabs = ui.find("reportTabBar");
    if (!tabs)
        return nullptr;
    tabs->setProperty("currentIndex", 1);
    return item("reportOptionsScrollView");
}

void HistoryPageTest::createReport()
{
    QQuickItem* view = item("reportView");
    QSignalSpy loaded(view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)));
    click(item("createReportButton"));
    QTRY_VERIFY_WITH_TIMEOUT(view->property("url").toUrl() == producer->reportUrl() && loaded.count() >= 2
                                 && !view->property("loading").toBool(),
                             kReportTimeoutMs);
    QTRY_VERIFY(!ui.find("reportBusyIndicator")->property("visible").toBool());
}

QString HistoryPageTest::windowOffScreenError()
{
    const QRect area = ui.window()->screen()->availableGeometry();
    const QRect frame = frameOnScreen();
    if (area.contains(frame))
        return {};
    return QStringLiteral("window with its frame at x %1 to %2, y %3 to %4; the screen's area x %5 to %6, y %7 to %8")
        .arg(frame.left()).arg(frame.right()).arg(frame.top()).arg(frame.bottom())
        .arg(area.left()).arg(area.right()).arg(area.top()).arg(area.bottom());
}

void HistoryPageTest::keepScreen(const QString& name)
{
    QTest::qWait(500); // the window's first frame at its new size
    QVERIFY(UiFixture::keepArtefact(ui.window()->screen()->grabWindow(0).toImage(), name));
}

void HistoryPageTest::pressThroughX(QQuickItem* target, int button, int times)
{
    const QPoint at = windowOnScreen().topLeft() + UiFixture::centreOf(target);
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               { "mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                                 QString::number(times), "--delay", "100", QString::number(button) }),
             0);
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
    // With the right edge kept it would reach beyond the screen's left side: it moves right
    // instead, just as far as needed, and the whole window stays on the screen.
    QTRY_COMPARE(reportFitError(), QString());
    QVERIFY(windowSettled());
    fittedWindowWidth = ui.window()->width();
    QVERIFY2(fittedWindowWidth > kStartGeometry.width(), qPrintable(QString::number(fittedWindowWidth)));
    QVERIFY2(kStartGeometry.right() + 1 - fittedWindowWidth < kScreen.left(),
             "the report needs more room than the window's right edge leaves");
    QCOMPARE(windowOffScreenError(), QString());
    QCOMPARE(frameOnScreen().left(), kScreen.left());
    QCOMPARE(windowOnScreen().y(), kStartGeometry.y());

    QTest::qWait(500); // the view's first frame after the load
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-page")));
    keepScreen(QStringLiteral("history-first-report-screen"));
}

void HistoryPageTest::nextReportKeepsTheWindowWidth()
{
    QVERIFY(fittedWindowWidth > 0);
    createReport();
    // The page's own measurement after the load is answered before this one.
    QCOMPARE(reportFitError(), QString());
    QVERIFY(windowSettled());
    QCOMPARE(ui.window()->width(), fittedWindowWidth);
}

void HistoryPageTest::widenedWindowStaysOnTheScreen_data()
{
    // Where the window starts (840 wide), the view's zoom, and whether the window keeps its right
    // edge and the report fits at once.
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("rightEdgeStays");
    QTest::addColumn<bool>("reportFits");
    QTest::newRow("room on the left: the right edge stays") << 400 << 100 << true << true;
    QTest::newRow("100 % from x = 221: moved right as far as needed") << 221 << 100 << false << true;
    QTest::newRow("200 % from x = 221: as wide as the screen, with a scroll bar") << 221 << 200 << false << false;
}

void HistoryPageTest::widenedWindowStaysOnTheScreen()
{
    QFETCH(int, startX);
    QFETCH(int, zoom);
    QFETCH(bool, rightEdgeStays);
    QFETCH(bool, reportFits);
    const QRect start(startX, kStartGeometry.y(), kStartGeometry.width(), kStartGeometry.height());
    placeWindow(start);
    item("zoomBox")->setProperty("value", zoom);
    createReport();
    QVERIFY(waitUntil([this, start] { return ui.window()->width() != start.width(); }, 20000));
    QVERIFY(windowSettled());

    const QRect area = ui.window()->screen()->availableGeometry();
    const QRect window = windowOnScreen();
    const QRect frame = frameOnScreen();
    QVERIFY2(window.width() > start.width(), qPrintable(QString::number(window.width())));
    QCOMPARE(windowOffScreenError(), QString());
    QCOMPARE(window.y(), start.y());
    QCOMPARE(window.height(), start.height());
    if (rightEdgeStays) {
        QCOMPARE(window.right(), start.right());
    } else {
        // Moved right just far enough: the frame touches the screen's left side.
        QVERIFY2(window.right() > start.right(), qPrintable(QString::number(window.right())));
        QCOMPARE(frame.left(), area.left());
    }
    if (reportFits) {
        QCOMPARE(reportFitError(), QString());
    } else {
        // As wide as the screen allows, and the view scrolls sideways over the rest.
        QCOMPARE(frame.width(), area.width());
        QVERIFY(!reportFitError().isEmpty());
        const double scrollBar =
            inReportView(QStringLiteral("window.innerHeight - document.documentElement.clientHeight")).toDouble();
        QVERIFY2(scrollBar > 0, qPrintable(QString::number(scrollBar)));
    }
    keepScreen(QStringLiteral("history-widened-%1-at-%2").arg(startX).arg(zoom));
}

QVariant HistoryPageTest::inReportView(const QString& script)
{
    ScriptResult result;
    QJSEngine::setObjectOwnership(&result, QJSEngine::CppOwnership);
    const QJSValue callback = ui.app().qmlEngine()->newQObject(&result).property(QStringLiteral("take"));
    if (!QMetaObject::invokeMethod(item("reportView"), "runJavaScript", Q_ARG(QString, script),
                                   Q_ARG(QJSValue, callback)))
        return {};
    if (!waitUntil([&result] { return result.taken; }, 20000))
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

QFileDialog* HistoryPageTest::fileDialog()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window))
            return dialog;
    }
    return nullptr;
}

QFileDialog* HistoryPageTest::shownFileDialog()
{
    QFileDialog* dialog = fileDialog();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QAbstractItemView* HistoryPageTest::fileList(QFileDialog* dialog)
{
    // A list of names, or a table of details: the one shown.
    auto* details = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    return details && details->isVisible() ? details : dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
}

QStringList HistoryPageTest::listedNames(QFileDialog* dialog)
{
    QAbstractItemView* list = fileList(dialog);
    if (!list || !list->model())
        return {};
    QStringList names;
    const QModelIndex folder = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(folder); ++row)
        names << list->model()->index(row, 0, folder).data().toString();
    return names;
}

QString HistoryPageTest::listedFolder(QFileDialog* dialog)
{
    QAbstractItemView* list = fileList(dialog);
    return list ? list->rootIndex().data(QFileSystemModel::FilePathRole).toString() : QString();
}

QFileDialog* HistoryPageTest::openSaveDialog()
{
    click(item("savePdfButton"));
    QFileDialog* dialog = nullptr;
    if (!waitUntil([&dialog] { return (dialog = shownFileDialog()) != nullptr; }, 10000)) {
        qWarning() << "no save dialog";
        return nullptr;
    }
    // The window manager gives the new dialog the keyboard.
    if (!QTest::qWaitForWindowActive(dialog)) {
        qWarning() << "the save dialog never became the active window";
        return nullptr;
    }
    // The proposal: the range in the file-name pattern, in the folder the producer names.
    const QString folderPath = producer->pdfSaveFolder().toLocalFile();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const bool proposed = waitUntil([&] {
        return name && name->text() == kProposedName && listedFolder(dialog) == folderPath;
    });
    if (!proposed || !QFileInfo(folderPath).isDir() || dialog->acceptMode() != QFileDialog::AcceptSave
        || dialog->directory().absolutePath() != folderPath || !dialog->isModal()
        || !ui.find("exportPdfDialog")->property("visible").toBool()) {
        qWarning() << "unexpected proposal:" << dialog->directory().absolutePath() << listedFolder(dialog)
                   << (name ? name->text() : QStringLiteral("no name field")) << "instead of" << folderPath
                   << kProposedName;
        return nullptr;
    }
    return dialog;
}

void HistoryPageTest::goToFolder(QFileDialog* dialog, const QString& folderPath)
{
    dialog->setDirectory(folderPath);
    QTRY_COMPARE(listedFolder(dialog), folderPath);
}

void HistoryPageTest::typeAndSave(const QString& folderPath, const QString& text, QString* replaceQuestion)
{
    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    goToFolder(dialog, folderPath);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    // The user clicks into the file-name field, selects what it holds and types over it.
    QTest::mouseClick(name, Qt::LeftButton);
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        // A letter beyond ASCII arrives as a keyboard layout or input method delivers it: a key
        // event with its text.
        if (c.unicode() < 0x80)
            QTest::keyClicks(name, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCOMPARE(name->text(), text);
    pressSave(dialog, replaceQuestion);
}

void HistoryPageTest::pickAndSave(const QString& folderPath, const QString& name, QString* replaceQuestion)
{
    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    goToFolder(dialog, folderPath);
    QAbstractItemView* list = fileList(dialog);
    QVERIFY(list);
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    QVERIFY(model);
    QTRY_VERIFY(listedNames(dialog).contains(name));
    // The list sorts what it has read after a while: the user clicks the entry where it stays.
    const QModelIndex entry = model->index(QDir(folderPath).filePath(name));
    QRect shown;
    int sameReadings = 0;
    QVERIFY(waitUntil([&] {
        const QRect now = list->visualRect(entry);
        sameReadings = now == shown && list->viewport()->rect().contains(now) ? sameReadings + 1 : 0;
        shown = now;
        return sameReadings >= 10;
    }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shown.center());
    QTRY_COMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), name);
    pressSave(dialog, replaceQuestion);
}

void HistoryPageTest::pressSave(QFileDialog* dialog, QString* replaceQuestion)
{
    QPushButton* save = dialogButton(dialog, QDialogButtonBox::Save);
    QVERIFY(save);
    // A list of the names that start like the typed one may have opened below the field; the
    // user closes it first.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name->completer() && name->completer()->popup()->isVisible())
        QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
    QVERIFY(!name->completer() || !name->completer()->popup()->isVisible());
    // The dialog asks before it replaces a file, in a message box of its own that waits for an
    // answer inside the click.
    QTimer answer;
    answer.setInterval(50);
    QString question;
    connect(&answer, &QTimer::timeout, dialog, [dialog, &question] {
        auto* box = dialog->findChild<QMessageBox*>();
        if (!box || !box->isVisible())
            return;
        question = box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    answer.start();
    QTest::mouseClick(save, Qt::LeftButton);
    answer.stop();
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_VERIFY(!ui.find("exportPdfDialog")->property("visible").toBool());
    if (replaceQuestion)
        *replaceQuestion = question;
    else
        QVERIFY2(question.isEmpty(), qPrintable(question));
}

QPushButton* HistoryPageTest::dialogButton(QFileDialog* dialog, QDialogButtonBox::StandardButton button)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(button) : nullptr;
}

void HistoryPageTest::keepDialog(QFileDialog* dialog, const QString& name)
{
    QTest::qWait(500); // the dialog's first frame
    QVERIFY(UiFixture::keepArtefact(dialog->grab().toImage(), name));
    QVERIFY(UiFixture::keepArtefact(dialog->screen()->grabWindow(0).toImage(), name + "-screen"));
}

void HistoryPageTest::saveAs(const QString& file)
{
    const QFileInfo target(file);
    typeAndSave(target.absolutePath(), target.fileName());
}

QString HistoryPageTest::exportAfter(const std::function<void()>& choose)
{
    QSignalSpy located(producer, &BlinkReportProducer::pdfDocumentLocationChanged);
    QSignalSpy errors(&ui.app(), &App::errorMessageIssued);
    choose();
    if (QTest::currentTestFailed())
        return QStringLiteral("no choice made");
    if (!waitUntil([&] { return !located.isEmpty() || !errors.isEmpty(); }, kReportTimeoutMs))
        return QStringLiteral("no end of the export");
    if (!errors.isEmpty()) {
        QMetaObject::invokeMethod(ui.find("errorDialog"), "close");
        return errors.at(0).at(0).toString();
    }
    return producer->pdfDocumentLocation();
}

void HistoryPageTest::saveDialogOpensOnAFolderThatExists_data()
{
    QTest::addColumn<bool>("documentsExists");
    QTest::addColumn<QString>("expectedFolder");
    const QString home = QDir::homePath();
    QTest::newRow("no documents folder: the home folder") << false << home;
    QTest::newRow("the documents folder") << true << home + "/Documents";
}

void HistoryPageTest::saveDialogOpensOnAFolderThatExists()
{
    QFETCH(bool, documentsExists);
    QFETCH(QString, expectedFolder);
    // The documents folder is the one the user's folder settings name, ~/Documents without them.
    // It is made before any dialog lists the home folder: Qt's dialog, sent to a folder made just
    // after a change it has not yet taken in, shows the folder's name but lists the computer's
    // drives. The first row names a folder that does not exist instead.
    const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
    QFile userDirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/user-dirs.dirs");
    if (documentsExists) {
        QVERIFY(!userDirs.exists() || userDirs.remove());
    } else {
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n");
        userDirs.close();
    }
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
             documentsExists ? documents : QDir::home().filePath(QStringLiteral("Missing")));
    // Something to see in the folder the dialog should list.
    const QString marker = QStringLiteral("listed-%1.txt").arg(documentsExists);
    QFile markerFile(expectedFolder + "/" + marker);
    QVERIFY(markerFile.open(QIODevice::WriteOnly));
    markerFile.close();

    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->directory().absolutePath(), expectedFolder);
    // What the dialog lists is that folder.
    QTRY_VERIFY2(listedNames(dialog).contains(marker), qPrintable(listedNames(dialog).join(", ")));
    QCOMPARE(listedFolder(dialog), expectedFolder);
    keepDialog(dialog, QStringLiteral("history-save-dialog-%1").arg(documentsExists ? "documents" : "home"));

    // Saving the proposal writes where the dialog listed.
    QCOMPARE(exportAfter([this, dialog] { pressSave(dialog, nullptr); }), expectedFolder + "/" + kProposedName);
    QVERIFY(QFileInfo(expectedFolder + "/" + kProposedName).isFile());
}

void HistoryPageTest::saveButtonReadsSave_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("English") << "en_US" << "Save";
    QTest::newRow("German") << "de_DE" << "Speichern";
}

void HistoryPageTest::saveButtonReadsSave()
{
    QFETCH(QString, language);
    QFETCH(QString, label);
    GlobalConfig::instance()->setLanguage(language);
    // The windows take the change of language as a posted event, long before a user can open the
    // dialog (which names its buttons anew then).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    QPushButton* save = dialogButton(dialog, QDialogButtonBox::Save);
    QVERIFY(save);
    // As it reads: the "&" that marks a shortcut letter is not shown.
    QCOMPARE(QString(save->text()).remove(QLatin1Char('&')), label);
    QVERIFY(save->isVisible());
    QVERIFY(save->isDefault());
    keepDialog(dialog, QStringLiteral("history-save-dialog-%1").arg(language));
    QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_VERIFY(!ui.find("exportPdfDialog")->property("visible").toBool());
}

void HistoryPageTest::markupFileNameOpensNoFile()
{
    // A file in the folder the dialog opens on, named (by a download, say) with markup that
    // reads a named pipe as a picture.
    QTemporaryDir pipeFolder(folder.filePath(QStringLiteral("pipe-XXXXXX")));
    QVERIFY(pipeFolder.isValid());
    WatchedPipe pipe(pipeFolder.filePath(QStringLiteral("pipe")));
    const QString name = pipe.pictureMarkup() + QStringLiteral(" report.pdf");
    const QString file = producer->pdfSaveFolder().toLocalFile() + "/" + name;
    {
        QFile markupFile(file);
        QVERIFY2(markupFile.open(QIODevice::WriteOnly), qPrintable(file));
    }

    click(item("savePdfButton"));
    QFileDialog* dialog = nullptr;
    // The dialog lists the folder, that file by its name among the others.
    const bool listed = waitUntil([&dialog, &name] {
        dialog = shownFileDialog();
        return dialog && listedNames(dialog).contains(name);
    }, 10000);
    QTest::qWait(500); // the list drawn
    QVERIFY(UiFixture::keepArtefact(ui.window()->screen()->grabWindow(0).toImage(),
                                    QStringLiteral("history-save-dialog-markup-name")));
    const bool pipeOpened = pipe.takeOpened();
    QVERIFY(QMetaObject::invokeMethod(ui.find("exportPdfDialog"), "close"));
    QTRY_VERIFY(!ui.find("exportPdfDialog")->property("visible").toBool());
    QVERIFY(QFile::remove(file));

    QVERIFY2(!pipeOpened, "the save dialog opened the named pipe that a listed file's name names");
    QVERIFY2(listed, qPrintable(dialog ? listedNames(dialog).join(", ") : QStringLiteral("no save dialog")));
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

void HistoryPageTest::typedPathIsUsedAsTyped_data()
{
    // The dialog's folder, what the user types into its file-name field (or picks in its list),
    // and the file written; each row in a folder of its own (<row>), where no other file may
    // appear. A file that exists already is replaced once the user agreed.
    QTest::addColumn<QString>("rowFolder");
    QTest::addColumn<QString>("dialogFolder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("picked");
    int row = 0;
    auto addRow = [&](const char* tag, const QString& dialogFolderPattern, const QString& typed, const QString& expected,
                      bool exists = false, bool picked = false) {
        const QString rowFolder = folder.filePath(QStringLiteral("typed/%1").arg(++row));
        auto resolve = [&rowFolder](QString text) { return text.replace(QLatin1String("<row>"), rowFolder); };
        const QString dialogFolder = resolve(dialogFolderPattern);
        QVERIFY(makeLinkedFolders(rowFolder, QStringLiteral("elsewhere")));
        QVERIFY(QDir().mkpath(dialogFolder));
        if (exists) {
            QFile old(resolve(expected));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("not yet the report");
        }
        QTest::newRow(tag) << rowFolder << dialogFolder << resolve(typed) << resolve(expected) << exists << picked;
    };
    const QString here = QStringLiteral("<row>/here");
    addRow("a name: in the dialog's folder", here, "typed.pdf", "<row>/here/typed.pdf");
    addRow("a relative path: below the dialog's folder", here, "sub/typed.pdf", "<row>/here/sub/typed.pdf");
    addRow("an absolute path: as typed", here, "<row>/elsewhere/typed.pdf", "<row>/elsewhere/typed.pdf");
    // What follows "#" or "?" is part of the name, not a fragment or query cut off it.
    addRow("a name with #", here, "r#2.pdf", "<row>/here/r#2.pdf");
    addRow("a name with ? and a space", here, "a b?.pdf", "<row>/here/a b?.pdf");
    addRow("a name with #, a space and ?", here, "r#4 ?.pdf", "<row>/here/r#4 ?.pdf");
    addRow("a name with ? before #", here, "q?a#b?c#d.pdf", "<row>/here/q?a#b?c#d.pdf");
    addRow("a name with spaces", here, " my report .pdf", "<row>/here/ my report .pdf");
    addRow("a name beyond ASCII", here, QStringLiteral("Größe Ärztin 日本語.pdf"),
           QStringLiteral("<row>/here/Größe Ärztin 日本語.pdf"));
    addRow("a name with %, not an escape", here, "100% done.pdf", "<row>/here/100% done.pdf");
    // An escape typed is no escape: "%20" is not a space, "%2F" no folder.
    addRow("a name with %20: not a space", here, "a%20b.pdf", "<row>/here/a%20b.pdf");
    addRow("a name with %23 and %2F", here, "r%23x%2Fy.pdf", "<row>/here/r%23x%2Fy.pdf");
    addRow("an absolute path with #", here, "<row>/elsewhere/r#2.pdf", "<row>/elsewhere/r#2.pdf");
    addRow("an absolute path with ? and a space", here, "<row>/elsewhere/a b?.pdf", "<row>/elsewhere/a b?.pdf");
    addRow("an absolute path with #, a space and ?", here, "<row>/elsewhere/r#4 ?.pdf", "<row>/elsewhere/r#4 ?.pdf");
    addRow("an absolute path beyond ASCII", here, QStringLiteral("<row>/elsewhere/Größe Ärztin 日本語.pdf"),
           QStringLiteral("<row>/elsewhere/Größe Ärztin 日本語.pdf"));
    // A folder's "." and ".." as the system takes them: a symbolic link's ".." is the parent of
    // the folder it names (here/link names elsewhere/target).
    addRow("a relative path through a parent folder", here, "sub/../up one.pdf", "<row>/here/up one.pdf");
    addRow("a relative path through the folder itself", here, "./x.pdf", "<row>/here/x.pdf");
    addRow("a relative path through a linked folder's parent", here, "link/../x.pdf", "<row>/elsewhere/x.pdf");
    // The dialog's own folder, whatever its name holds, and the root folder.
    const QString oddFolder = QStringLiteral("<row>/h#1 ?x%41 ä");
    addRow("a name with # in a folder named with #, ?, %41, a space and ä", oddFolder, "n#1.pdf",
           "<row>/h#1 ?x%41 ä/n#1.pdf");
    addRow("an absolute path from a folder named with #, ?, %41, a space and ä", oddFolder, "<row>/elsewhere/a?.pdf",
           "<row>/elsewhere/a?.pdf");
    addRow("a relative path from the root folder", "/", "<row>/elsewhere/r#.pdf", "<row>/elsewhere/r#.pdf");
    // Saving over a file: the dialog asks first.
    addRow("a typed name of a file that exists", here, "r#old.pdf", "<row>/here/r#old.pdf", true);
    addRow("a file picked in the list", here, "picked ?.pdf", "<row>/here/picked ?.pdf", true, true);
}

void HistoryPageTest::typedPathIsUsedAsTyped()
{
    QFETCH(QString, rowFolder);
    QFETCH(QString, dialogFolder);
    QFETCH(QString, typed);
    QFETCH(QString, expectedFile);
    QFETCH(bool, exists);
    QFETCH(bool, picked);
    if (dialogFolder == QLatin1String("/")) {
        // Typed relative to the root folder.
        QVERIFY(typed.startsWith(QLatin1Char('/')));
        typed.remove(0, 1);
    }
    QCOMPARE(QFileInfo::exists(expectedFile), exists);
    QString question;
    QCOMPARE(exportAfter([&] {
                 if (picked)
                     pickAndSave(dialogFolder, QFileInfo(expectedFile).fileName(), &question);
                 else
                     typeAndSave(dialogFolder, typed, &question);
             }),
             expectedFile);
    // Asked before replacing that very file, and only then.
    QCOMPARE(question.contains(QFileInfo(expectedFile).fileName()), exists);
    QCOMPARE(question.isEmpty(), !exists);
    // The PDF on disk under exactly that name, and no file under any other.
    QVERIFY2(PdfTools::isA4(expectedFile), qPrintable(expectedFile));
    QCOMPARE(filesBelow(rowFolder), QStringList { expectedFile });
}

void HistoryPageTest::failedExportIsShownAndKeepsTheLastLocation_data()
{
    // What the user types in the test's folder; the error names that path as typed.
    QTest::addColumn<QString>("typed");
    // A folder that does not exist: no file can be written there.
    QTest::newRow("a missing folder") << folder.filePath(QStringLiteral("missing/bad.pdf"));
    // Through a parent folder to a symbolic link that names a file in a missing folder.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("failing/sub"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("missing/linked.pdf")),
                        folder.filePath(QStringLiteral("failing/dangling.pdf"))));
    QTest::newRow("a parent folder, then a link to a missing folder") << QStringLiteral("failing/sub/../dangling.pdf");
}

void HistoryPageTest::failedExportIsShownAndKeepsTheLastLocation()
{
    QFETCH(QString, typed);
    const QString lastGood = producer->pdfDocumentLocation();
    QVERIFY(!lastGood.isEmpty());
    QSignalSpy errors(&ui.app(), &App::errorMessageIssued);
    typeAndSave(folder.path(), typed);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kReportTimeoutMs);
    const QString shownPath = QDir(folder.path()).filePath(typed);
    QVERIFY2(errors.at(0).at(0).toString().contains(shownPath), qPrintable(errors.at(0).at(0).toString()));
    QTRY_VERIFY(ui.find("errorDialog")->property("visible").toBool());
    QCOMPARE(producer->pdfDocumentLocation(), lastGood);
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(),
                                    QStringLiteral("history-export-error-%1").arg(QTest::currentDataTag()).replace(' ', '-')));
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

void HistoryPageTest::optionsScrollToTheirLastControl_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : { "en_US", "de_DE", "es_ES", "fr_FR", "ja_JP", "zh_CN" })
        QTest::newRow(language) << language;
}

void HistoryPageTest::optionsScrollToTheirLastControl()
{
    QFETCH(QString, language);
    GlobalConfig::instance()->setLanguage(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The window at its smallest, in the language's own texts.
    QQuickItem* view = optionsInSmallestWindow();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QQuickItem* bar = nullptr;
    for (QQuickItem* child : view->findChildren<QQuickItem*>()) {
        if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical)
            bar = child;
    }
    QVERIFY(bar);
    auto* flickable = qobject_cast<QQuickItem*>(view->property("contentItem").value<QObject*>());
    QVERIFY(flickable);
    auto* handle = qobject_cast<QQuickItem*>(bar->property("contentItem").value<QObject*>());
    QVERIFY(handle);
    QQuickItem* last = item("minimumConfidenceSpinbox");
    QVERIFY(last);
    // The page as the user first sees it: at its top.
    bar->setProperty("position", 0.0);
    QTest::qWait(1000); // long after a bar shown only while scrolling has faded out
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-options-%1-top").arg(language)));

    // More lies below, and the bar says so before the user scrolls.
    const qreal viewHeight = flickable->height();
    QVERIFY2(last->mapToItem(flickable, QPointF(0, last->height())).y() > viewHeight,
             "all options fit: the row is meant for a window too small for them");
    QCOMPARE(bar->property("position").toReal(), 0.0);
    QVERIFY2(bar->isVisible() && bar->opacity() == 1.0 && handle->opacity() >= 0.5 && bar->property("size").toReal() < 1.0,
             qPrintable(QStringLiteral("bar visible %1, opacity %2, its handle's %3, size %4")
                            .arg(bar->isVisible()).arg(bar->opacity()).arg(handle->opacity())
                            .arg(bar->property("size").toReal())));

    // Dragged to its end, the bar brings the last control fully into view, clear of the bar.
    const QPoint grip = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    const QPoint end = bar->mapToScene(QPointF(bar->width() / 2, bar->height() - 1)).toPoint();
    QTest::mousePress(ui.window(), Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(ui.window(), grip + (end - grip) * step / 10);
    QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, end);
    QTRY_COMPARE(bar->property("position").toReal() + bar->property("size").toReal(), 1.0);
    QTest::qWait(500); // drawn at the end
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-options-%1-end").arg(language)));
    const QRectF shown(QPointF(0, 0), QSizeF(bar->mapToItem(flickable, QPointF(0, 0)).x(), viewHeight));
    for (const char* name : { "lowBlinkrateSpinBox3", "mergeSessionsWithBreakBelowSpinbox", "minimumConfidenceSpinbox" }) {
        QQuickItem* control = item(name);
        QVERIFY(control);
        const QRectF place = control->mapRectToItem(flickable, QRectF(0, 0, control->width(), control->height()));
        if (control == last)
            QVERIFY2(shown.contains(place), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5; shown: %6x%7")
                                                           .arg(name).arg(place.x()).arg(place.y()).arg(place.width())
                                                           .arg(place.height()).arg(shown.width()).arg(shown.height())));
        else // scrolled past or in view: never under the bar
            QVERIFY2(place.right() <= shown.right(), qPrintable(QStringLiteral("%1 ends at x %2 under the bar at %3")
                                                                    .arg(name).arg(place.right()).arg(shown.right())));
    }
}

void HistoryPageTest::thresholdBoxTakesTheWheelOnlyWithTheFocus()
{
    // The options in the smallest window, where they scroll, at their top.
    QQuickItem* view = optionsInSmallestWindow();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    auto* flickable = qobject_cast<QQuickItem*>(view->property("contentItem").value<QObject*>());
    QVERIFY(flickable);
    flickable->setProperty("contentY", 0.0);
    QQuickItem* box = item("lowBlinkrateSpinBox2");
    QVERIFY(box);
    const QRectF place = box->mapRectToItem(flickable, QRectF(0, 0, box->width(), box->height()));
    QVERIFY2(place.top() >= 0 && place.bottom() <= flickable->height(),
             qPrintable(QStringLiteral("box at y %1 to %2, the view %3 high").arg(place.top()).arg(place.bottom())
                            .arg(flickable->height())));
    QVERIFY(flickable->property("contentHeight").toReal() > flickable->height());
    QVERIFY(!box->hasActiveFocus());
    const double threshold = producer->lowBlinkrateToTrack2();
    QCOMPARE(threshold, 7.5);
    const QString key = QStringLiteral("ReportLowBlinkrateThreshold1");
    const QVariantMap settingsBefore = UiFixture::storedSettings();
    const QString lineBefore = storedLine(key);
    const auto restore = qScopeGuard([this, threshold] {
        producer->setLowBlinkrateToTrack(threshold, 1);
        ui.window()->contentItem()->forceActiveFocus();
    });

    // Six turns down with the pointer over the box, which the user has not gone to: the options
    // scroll, and the threshold stays as it was, on the page and in the settings.
    pressThroughX(box, 5, 6);
    QTRY_VERIFY(flickable->property("contentY").toReal() > 0);
    QTest::qWait(500); // the last turn taken in
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-options-wheel-scrolled")));
    QCOMPARE(box->property("realValue").toDouble(), threshold);
    QCOMPARE(box->property("displayText").toString(), QStringLiteral("7.5"));
    QCOMPARE(producer->lowBlinkrateToTrack2(), threshold);
    QCOMPARE(storedLine(key), lineBefore);
    QCOMPARE(UiFixture::storedSettings(), settingsBefore);

    // After a click into its text the box has the keyboard focus, and the wheel is its own: six
    // turns down take 0.6 off, and the options stay where they are.
    flickable->setProperty("contentY", 0.0);
    QTest::qWait(200); // drawn at the top again
    auto* text = qobject_cast<QQuickItem*>(box->property("contentItem").value<QObject*>());
    QVERIFY(text);
    pressThroughX(text, 1);
    QTRY_VERIFY(box->hasActiveFocus());
    pressThroughX(box, 5, 6);
    QTRY_COMPARE(producer->lowBlinkrateToTrack2(), 6.9);
    QCOMPARE(box->property("displayText").toString(), QStringLiteral("6.9"));
    QCOMPARE(storedLine(key), key + QStringLiteral("=6.9"));
    QCOMPARE(flickable->property("contentY").toReal(), 0.0);
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), QStringLiteral("history-options-wheel-focused")));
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
