// The custom break-reminder list: order, one reminder per schedule, due times and their
// rescheduling, display texts, and how the watchdog stores, loads and edits the list (a real
// settings file in a temporary folder and the real settings store). The model runs under
// QAbstractItemModelTester throughout. Runs in a time zone with daylight saving time.

#include "ScriptedTracker.h"
#include "support/TestIsolation.h"

#include "alerts/BlinkWatchdog.h"
#include "alerts/BreakReminderModel.h"
#include "alerts/SoundController.h"
#include "config/GlobalConfig.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Due = QList<QDateTime>;

// Takes the date as a local time in 2026, so the results follow the daylight saving rules of the
// zone the test runs in.
QDateTime at(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// type:minute pairs of the model, in row order.
QStringList schedules(const BreakReminderModel& model)
{
    // Types appear as numbers: 0 is Daily, 1 is Periodic. A daily reminder at 07:15 reads "0:435".
    QStringList result;
    for (const BreakReminder& r : model.reminders())
        result << QStringLiteral("%1:%2").arg(r.type).arg(r.minute);
    return result;
}

} // namespace

// The model tests pass explicit times to BreakReminder and need no clock. The watchdog tests go
// through makeWatchdog() and share the fixture's clocks and the settings store of GlobalConfig, so
// a list stored by one test is still there for the next watchdog unless the test removes it first.
class BreakRemindersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void keepsOrderAndOneReminderPerSchedule();
    void updatesInPlaceOrMoves();
    void replacingTheListLastDuplicateWins();
    void displayTexts_data();
    void displayTexts();
    void firstDueTime_data();
    void firstDueTime();
    void rescheduling_data();
    void rescheduling();
    void firesOneDueReminderPerCall();

    void loadsValidStoredReminders();
    void migratesTheOlderList();
    void editsAndRemovesThroughTheWatchdog();
    void limitsTexts_data();
    void limitsTexts();

private:
    std::unique_ptr<BlinkWatchdog> makeWatchdog();

    // Holds the ini files that the loading tests write, each under its own name so that they don't
    // mix.
    QTemporaryDir dir;
    // A member, like the clocks, so that it outlives the watchdogs, which are local to the test
    // functions.
    SoundController sound;
    // No test moves these clocks, so clocks.wall can be used directly to work out an expected due
    // time.
    ManualClocks clocks;
};

// Qt Test runs this before the first test, and a failed check here keeps all the test functions
// from running. That way no test edits a settings file outside the test root.
void BreakRemindersTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // The settings store is the test's own.
    QVERIFY(GlobalConfig::instance()->fileName().startsWith(qEnvironmentVariable("PALVENTO_TEST_ROOT")));
}

std::unique_ptr<BlinkWatchdog> BreakRemindersTest::makeWatchdog()
{
    // Each watchdog gets a tracker of its own and takes ownership of it.
    return std::make_unique<BlinkWatchdog>(std::make_unique<ScriptedTracker>(), sound, clocks.clocks());
}

void BreakRemindersTest::keepsOrderAndOneReminderPerSchedule()
{
    BreakReminderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QDateTime now = at(6, 10, 14, 0);

    // The rows are added in the reverse of their expected order. Sorting goes by type first and
    // then by minute, so both daily rows come before the periodic one.
    model.addReminder(BreakReminder(BreakReminder::Periodic, 30, "", "", now));
    model.addReminder(BreakReminder(BreakReminder::Daily, 480, "", "", now));
    model.addReminder(BreakReminder(BreakReminder::Daily, 435, "", "", now));
    QCOMPARE(schedules(model), QStringList({ "0:435", "0:480", "1:30" }));

    // The same schedule again replaces the row's texts and due time, in place.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Would catch an implementation that removes the old row and inserts a new one, which would
    // give the same final list.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.addReminder(BreakReminder(BreakReminder::Periodic, 30, "Stretch", "Stand up", now.addSecs(600)));
    QCOMPARE(schedules(model), QStringList({ "0:435", "0:480", "1:30" }));
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
    // The comparison covers the order of the roles too. The due time changes as well, but it has
    // no role and so isn't announced.
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({ BreakReminderModel::TitleRole, BreakReminderModel::MessageRole }));
    // The period counts from the time given to the new reminder: 14:10 plus 30 minutes is 14:40,
    // where the first one was due at 14:30.
    QCOMPARE(model.reminders().at(2).due, now.addSecs(600 + 30 * 60));

    const QModelIndex row = model.index(2);
    QCOMPARE(row.data(BreakReminderModel::TypeRole).toInt(), 1);
    QCOMPARE(row.data(BreakReminderModel::MinuteRole).toInt(), 30);
    QCOMPARE(row.data(BreakReminderModel::TitleRole).toString(), QStringLiteral("Stretch"));
    QCOMPARE(row.data(BreakReminderModel::MessageRole).toString(), QStringLiteral("Stand up"));
    // The rows are 0 to 2, so row 3 has no valid index and its data is an empty QVariant. The next
    // check covers a valid row asked for a role the model doesn't serve.
    QVERIFY(!model.index(3).data(BreakReminderModel::TypeRole).isValid());
    QVERIFY(!row.data(Qt::DecorationRole).isValid());
    // The numbers start at Qt::UserRole + 1, which is 257. The whole table is compared, so
    // inserting a role in the middle or adding a name breaks this check.
    const QHash<int, QByteArray> roles = { { 257, "type" }, { 258, "minute" }, { 259, "title" }, { 260, "message" },
                                           { 261, "displayText" } };
    QCOMPARE(model.roleNames(), roles);

    QVERIFY(!model.removeReminder(3));
    QVERIFY(!model.removeReminder(-1));
    QVERIFY(model.removeReminder(0));
    QCOMPARE(schedules(model), QStringList({ "0:480", "1:30" }));
}

void BreakRemindersTest::updatesInPlaceOrMoves()
{
    BreakReminderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // 07:00 is before both daily times, so these are due later the same day.
    const QDateTime now = at(6, 10, 7, 0);
    model.setReminders({ BreakReminder(0, 480, "", "", now), BreakReminder(0, 600, "ten", "", now),
                         BreakReminder(1, 30, "", "", now) });

    // Same schedule, new title: texts change, the due time stays.
    const QDateTime due = model.reminders().at(0).due;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.updateReminder(0, BreakReminder(0, 480, "Morning", "", now.addSecs(3600))));
    QCOMPARE(model.reminders().at(0).title, QStringLiteral("Morning"));
    QCOMPARE(model.reminders().at(0).due, due);
    QCOMPARE(changed.size(), 1);
    // Nothing differs: nothing is announced, but the update counts as done.
    QVERIFY(model.updateReminder(0, BreakReminder(0, 480, "Morning", "", now)));
    QCOMPARE(changed.size(), 1);

    // A new schedule moves the row to its sorted place.
    QVERIFY(model.updateReminder(0, BreakReminder(0, 540, "", "", now)));
    // 540 still sorts before 600, so the edited row stays at index 0 and the next edit can address
    // it there.
    QCOMPARE(schedules(model), QStringList({ "0:540", "0:600", "1:30" }));
    // ... and takes over a row that already has that schedule.
    QVERIFY(model.updateReminder(0, BreakReminder(0, 600, "replaced", "", now)));
    // One row fewer: the edited row and the old "ten" row had the same schedule and became one,
    // with the texts of the edit.
    QCOMPARE(schedules(model), QStringList({ "0:600", "1:30" }));
    QCOMPARE(model.reminders().at(0).title, QStringLiteral("replaced"));

    // Two rows are left, so index 2 is just past the end. The schedule 0:1 is valid, which leaves
    // the index as the only reason to refuse.
    QVERIFY(!model.updateReminder(2, BreakReminder(0, 1, "", "", now)));
    QVERIFY(!model.updateReminder(-1, BreakReminder(0, 1, "", "", now)));
    QCOMPARE(schedules(model), QStringList({ "0:600", "1:30" }));
}

void BreakRemindersTest::replacingTheListLastDuplicateWins()
{
    BreakReminderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QDateTime now = at(6, 10, 7, 0);
    // The duplicates are not neighbours in the input, and the daily row between them has to move
    // to the front.
    model.setReminders({ BreakReminder(1, 30, "A", "", now), BreakReminder(0, 600, "", "", now),
                         BreakReminder(1, 30, "B", "", now) });
    QCOMPARE(schedules(model), QStringList({ "0:600", "1:30" }));
    QCOMPARE(model.reminders().at(1).title, QStringLiteral("B"));
}

void BreakRemindersTest::displayTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("text");

    QTest::newRow("every minute") << 1 << 1 << "Every minute";
    QTest::newRow("every 45 minutes") << 1 << 45 << "Every 45 minutes";
    // A full day is still given in minutes. 1440 is valid for a period, while a daily time ends at
    // 1439.
    QTest::newRow("every day") << 1 << 1440 << "Every 1440 minutes";
    // 605 is 10 * 60 + 5. Hours and minutes are both padded to two digits.
    QTest::newRow("10:05") << 0 << 605 << "10:05";
    QTest::newRow("midnight") << 0 << 0 << "00:00";
    QTest::newRow("last minute of the day") << 0 << 1439 << "23:59";
}

void BreakRemindersTest::displayTexts()
{
    QFETCH(int, type);
    QFETCH(int, minute);
    QFETCH(QString, text);
    BreakReminderModel model;
    // No time is given here because the text depends on type and minute alone.
    model.addReminder(BreakReminder(type, minute, "", ""));
    QCOMPARE(model.index(0).data(BreakReminderModel::DisplayTextRole).toString(), text);
    QCOMPARE(model.index(0).data(Qt::DisplayRole).toString(), text);

    // A language change announces the display texts of every row.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.refreshDisplayText();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({ BreakReminderModel::DisplayTextRole, Qt::DisplayRole }));
}

void BreakRemindersTest::firstDueTime_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("due");

    QTest::newRow("daily, passed today") << 0 << 13 * 60 + 59 << at(6, 10, 14, 0) << at(6, 11, 13, 59);
    QTest::newRow("daily, later today") << 0 << 14 * 60 + 1 << at(6, 10, 14, 0) << at(6, 10, 14, 1);
    // The current minute still counts as today. Only a time that has already passed moves to
    // tomorrow.
    QTest::newRow("daily, this minute") << 0 << 14 * 60 << at(6, 10, 14, 0) << at(6, 10, 14, 0);
    // 23:00 plus 90 minutes runs past midnight, so the date changes too.
    QTest::newRow("periodic") << 1 << 90 << at(6, 10, 23, 0) << at(6, 11, 0, 30);
    // The constructor raises the period to 1. With a period of 0 the next due time would be the
    // moment of firing itself.
    QTest::newRow("periodic 0 becomes 1") << 1 << 0 << at(6, 10, 14, 0) << at(6, 10, 14, 1);
}

void BreakRemindersTest::firstDueTime()
{
    QFETCH(int, type);
    QFETCH(int, minute);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, due);
    QCOMPARE(BreakReminder(type, minute, "", "", now).due, due);
}

void BreakRemindersTest::rescheduling_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QDateTime>("created");
    QTest::addColumn<QDateTime>("firedAt");
    QTest::addColumn<QDateTime>("next");

    // The 400 ms delay doesn't carry over: the next due time is the exact minute again, so daily
    // reminders don't drift.
    QTest::newRow("daily, on time") << 0 << 14 * 60 + 1 << at(6, 10, 14, 0) << at(6, 10, 14, 1).addMSecs(400)
                                    << at(6, 11, 14, 1);
    // Late, after midnight (the machine slept): due again that same day.
    QTest::newRow("daily, late after midnight") << 0 << 23 * 60 + 50 << at(6, 10, 23, 0) << at(6, 11, 8, 0)
                                                << at(6, 11, 23, 50);
    // The days in between are skipped, not made up one by one.
    QTest::newRow("daily, late by days") << 0 << 9 * 60 << at(6, 10, 8, 0) << at(6, 14, 8, 59) << at(6, 14, 9, 0);
    QTest::newRow("daily, late by days, past its time") << 0 << 9 * 60 << at(6, 10, 8, 0) << at(6, 14, 9, 30)
                                                        << at(6, 15, 9, 0);
    // Due at 08:45 but fired at 09:03. The next period starts at the firing, giving 09:48; counted
    // from the missed due time it would be 09:30.
    QTest::newRow("periodic, from the firing") << 1 << 45 << at(6, 10, 8, 0) << at(6, 10, 9, 3) << at(6, 10, 9, 48);
    // Clocks go forward at 02:00 on 29 March: start of the day plus 180 minutes is 04:00.
    QTest::newRow("daily, over the spring change") << 0 << 180 << at(3, 28, 2, 0) << at(3, 28, 3, 0).addSecs(30)
                                                   << at(3, 29, 4, 0);
}

void BreakRemindersTest::rescheduling()
{
    QFETCH(int, type);
    QFETCH(int, minute);
    QFETCH(QDateTime, created);
    QFETCH(QDateTime, firedAt);
    QFETCH(QDateTime, next);

    BreakReminderModel model;
    model.addReminder(BreakReminder(type, minute, "", "", created));
    const BreakReminder* fired = model.markFirstDue(firedAt);
    QVERIFY(fired);
    // The reminder is already rescheduled when markFirstDue() returns it, so due holds the next
    // time and not the one that fired.
    QCOMPARE(fired->due, next);
    // The same moment finds nothing more, because the new due time lies after it.
    QVERIFY(!model.markFirstDue(firedAt));
}

void BreakRemindersTest::firesOneDueReminderPerCall()
{
    BreakReminderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QDateTime created = at(6, 10, 8, 0);
    // In sorted order the rows are 0:510, 0:540 and 1:30, due at 08:30, 09:00 and 08:30.
    model.setReminders({ BreakReminder(1, 30, "", "", created), BreakReminder(0, 8 * 60 + 30, "", "", created),
                         BreakReminder(0, 9 * 60, "", "", created) });
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Not due at the due time itself, only after it.
    QVERIFY(!model.markFirstDue(at(6, 10, 8, 30)));
    // Two reminders due at once fire on two calls, in list order.
    const QDateTime later = at(6, 10, 8, 31);
    const BreakReminder* first = model.markFirstDue(later);
    QVERIFY(first);
    QCOMPARE(first->minute, 8 * 60 + 30);
    // The first row is now due the next day and the second not before 09:00, so the search passes
    // both and reaches the periodic one.
    const BreakReminder* second = model.markFirstDue(later);
    QVERIFY(second);
    QCOMPARE(second->type, 1);
    QVERIFY(!model.markFirstDue(later));
    // Rescheduling is no change of any role.
    QCOMPARE(changed.size(), 0);
}

void BreakRemindersTest::loadsValidStoredReminders()
{
    auto watchdog = makeWatchdog();
    QSettings store(dir.filePath("stored.ini"), QSettings::IniFormat);
    store.beginWriteArray("BreakRemindersV1");
    // Only three schedules survive. Type and minute must be numbers, the type 0 or 1, a period 1
    // to 1440 and a daily time 0 to 1439. A stored period of 0 is dropped here, not raised to 1 as
    // in the constructor.
    const QList<QVariantList> rows = {
        { 1, 0, "periodic 0" }, { 0, 1440, "daily 1440" }, { "x", 10, "no type" }, { 1, "y", "no minute" },
        { 2, 10, "other type" }, { 1, 1440, "once a day" }, { 0, 0, "midnight" }, { 1, 30, "A" }, { 1, 30, "B" },
    };
    for (int i = 0; i < rows.size(); ++i) {
        // Selects the array entry that the following setValue() calls write to; without it the
        // rows would overwrite each other.
        store.setArrayIndex(i);
        store.setValue("type", rows[i][0]);
        store.setValue("minute", rows[i][1]);
        store.setValue("title", rows[i][2]);
        store.setValue("message", "");
    }
    store.endArray();
    // An older list is ignored while the array exists.
    store.setValue("BreakreminderTimers", "480");

    watchdog->loadSettings(store);
    QCOMPARE(schedules(watchdog->reminders()), QStringList({ "0:0", "1:30", "1:1440" }));
    QCOMPARE(watchdog->reminders().reminders().at(1).title, QStringLiteral("B"));
    // The due times come from the clock again: they are not stored.
    QCOMPARE(watchdog->reminders().reminders().at(0).due, at(6, 11, 0, 0));
    // The full 30 minutes start at loading.
    QCOMPARE(watchdog->reminders().reminders().at(1).due, clocks.wall.addSecs(30 * 60));

    // An empty array is a list, and it stays empty.
    QSettings empty(dir.filePath("empty.ini"), QSettings::IniFormat);
    // The explicit size 0 writes the size entry, and that is what makes an empty array differ from
    // a missing one.
    empty.beginWriteArray("BreakRemindersV1", 0);
    empty.endArray();
    empty.setValue("BreakreminderTimers", "480");
    watchdog->loadSettings(empty);
    // The watchdog held three reminders before, so this also shows that loading replaces the list
    // instead of adding to it.
    QCOMPARE(watchdog->reminders().rowCount(), 0);
}

void BreakRemindersTest::migratesTheOlderList()
{
    auto watchdog = makeWatchdog();
    QSettings store(dir.filePath("legacy.ini"), QSettings::IniFormat);
    // The empty part, the word and 1500, which is past 1439, are dropped. The other two become
    // daily reminders without texts.
    store.setValue("BreakreminderTimers", "480,,word,1500,720");
    watchdog->loadSettings(store);
    QCOMPARE(schedules(watchdog->reminders()), QStringList({ "0:480", "0:720" }));
    store.sync();

    QSettings reread(dir.filePath("legacy.ini"), QSettings::IniFormat);
    // Migration leaves the older key as it was and writes the new array beside it.
    QCOMPARE(reread.value("BreakreminderTimers").toString(), QStringLiteral("480,,word,1500,720"));
    QCOMPARE(reread.beginReadArray("BreakRemindersV1"), 2);
    // Array indexes count from 0, so this is the second reminder, 720.
    reread.setArrayIndex(1);
    QCOMPARE(reread.value("type").toInt(), 0);
    QCOMPARE(reread.value("minute").toInt(), 720);
    QCOMPARE(reread.value("title").toString(), QString());
    reread.endArray();

    // Without either key the list is empty and nothing is written.
    QSettings none(dir.filePath("none.ini"), QSettings::IniFormat);
    watchdog->loadSettings(none);
    QCOMPARE(watchdog->reminders().rowCount(), 0);
    QVERIFY(none.allKeys().isEmpty());
}

void BreakRemindersTest::editsAndRemovesThroughTheWatchdog()
{
    GlobalConfig* config = GlobalConfig::instance();
    // Must come before makeWatchdog(), since a new watchdog loads its list from this store.
    config->remove("BreakRemindersV1");
    auto watchdog = makeWatchdog();
    // Reads the file through a second QSettings object, so the checks see what was stored and not
    // what the model holds. The sync() first writes out pending changes.
    auto storedRows = [config] {
        config->sync();
        QSettings store(config->fileName(), QSettings::IniFormat);
        QStringList rows;
        const int n = store.beginReadArray("BreakRemindersV1");
        for (int i = 0; i < n; ++i) {
            store.setArrayIndex(i);
            rows << QStringLiteral("%1:%2:%3:%4").arg(store.value("type").toString(), store.value("minute").toString(),
                                                      store.value("title").toString(), store.value("message").toString());
        }
        store.endArray();
        return rows;
    };

    // Called by name with three arguments, which works only while the method is known to the
    // meta-object system and both texts have defaults. Index -1 adds a reminder.
    QMetaObject::invokeMethod(watchdog.get(), "editCustomBreakReminder", Q_ARG(int, -1), Q_ARG(int, 1), Q_ARG(int, 60));
    watchdog->editCustomBreakReminder(-1, 0, 7 * 60 + 5, "Tea", "Green\ntea");
    QCOMPARE(storedRows(), QStringList({ "0:425:Tea:Green\ntea", "1:60::" }));

    // Invalid edits and rows change and store nothing.
    config->setValue("BreakRemindersV1/1/title", "marker");
    // In turn: periods below 1 and above 1440, daily times above 1439 and below 0, an unknown
    // type, and a row that doesn't exist.
    for (const auto& [index, type, minute] : { std::tuple(-1, 1, 0), std::tuple(-1, 1, 1441), std::tuple(-1, 0, 1440),
                                               std::tuple(-1, 0, -1), std::tuple(-1, 2, 5), std::tuple(5, 0, 5) })
        watchdog->editCustomBreakReminder(index, type, minute);
    watchdog->removeCustomBreakReminder(2);
    QCOMPARE(watchdog->reminders().rowCount(), 2);
    // The marker was written straight into the store, where array keys count from 1, so it sits in
    // row 0. Any save of the list would have replaced it with "Tea".
    QCOMPARE(storedRows().at(0), QStringLiteral("0:425:marker:Green\ntea"));

    watchdog->editCustomBreakReminder(1, 1, 90, "Walk");
    // A valid edit of row 1 writes the whole list again, so the marker in row 0 gives way to the
    // model's title.
    QCOMPARE(storedRows(), QStringList({ "0:425:Tea:Green\ntea", "1:90:Walk:" }));
    QMetaObject::invokeMethod(watchdog.get(), "removeCustomBreakReminder", Q_ARG(int, 0));
    QCOMPARE(storedRows(), QStringList({ "1:90:Walk:" }));

    // A new watchdog finds the list in the store.
    auto next = makeWatchdog();
    QCOMPARE(schedules(next->reminders()), QStringList({ "1:90" }));
}

void BreakRemindersTest::limitsTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("storedLength");

    QTest::newRow("300 characters") << QString(300, 'x') << 250;
    QTest::newRow("exactly 250") << QString(250, 'x') << 250;
    // The emoji takes two UTF-16 units, so the text has 251. A cut at 250 would leave half a pair,
    // so the title ends one unit earlier, at 249.
    QTest::newRow("250th unit starts a pair") << QString(249, 'x') + QString::fromUtf8("😀") << 249;
    QTest::newRow("whole pair ends at 250") << QString(248, 'x') + QString::fromUtf8("😀") << 250;
}

void BreakRemindersTest::limitsTexts()
{
    QFETCH(QString, title);
    QFETCH(int, storedLength);
    auto watchdog = makeWatchdog();
    // From the second data row on, the new watchdog has already loaded the 77-minute reminder of
    // the row before. Adding the same schedule replaces it, so the search below finds a single
    // match.
    watchdog->editCustomBreakReminder(-1, 1, 77, title, QString(600, 'm'));
    const QList<BreakReminder>& list = watchdog->reminders().reminders();
    const auto it = std::find_if(list.cbegin(), list.cend(), [](const BreakReminder& r) { return r.minute == 77; });
    QVERIFY(it != list.cend());
    QCOMPARE(it->title.size(), storedLength);
    // The stored title is the start of the given one, with nothing added to mark the cut.
    QCOMPARE(it->title, title.left(storedLength));
    QCOMPARE(it->message.size(), 512);
}

PALVENTO_TEST_MAIN(BreakRemindersTest)
#include "tst_BreakReminders.moc"
