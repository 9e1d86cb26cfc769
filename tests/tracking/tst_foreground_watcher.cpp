// The foreground application watcher against a scripted window system: which patterns match
// which applications, and when a matching application counts as in front or gone.

#include "platform/ForegroundApplicationSource.h"
#include "support/TestIsolation.h"
#include "tracking/ForegroundWindowWatcher.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

using Frontmost = ForegroundApplicationSource::Frontmost;
using State = Frontmost::State;

// A window system whose frontmost application the test sets.
class ScriptedSource : public ForegroundApplicationSource
{
public:
    // The counters let a test tell whether the watcher really started, stopped or asked the
    // source, which its own state would not show.
    bool start() override
    {
        ++starts;
        return true;
    }
    void stop() override { ++stops; }
    Frontmost frontmost() override
    {
        ++queries;
        return answer;
    }

    // Brings an application to the front and announces it, as the window system would.
    void show(const Frontmost& next)
    {
        // The answer must be in place before the signal, because a receiver may call frontmost()
        // while the signal is still being emitted.
        answer = next;
        emit activeWindowChanged();
    }

    Frontmost answer;
    int starts = 0;
    int stops = 0;
    int queries = 0;
};

Frontmost application(const QString& identifier, const QString& executable, const QString& name, qint64 pid = 100)
{
    Frontmost frontmost;
    frontmost.state = State::Application;
    frontmost.identifier = identifier;
    frontmost.executableName = executable;
    frontmost.displayName = name;
    frontmost.processId = pid;
    return frontmost;
}

Frontmost zoom(qint64 pid = 100) { return application("zoom", "zoom", "Zoom Meeting", pid); }
Frontmost editor() { return application("gedit", "gedit", "Text Editor"); }
// Nothing in front is a definite answer and can end a match. It must stay distinct from
// noAnswer(), which leaves the state as it was.
Frontmost nothingInFront()
{
    Frontmost frontmost;
    frontmost.state = State::Nothing;
    return frontmost;
}
Frontmost noAnswer() { return {}; }

// The watcher's signals in the order of emission.
class SignalLog
{
public:
    // The connections hang on the context object, so they end with the log and no lambda can write
    // to a list that is gone.
    explicit SignalLog(ForegroundWindowWatcher& watcher)
    {
        QObject::connect(&watcher, &ForegroundWindowWatcher::enabledChanged, &context, [this] { names << "enabled"; });
        QObject::connect(&watcher, &ForegroundWindowWatcher::applicationPatternsChanged, &context,
                         [this] { names << "patterns"; });
        QObject::connect(&watcher, &ForegroundWindowWatcher::activeApplicationChanged, &context,
                         [this] { names << "active"; });
    }
    // Hands over the names and leaves the list empty, so each call reports just what was emitted
    // since the one before.
    QStringList take() { return std::exchange(names, {}); }

private:
    QObject context;
    QStringList names;
};

// A watcher over a scripted source, with the source kept at hand.
struct Rig
{
    // The watcher takes ownership of the source, and the raw pointer is kept so that a test can
    // still script it. The patterns are set before the log exists, so their signal is not
    // recorded.
    Rig()
    {
        auto owned = std::make_unique<ScriptedSource>();
        source = owned.get();
        watcher = std::make_unique<ForegroundWindowWatcher>(std::move(owned));
        watcher->setApplicationPatterns("*zoom*,*teams*");
        log = std::make_unique<SignalLog>(*watcher);
    }

    // Enabled with this in front; the signals so far are forgotten.
    void enableWith(const Frontmost& answer)
    {
        // The answer comes first because enabling looks at the source at once.
        source->answer = answer;
        watcher->setEnabled(true);
        log->take();
    }

    // The window system now shows this; the watcher looks (as on its poll).
    void refreshWith(const Frontmost& answer)
    {
        // This calls the watcher directly and sends no change notice, so the result can be checked
        // on the next line without waiting.
        source->answer = answer;
        watcher->refreshForegroundApplication();
    }

    ScriptedSource* source;
    std::unique_ptr<ForegroundWindowWatcher> watcher;
    // Declared after the watcher and so destroyed before it, which keeps signals from the
    // watcher's destruction out of the log.
    std::unique_ptr<SignalLog> log;
};

// Long enough for the 1 s resume delay to have run out, were it running.
constexpr int kPastResumeDelayMs = 1500;

} // namespace

// A match is reported at once, while its end has to last for the resume delay, except when the
// watcher is disabled. The tests therefore check a start directly and wait for an end with
// QTRY_VERIFY, whose default timeout of five seconds is well over the delay.
class ForegroundWatcherTest : public QObject
{
    Q_OBJECT

private slots:
    void patternsMatchIdentifiers_data();
    void patternsMatchIdentifiers();
    void normalizedIdentifier_data();
    void normalizedIdentifier();
    void sameTextAgainChangesNothing();
    void namesFallBack_data();
    void namesFallBack();

    void enablingReportsAMatchAtOnce();
    void disablingWhileActiveReportsTheEndFirst();
    void quickSwitchAwayAndBackKeepsItActive();
    void matchGoneForASecondEndsIt();
    void nothingInFrontEndsIt();
    void noAnswerNeverEndsIt();
    void sameApplicationAgainIsNoNews();
    void newPatternsApplyAtOnce();
};

void ForegroundWatcherTest::patternsMatchIdentifiers_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("contains, any case") << "*teams*" << "" << "" << "Microsoft Teams" << true;
    QTest::newRow("exact name, any case") << "zoom" << "" << "" << "Zoom" << true;
    QTest::newRow("whole name only") << "zoom" << "" << "" << "Zoom Workplace" << false;
    // A pattern without stars must cover the whole name, so "teams" does not find "ms-teams".
    QTest::newRow("no match inside") << "teams" << "ms-teams" << "" << "" << false;
    QTest::newRow("leading star") << "*teams" << "ms-teams" << "" << "" << true;
    // The pattern is compared with the normalized form too: the path is cut to "Zoom.exe" and then
    // to "zoom".
    QTest::newRow("windows path with .exe") << "zoom" << "" << "C:\\Tools\\Zoom.exe" << "" << true;
    QTest::newRow("unix path") << "zoom" << "" << "/opt/zoom/ZOOM" << "" << true;
    // The last part of this path is "app", so the match can come from the full path alone. Both
    // forms have to be tried.
    QTest::newRow("star crosses slashes") << "*zoom*" << "" << "/opt/zoom/bin/app" << "" << true;
    QTest::newRow("question mark") << "zo?m" << "zoom" << "" << "" << true;
    QTest::newRow("set") << "[bz]oom" << "zoom" << "" << "" << true;
    QTest::newRow("complement set") << "[!z]oom" << "zoom" << "" << "" << false;
    // The plus signs and the dot must be escaped when a pattern is turned into a regular
    // expression, or "c++" would mean repetition.
    QTest::newRow("regex characters are literal") << "c++call.app" << "C++Call.app" << "" << "" << true;
    QTest::newRow("dot is no wildcard") << "a.b" << "axb" << "" << "" << false;
    // The text is split at commas, the items are trimmed and the empty ones dropped, which leaves
    // "zoom" and "skype".
    QTest::newRow("blanks and empty items") << " , ,zoom ,,  skype , " << "" << "" << "Skype" << true;
    // The comma splits the list even after an open bracket, so the items are "[abc" and "zoom",
    // and the unclosed set is left out.
    QTest::newRow("invalid pattern dropped, others kept") << "[abc,zoom" << "zoom" << "" << "" << true;
    // An invalid pattern is not taken literally either: it does not even match its own text.
    QTest::newRow("invalid pattern matches nothing") << "[abc" << "[abc" << "" << "" << false;
    // The identifier and the executable differ from "skype" as whole names, so the display name
    // has to supply the match.
    QTest::newRow("any of three names") << "skype" << "com.skype.Client" << "skypeforlinux" << "Skype" << true;
    QTest::newRow("no patterns") << "" << "zoom" << "zoom" << "Zoom" << false;
}

void ForegroundWatcherTest::patternsMatchIdentifiers()
{
    QFETCH(QString, patterns);
    QFETCH(QString, identifier);
    QFETCH(QString, executable);
    QFETCH(QString, name);
    QFETCH(bool, matches);

    Rig rig;
    // Replaces the patterns from the Rig before enabling, so the first look already uses the row's
    // own.
    rig.watcher->setApplicationPatterns(patterns);
    rig.enableWith(application(identifier, executable, name));
    QCOMPARE(rig.watcher->matchingApplicationActive(), matches);
}

void ForegroundWatcherTest::normalizedIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("normalized");

    // Blanks at the ends go first, or the trailing one would hide the suffix. The suffix is
    // recognised in any case.
    QTest::newRow("windows path") << "  C:\\Tools\\Zoom.EXE " << "zoom";
    QTest::newRow("unix path") << "/usr/bin/Teams" << "teams";
    QTest::newRow("mixed separators") << "a\\b/c.exe" << "c";
    // Nothing follows the last slash, so the result is empty and not the folder name.
    QTest::newRow("ends with a slash") << "/opt/zoom/" << "";
    QTest::newRow("only the last .exe") << "setup.exe.exe" << "setup.exe";
    QTest::newRow(".exe not at the end") << "zoom.exe.bak" << "zoom.exe.bak";
    QTest::newRow("case folding") << "STRASSE" << "strasse";
    QTest::newRow("plain name") << "skype" << "skype";
}

void ForegroundWatcherTest::normalizedIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(QString, normalized);
    QCOMPARE(ForegroundWindowWatcher::normalizedIdentifier(identifier), normalized);
}

void ForegroundWatcherTest::sameTextAgainChangesNothing()
{
    Rig rig;
    // After trimming this equals the text the Rig has set, so no signal may follow. The getter
    // returns the trimmed text.
    rig.watcher->setApplicationPatterns("  *zoom*,*teams*\t");
    QCOMPARE(rig.log->take(), QStringList());
    QCOMPARE(rig.watcher->applicationPatterns(), QString("*zoom*,*teams*"));
    // The watcher is not enabled here, so a real change announces the patterns and nothing else.
    rig.watcher->setApplicationPatterns(" zoom ");
    QCOMPARE(rig.log->take(), QStringList { "patterns" });
    QCOMPARE(rig.watcher->applicationPatterns(), QString("zoom"));
}

void ForegroundWatcherTest::namesFallBack_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("all three") << " zoom " << "zoom-bin" << " Zoom Meeting " << "zoom" << "Zoom Meeting";
    // A blank display name gives way to the identifier, not to the executable. With no identifier,
    // as in the next row, the executable serves for both.
    QTest::newRow("blank display name") << "zoom" << "zoom-bin" << "   " << "zoom" << "zoom";
    QTest::newRow("executable only") << "" << "zoom-bin" << "" << "zoom-bin" << "zoom-bin";
}

void ForegroundWatcherTest::namesFallBack()
{
    QFETCH(QString, identifier);
    QFETCH(QString, executable);
    QFETCH(QString, name);
    QFETCH(QString, expectedId);
    QFETCH(QString, expectedName);

    Rig rig;
    rig.watcher->setApplicationPatterns("*zoom*");
    rig.enableWith(application(identifier, executable, name));
    // The ID and the name are filled in for a match only, so this has to hold before they are
    // compared.
    QVERIFY(rig.watcher->matchingApplicationActive());
    QCOMPARE(rig.watcher->activeApplicationId(), expectedId);
    QCOMPARE(rig.watcher->activeApplicationName(), expectedName);
}

void ForegroundWatcherTest::enablingReportsAMatchAtOnce()
{
    Rig rig;
    // Set by hand instead of through enableWith(), which would throw away the very signals this
    // test is about.
    rig.source->answer = zoom();
    QCOMPARE(rig.source->starts, 0);
    rig.watcher->setEnabled(true);
    QCOMPARE(rig.source->starts, 1);
    // The match is announced before the enabled state, so a listener to enabledChanged can already
    // rely on it.
    QCOMPARE(rig.log->take(), (QStringList { "active", "enabled" }));
    QVERIFY(rig.watcher->matchingApplicationActive());
    QCOMPARE(rig.watcher->activeApplicationName(), QString("Zoom Meeting"));

    // Enabling again only looks again.
    const int queries = rig.source->queries;
    rig.watcher->setEnabled(true);
    QCOMPARE(rig.source->queries, queries + 1);
    QCOMPARE(rig.log->take(), QStringList());
}

void ForegroundWatcherTest::disablingWhileActiveReportsTheEndFirst()
{
    Rig rig;
    rig.enableWith(zoom());
    rig.watcher->setEnabled(false);
    // Disabling skips the resume delay: the end is reported at once, and again before the change
    // of the enabled state.
    QCOMPARE(rig.log->take(), (QStringList { "active", "enabled" }));
    QVERIFY(!rig.watcher->matchingApplicationActive());
    QCOMPARE(rig.watcher->activeApplicationName(), QString());
    QCOMPARE(rig.source->stops, 1);

    // Disabled, it neither asks nor follows change notices.
    const int queries = rig.source->queries;
    rig.source->show(zoom());
    // Gives a late reaction time to run; checked straight after the signal, the count could look
    // right too early.
    QTest::qWait(50);
    QCOMPARE(rig.source->queries, queries);
    QVERIFY(!rig.watcher->matchingApplicationActive());
}

void ForegroundWatcherTest::quickSwitchAwayAndBackKeepsItActive()
{
    Rig rig;
    rig.enableWith(zoom());

    // Change notices from the window system reach the watcher.
    rig.source->show(editor());
    // One query came from enabling and the second from this notice. Without the wait, both notices
    // could be served by a look that finds zoom again, and the switch away would go unseen.
    QTRY_COMPARE(rig.source->queries, 2);
    rig.source->show(zoom());
    QTRY_COMPARE(rig.source->queries, 3);
    // Coming back must stop the delay that the editor started. If it kept running, it would end
    // the match within this wait.
    QTest::qWait(kPastResumeDelayMs);
    QVERIFY(rig.watcher->matchingApplicationActive());
    QCOMPARE(rig.log->take(), QStringList());
}

void ForegroundWatcherTest::matchGoneForASecondEndsIt()
{
    Rig rig;
    rig.enableWith(zoom());

    rig.refreshWith(editor());
    // Seen once out of front: not yet gone.
    QVERIFY(rig.watcher->matchingApplicationActive());
    QTRY_VERIFY(!rig.watcher->matchingApplicationActive());
    // One signal, sent when the delay has run out; the first look at the editor adds none.
    QCOMPARE(rig.log->take(), QStringList { "active" });
    QCOMPARE(rig.watcher->activeApplicationId(), QString());
}

void ForegroundWatcherTest::nothingInFrontEndsIt()
{
    // The call window closed and nothing else took the focus: the camera must come back.
    Rig rig;
    rig.enableWith(zoom());

    rig.refreshWith(nothingInFront());
    QVERIFY(rig.watcher->matchingApplicationActive());
    QTRY_VERIFY(!rig.watcher->matchingApplicationActive());
    QCOMPARE(rig.log->take(), QStringList { "active" });

    // Nothing in front at the end of the delay counts as well.
    rig.refreshWith(zoom());
    QVERIFY(rig.watcher->matchingApplicationActive());
    rig.refreshWith(editor());
    // Changed without a notice or a refresh, so the watcher finds it when it next looks by itself.
    rig.source->answer = nothingInFront();
    QTRY_VERIFY(!rig.watcher->matchingApplicationActive());
}

void ForegroundWatcherTest::noAnswerNeverEndsIt()
{
    Rig rig;
    rig.enableWith(zoom());

    // No answer, and a window without any name: neither says what is in front.
    rig.refreshWith(noAnswer());
    // It has State::Application but three empty names, and must be treated like no answer rather
    // than as another application.
    rig.refreshWith(application("", "", ""));
    QTest::qWait(kPastResumeDelayMs);
    QVERIFY(rig.watcher->matchingApplicationActive());

    // No answer stops a running delay; the state stays until an answer says otherwise.
    rig.refreshWith(editor());
    // The editor has started the delay and this look must cancel it. The wait below would
    // otherwise see the match end.
    rig.refreshWith(noAnswer());
    QTest::qWait(kPastResumeDelayMs);
    QVERIFY(rig.watcher->matchingApplicationActive());
    QCOMPARE(rig.log->take(), QStringList());
}

void ForegroundWatcherTest::sameApplicationAgainIsNoNews()
{
    Rig rig;
    rig.enableWith(zoom(100));

    // Only the process ID differs, and that alone is not reported.
    rig.refreshWith(zoom(200));
    QCOMPARE(rig.log->take(), QStringList());

    // The identifier is the same but the display name is new, so listeners are told and can show
    // the current title.
    rig.refreshWith(application("zoom", "zoom", "Zoom Webinar"));
    QCOMPARE(rig.log->take(), QStringList { "active" });
    QCOMPARE(rig.watcher->activeApplicationName(), QString("Zoom Webinar"));

    // Another application that also matches is news.
    rig.refreshWith(application("teams", "teams", "Microsoft Teams"));
    // Going from one match straight to another gives a single signal, with no inactive state in
    // between.
    QCOMPARE(rig.log->take(), QStringList { "active" });
    QCOMPARE(rig.watcher->activeApplicationId(), QString("teams"));
}

void ForegroundWatcherTest::newPatternsApplyAtOnce()
{
    Rig rig;
    rig.enableWith(editor());
    QVERIFY(!rig.watcher->matchingApplicationActive());

    // The application in front is judged again without a notice from the window system. The
    // signals come in the order patterns, then active.
    rig.watcher->setApplicationPatterns("*edit*");
    QCOMPARE(rig.log->take(), (QStringList { "patterns", "active" }));
    QVERIFY(rig.watcher->matchingApplicationActive());
    // Without a match the application counts as gone only after the resume delay.
    rig.watcher->setApplicationPatterns("*zoom*");
    QVERIFY(rig.watcher->matchingApplicationActive());
    QTRY_VERIFY(!rig.watcher->matchingApplicationActive());
}

PALVENTO_TEST_GUILESS_MAIN(ForegroundWatcherTest)
#include "tst_foreground_watcher.moc"
