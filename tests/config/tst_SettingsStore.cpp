// Settings object in use: its QML-facing interface, defaults, normalisation of every value,
// the special setters and the user parameters, checked against the real store file.

#include "ConfigTestSupport.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaEnum>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace ConfigTest;

namespace {

// Selects what the tests expect of a row's signal: propertyInterface() derives the constant and
// window cases from it, propertyWrite() and normalisation() the signal counts. Assigning the same
// value twice gives a count of 1 for OnChange, 2 for EveryCall and 0 for Never.
enum class Announce {
    OnChange,  // signal only when the normalised value changes
    EveryCall, // signal on every call, even with the value held
    Never,     // written on every call, signal never emitted (window state)
    Constant,  // read-only property
};

// Expected behaviour of one property. The data functions take their rows from this table by name,
// and the test bodies look the rest up again through rowFor().
struct PropertyRow
{
    const char* name;
    const char* key;     // store key; nullptr for values that are never stored
    // Also supplies the expected meta type, so the variant must hold the exact type of the
    // property: f(0.5f) for a float, QString() for an empty text, never a bare {}.
    QVariant initial;    // held by a fresh, unloaded object
    // An invalid variant matches what invoke() returns for a method that does not exist. The two
    // can differ: language starts empty, while its default is the name of the current locale.
    QVariant byDefault;  // result of default<Property>(); invalid when there is none
    // Must pass the setter unchanged, because propertyWrite() expects exactly this value back: 720
    // works for captureResolution, 1080 would come back as 480. An invalid variant leaves the row
    // out of that test.
    QVariant other;      // a valid value different from the initial one
    const char* argName; // name of the invokable setter's argument
    Announce announce;
};

// Keeps the variant's type at float. A plain 0.5 would make it a double and fail the meta type
// comparison in propertyInterface().
QVariant f(float value)
{
    return QVariant::fromValue(value);
}

// Every property in meta-object order.
const std::vector<PropertyRow>& propertyRows()
{
    // The order is itself tested, so a new property needs its row at the same place as its
    // declaration. The table is built once, on the first call, which is also when QLocale().name()
    // is read; being static, it lets tests hold references to rows.
    static const std::vector<PropertyRow> rows = {
        {"blinkalertsEnabled", "BlinkalertEnabled", true, true, false, "enable", Announce::OnChange},
        {"blinkalertSound", "BlinkalertSound", 12, 12, 3, "id", Announce::EveryCall},
        {"blinkalertVolume", "BlinkalertVolume", f(0.5f), f(0.5f), f(0.25f), "value", Announce::OnChange},
        {"blinkalertPosition", "BlinkalertPosition", 1, 1, 6, "position", Announce::OnChange},
        {"blinkalertScreen", "BlinkalertScreen", 0, 0, 2, "screen", Announce::OnChange},
        {"blinkalertPause", "BlinkalertPause", 45, 45, 120, "pause", Announce::OnChange},
        {"blinkalertDisplaytime", "BlinkalertDisplaytime", 900, 900, 2000, "millis", Announce::OnChange},
        {"blinkalertScale", "BlinkalertScale", f(0.75f), f(0.75f), f(1.5f), "scale", Announce::OnChange},
        {"blinkalertColor", "BlinkalertTint", QColor(200, 200, 200), QColor(200, 200, 200), QColor(255, 0, 0), "color",
         Announce::OnChange},
        {"targetBPM", "TargetBPM", f(10.0f), f(10.0f), f(15.0f), "bpm", Announce::OnChange},
        {"blinkrateMeasurewindow", "BlinkrateMeasureWindow", 90, 90, 60, "seconds", Announce::OnChange},
        {"faceselectMode", "FaceselectMode", 0, 0, 1, "mode", Announce::OnChange},
        {"blinkdetectionSensitivity", "BlinkdetectionSensitivity", f(0.0f), f(0.0f), f(-0.5f), "value",
         Announce::OnChange},
        {"framerateLimit", "FramerateLimit", 30, 30, 15, "framerate", Announce::OnChange},
        {"captureResolution", "CaptureResolution", 480, 480, 720, "value", Announce::OnChange},
        {"disableExposureCorrection", "DisableExposureCorrection", true, true, false, "disable", Announce::OnChange},
        {"cameraFrameRatePriorityAvailable", nullptr, false, {}, {}, nullptr, Announce::Constant},
        {"launchAtStartup", "LaunchAtStartup", true, true, false, "enable", Announce::OnChange},
        {"closeBehaviour", "CloseBehaviour", 0, 0, 1, "behaviour", Announce::OnChange},
        {"language", "Language", QString(), QLocale().name(), QStringLiteral("de_DE"), "lang", Announce::OnChange},
        {"initialSetupFinished", nullptr, false, {}, {}, nullptr, Announce::Constant},
        {"executionCounter", nullptr, 0, {}, {}, nullptr, Announce::Constant},
        {"checkForUpdatesAtStartup", "CheckForUpdates", true, true, false, "enable", Announce::OnChange},
        {"cameraId", "Camera", QString(), {}, QStringLiteral("usb-cam-1"), "value", Announce::OnChange},
        {"releaseCameraForForegroundApplicationMatchMode", "ReleaseCameraForForegroundApplicationMatchMode", 0, 0, 1,
         "mode", Announce::OnChange},
        {"releaseCameraForForegroundApplicationPatterns", "ReleaseCameraForForegroundApplicationPatterns",
         QStringLiteral("*zoom*,*skype*,*ms-teams*,*teams*"), QStringLiteral("*zoom*,*skype*,*ms-teams*,*teams*"),
         QStringLiteral("*slack*"), "patterns", Announce::OnChange},
        {"breakreminderEnabled", "BreakreminderEnabled", true, true, false, "enable", Announce::OnChange},
        {"breakreminderTimeout", "BreakreminderTimeout", 20, 20, 45, "minutes", Announce::OnChange},
        {"breakreminderPosition", "BreakreminderPosition", 8, 8, 0, "position", Announce::OnChange},
        {"breakreminderScreen", "BreakreminderScreen", 0, 0, 1, "screen", Announce::OnChange},
        {"breakreminderScale", "BreakreminderScale", f(1.0f), f(1.0f), f(0.5f), "scale", Announce::OnChange},
        {"breakreminderDisplaytime", "BreakreminderDisplaytime", 5000, 5000, 8000, "ms", Announce::OnChange},
        {"apiEndpointUrl", "APIEndpointUrl", QString(), QString(), QStringLiteral("https://example.org/hook"), "url",
         Announce::OnChange},
        {"apiHttpMethod", "APIHttpMethod", 0, 0, 1, "method", Announce::OnChange},
        {"apiFrameEncoding", "APIFrameEncoding", 0, 0, 1, "value", Announce::OnChange},
        {"apiUserAgent", "APIUserAgent", QStringLiteral("palvento/1.9.6"), QStringLiteral("palvento/1.9.6"),
         QStringLiteral("probe/2"), "useragent", Announce::OnChange},
        {"mainWindowX", "mainWindowX", 0, {}, 123, nullptr, Announce::Never},
        {"mainWindowY", "mainWindowY", 0, {}, -40, nullptr, Announce::Never},
        {"mainWindowWidth", "mainWindowWidth", 0, {}, 800, nullptr, Announce::Never},
        {"mainWindowHeight", "mainWindowHeight", 0, {}, 600, nullptr, Announce::Never},
        {"mainWindowVisibility", "mainWindowVisibility", 0, {}, 4, nullptr, Announce::Never},
        {"mainWindowScreen", "mainWindowScreen", 0, {}, 1, nullptr, Announce::Never},
    };
    return rows;
}

// Finds a row by comparing text, not pointers. A name without a row is a mistake in the test
// tables, and qFatal() ends the whole run; as it does not return, no value is needed after the
// loop.
const PropertyRow& rowFor(const QByteArray& name)
{
    for (const PropertyRow& row : propertyRows()) {
        if (name == row.name)
            return row;
    }
    qFatal("no property row for %s", name.constData());
}

// Raises only the first letter, to build accessor names: blinkalertPause becomes BlinkalertPause,
// which gives setBlinkalertPause and defaultBlinkalertPause.
QByteArray capitalised(const QByteArray& name)
{
    return name.left(1).toUpper() + name.mid(1);
}

// Calls a no-argument invokable by name, as QML would; invalid when there is none.
QVariant invoke(QObject* object, const QByteArray& name)
{
    // The lookup wants the signature with its parentheses and sees only methods known to the
    // meta-object. An ordinary C++ getter therefore gives -1, which is how the tests tell that
    // something is not invokable.
    const int index = object->metaObject()->indexOfMethod(name + "()");
    if (index < 0)
        return {};
    const QMetaMethod method = object->metaObject()->method(index);
    // Creates a default value of the return type and lets the call write straight into the
    // variant's storage. The connection must be direct, since a queued call cannot hand back a
    // result.
    QVariant result(method.returnMetaType());
    method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(method.returnMetaType().name(), result.data()));
    return result;
}

// An unknown name leads to index -1 and an invalid QMetaProperty rather than a crash, so
// propertyInterface() checks isValid() before it goes on.
QMetaProperty metaProperty(const QObject& object, const QByteArray& name)
{
    return object.metaObject()->property(object.metaObject()->indexOfProperty(name));
}

} // namespace

// Qt Test runs the private slots in the order declared here and pairs each test with the slot of
// the same name ending in _data. Tests that change settings do so on a GlobalConfig of their own,
// so held values do not carry over; the store file would, which is why init() empties it.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void storeLocation();
    void matchModeEnum();
    void propertyInterface_data();
    void propertyInterface();
    void propertyWrite_data();
    void propertyWrite();
    void normalisation_data();
    void normalisation();
    void nonFiniteReplacesHeldValue_data();
    void nonFiniteReplacesHeldValue();
    void soundIsAnnouncedOnEveryCall();
    void matchModeWritesBothKeys_data();
    void matchModeWritesBothKeys();
    void windowValuesWrittenOnEveryCall();
    void launchAtStartupStoresOnlyChanges();
    void colourWrittenWithoutAlpha();
    void languageShort_data();
    void languageShort();
    void silentMode_data();
    void silentMode();
    void userParameters();
    void userParameterIndexOutOfRange_data();
    void userParameterIndexOutOfRange();
    void textGettersFromWorkerThread();
};

void TestSettingsStore::initTestCase()
{
    // A failure here makes Qt Test skip the test functions. That matters because init() and
    // several tests clear the store, which must not happen to a user's real settings.
    if (!storeIsPrivate())
        QFAIL("run through ctest: the settings store must lie in the test's private XDG_CONFIG_HOME");
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
}

// Runs before each data row as well as before each plain test. A key left by an earlier row would
// otherwise break the checks that nothing was stored.
void TestSettingsStore::init()
{
    clearStore();
}

void TestSettingsStore::storeLocation()
{
    GlobalConfig* shared = GlobalConfig::instance();
    QVERIFY(shared);
    QCOMPARE(GlobalConfig::instance(), shared);
    QCOMPARE(shared->organizationName(), QStringLiteral("WDX"));
    QCOMPARE(shared->applicationName(), QStringLiteral("Palvento"));
    QCOMPARE(shared->format(), QSettings::NativeFormat);
    QCOMPARE(shared->scope(), QSettings::UserScope);
    // QSettings in native format on Linux uses the organisation as the folder and the application
    // as the file name, with .conf appended, below XDG_CONFIG_HOME.
    QCOMPARE(shared->fileName(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/WDX/Palvento.conf"));

    // The constructor reads nothing: a stored value only arrives through loadSettings().
    seedStore({{QStringLiteral("BlinkalertPause"), 100}});
    GlobalConfig config;
    // The seeded 100 lies inside the accepted range of 3 to 600, so seeing 45 cannot be the result
    // of a limit; the stored value was simply not read.
    QCOMPARE(config.blinkalertPause(), 45);
}

void TestSettingsStore::matchModeEnum()
{
    const QMetaEnum modes = QMetaEnum::fromType<GlobalConfig::ForegroundApplicationMatchMode>();
    // The property holds and stores the mode as a plain int, so these numbers are part of the
    // store format: swapping them would change the meaning of files already written. keyToValue()
    // gives -1 for an unknown name, so a renamed key fails too.
    QVERIFY(modes.isScoped());
    QCOMPARE(modes.keyCount(), 2);
    QCOMPARE(modes.keyToValue("Disabled"), 0);
    QCOMPARE(modes.keyToValue("ApplicationIdentity"), 1);
}

void TestSettingsStore::propertyInterface_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("name");
    // Counts rows in table order, and propertyInterface() compares the number with the property's
    // index. A row in the wrong place thus fails, together with those shifted by it.
    int position = 0;
    for (const PropertyRow& row : propertyRows()) {
        QTest::newRow(row.name) << position << QByteArray(row.name);
        ++position;
    }
}

// What QML and the other components rely on: order, type, accessors, signals, defaults.
void TestSettingsStore::propertyInterface()
{
    QFETCH(int, position);
    QFETCH(QByteArray, name);
    const PropertyRow& row = rowFor(name);
    GlobalConfig config;
    const QMetaObject* meta = config.metaObject();

    const QMetaProperty property = metaProperty(config, name);
    QVERIFY(property.isValid());
    // propertyIndex() also counts inherited properties, such as objectName from QObject.
    // Subtracting the offset leaves the position within GlobalConfig itself, so blinkalertsEnabled
    // must give 0.
    QCOMPARE(property.propertyIndex() - meta->propertyOffset(), position);
    // Compared before the value, because variants of different numeric types can still compare
    // equal after conversion.
    QCOMPARE(property.metaType(), row.initial.metaType());
    QCOMPARE(config.property(name), row.initial);

    // Constant rows must be read-only and have no notify signal. Window rows do declare a signal
    // and are writable, although their signal is never emitted.
    const bool constant = row.announce == Announce::Constant;
    const bool window = row.announce == Announce::Never;
    QCOMPARE(property.isConstant(), constant);
    QCOMPARE(property.isWritable(), !constant);
    QCOMPARE(property.hasNotifySignal(), !constant);
    if (!constant)
        QCOMPARE(property.notifySignal().name(), name + "Changed");

    // Invokable getter and setter for all but the window state.
    QCOMPARE(invoke(&config, name), window ? QVariant() : row.initial);
    // Builds the normalised signature that indexOfMethod() expects, for example
    // setBlinkalertPause(int) or setLanguage(QString). Taking the type from the property also
    // ensures that the setter's argument has that same type.
    const QByteArray setter = "set" + capitalised(name) + "(" + property.typeName() + ")";
    const int setterIndex = meta->indexOfMethod(setter);
    // Window setters exist in C++, as windowValuesWrittenOnEveryCall() uses them, but they must
    // not be invokable by name; QML can write these values through the property only.
    if (constant || window) {
        QCOMPARE(setterIndex, -1);
    } else {
        QVERIFY2(setterIndex >= 0, setter.constData());
        // Argument names come from the class declaration by way of moc, so renaming a parameter
        // there shows up here.
        QCOMPARE(meta->method(setterIndex).parameterNames(), QList<QByteArray>{row.argName});
    }

    // Checks absence as well as presence: the constant and window rows and cameraId expect an
    // invalid variant, that is, no invokable default method at all.
    QCOMPARE(invoke(&config, "default" + capitalised(name)), row.byDefault);
}

void TestSettingsStore::propertyWrite_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const PropertyRow& row : propertyRows()) {
        // Skips the read-only properties, which have neither a value to assign nor a store key.
        if (row.other.isValid())
            QTest::newRow(row.name) << QByteArray(row.name);
    }
}

// Assigning a property as QML does keeps the value, writes it under its key and announces it.
void TestSettingsStore::propertyWrite()
{
    QFETCH(QByteArray, name);
    const PropertyRow& row = rowFor(name);
    GlobalConfig config;
    SignalCounter signalCounter(&config);
    const QByteArray changed = name + "Changed";

    QVERIFY(config.setProperty(name, row.other));
    QCOMPARE(config.property(name), row.other);
    QVERIFY(storedEquals(storedValue(config, row.key), row.other));
    // value() gives 0 for a signal that was not counted, so the window rows need no check of their
    // own. After the second assignment below, blinkalertSound stands at 2 and an OnChange property
    // still at 1.
    const int first = row.announce == Announce::Never ? 0 : 1;
    QCOMPARE(signalCounter.emitted().value(changed), first);

    // The same value again is only announced where every call is.
    QVERIFY(config.setProperty(name, row.other));
    QCOMPARE(signalCounter.emitted().value(changed), first + (row.announce == Announce::EveryCall ? 1 : 0));

    // No property announces through another property's signal.
    QMap<QByteArray, int> others = signalCounter.emitted();
    // With the property's own signal taken out, nothing may be left. This catches a setter that
    // emits a neighbour's signal in addition to its own.
    others.remove(changed);
    QCOMPARE(others, (QMap<QByteArray, int>()));
}

void TestSettingsStore::normalisation_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Taking variants lets one helper accept int, double and text. Fractional inputs arrive as
    // double and are converted to float by setProperty(), so 0.3 is expected back as f(0.3f). The
    // property name and tag together form the row name.
    auto row = [](const char* name, const char* tag, const QVariant& input, const QVariant& expected) {
        QTest::addRow("%s %s", name, tag) << QByteArray(name) << input << expected;
    };

    // Only negative ids are raised to 0; there is no upper limit.
    row("blinkalertSound", "-3", -3, 0);
    row("blinkalertSound", "0", 0, 0);
    row("blinkalertSound", "40 (no upper bound)", 40, 40);
    row("blinkalertVolume", "-0.5", -0.5, f(0.0f));
    row("blinkalertVolume", "1.5", 1.5, f(1.0f));
    row("blinkalertVolume", "0.3", 0.3, f(0.3f));
    // Values that are not finite go back to the default instead of the nearest limit: +inf gives
    // 0.5, whereas the finite 1.5 gives 1.0. The other float properties follow the same rule.
    row("blinkalertVolume", "nan", nan, f(0.5f));
    row("blinkalertVolume", "+inf", inf, f(0.5f));
    row("blinkalertVolume", "-inf", -inf, f(0.5f));
    row("blinkalertPosition", "-1", -1, 0);
    row("blinkalertPosition", "9", 9, 8);
    row("blinkalertPosition", "4", 4, 4);
    // Screen numbers are not limited at all, so negative ones pass through, unlike the positions.
    row("blinkalertScreen", "-2 (kept)", -2, -2);
    // The limits are tested from both sides: 1 is raised to 3, 3 and 600 stay, and 601 is lowered
    // to 600.
    row("blinkalertPause", "1", 1, 3);
    row("blinkalertPause", "3", 3, 3);
    row("blinkalertPause", "600", 600, 600);
    row("blinkalertPause", "601", 601, 600);
    row("blinkalertDisplaytime", "249", 249, 250);
    row("blinkalertDisplaytime", "10001", 10001, 10000);
    row("blinkalertScale", "0.05", 0.05, f(0.1f));
    row("blinkalertScale", "2.5", 2.5, f(2.0f));
    row("blinkalertScale", "nan", nan, f(0.75f));
    row("blinkalertScale", "+inf", inf, f(0.75f));
    row("blinkalertScale", "-inf", -inf, f(0.75f));
    row("targetBPM", "4", 4.0, f(5.0f));
    row("targetBPM", "51", 51.0, f(50.0f));
    row("targetBPM", "12.5", 12.5, f(12.5f));
    row("targetBPM", "nan", nan, f(10.0f));
    row("targetBPM", "+inf", inf, f(10.0f));
    row("targetBPM", "-inf", -inf, f(10.0f));
    row("blinkrateMeasurewindow", "44", 44, 45);
    row("blinkrateMeasurewindow", "181", 181, 180);
    row("faceselectMode", "5", 5, 1);
    row("faceselectMode", "-5", -5, 0);
    row("blinkdetectionSensitivity", "-2", -2.0, f(-1.0f));
    row("blinkdetectionSensitivity", "2", 2.0, f(1.0f));
    row("blinkdetectionSensitivity", "0.3", 0.3, f(0.3f));
    row("blinkdetectionSensitivity", "nan", nan, f(0.0f));
    row("blinkdetectionSensitivity", "+inf", inf, f(0.0f));
    row("blinkdetectionSensitivity", "-inf", -inf, f(0.0f));
    row("framerateLimit", "-1", -1, 0);
    row("framerateLimit", "1001", 1001, 1000);
    row("framerateLimit", "0 (no limit)", 0, 0);
    row("captureResolution", "240", 240, 240);
    row("captureResolution", "720", 720, 720);
    // The resolution is matched against certain values, not limited to a range: 360 lies between
    // the accepted 240 and 480 and still becomes 480. As a fresh object already holds 480, this
    // row and the next expect no signal and no stored key.
    row("captureResolution", "1080", 1080, 480);
    row("captureResolution", "360", 360, 480);
    row("closeBehaviour", "3", 3, 1);
    row("closeBehaviour", "-1", -1, 0);
    row("breakreminderTimeout", "0", 0, 1);
    row("breakreminderTimeout", "601", 601, 600);
    row("breakreminderPosition", "-1", -1, 0);
    row("breakreminderPosition", "9", 9, 8);
    row("breakreminderScreen", "-1 (kept)", -1, -1);
    row("breakreminderScale", "0", 0.0, f(0.1f));
    row("breakreminderScale", "3", 3.0, f(2.0f));
    row("breakreminderScale", "nan", nan, f(1.0f));
    row("breakreminderScale", "+inf", inf, f(1.0f));
    row("breakreminderScale", "-inf", -inf, f(1.0f));
    row("breakreminderDisplaytime", "499", 499, 500);
    row("breakreminderDisplaytime", "20001", 20001, 20000);
    row("apiHttpMethod", "2", 2, 1);
    row("apiHttpMethod", "-1", -1, 0);
    row("apiFrameEncoding", "9", 9, 1);
    // The text is trimmed first and replaced by the default if nothing remains, so blanks and an
    // empty text end the same way. That default is already held, hence no change is expected.
    row("apiUserAgent", "blanks", QStringLiteral("   "), QStringLiteral("palvento/1.9.6"));
    row("apiUserAgent", "empty", QString(), QStringLiteral("palvento/1.9.6"));
    row("apiUserAgent", "padded", QStringLiteral("  my agent/1 "), QStringLiteral("my agent/1"));
    row("apiEndpointUrl", "padded", QStringLiteral(" http://127.0.0.1:8080/ev \n"),
        QStringLiteral("http://127.0.0.1:8080/ev"));
    row("releaseCameraForForegroundApplicationPatterns", "padded", QStringLiteral("  *zoom* , *meet*  "),
        QStringLiteral("*zoom* , *meet*"));
    // An empty pattern list stays empty and does not bring the default back, unlike an empty user
    // agent. It differs from the initial list, so it is announced and stored.
    row("releaseCameraForForegroundApplicationPatterns", "empty", QString(), QString());
    // Identifiers are not trimmed, since the blanks may belong to the name.
    row("cameraId", "kept as given", QStringLiteral(" cam 1 "), QStringLiteral(" cam 1 "));
    // The input is resolved to a full locale name: a bare language gains its territory, and an
    // unknown name falls back to the C locale.
    row("language", "de", QStringLiteral("de"), QStringLiteral("de_DE"));
    row("language", "fr_CA", QStringLiteral("fr_CA"), QStringLiteral("fr_CA"));
    row("language", "unknown", QStringLiteral("qq-nonsense"), QStringLiteral("C"));
}

// Input -> held value; the store receives it and the signal fires exactly when it changed.
void TestSettingsStore::normalisation()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    const PropertyRow& row = rowFor(name);
    GlobalConfig config;
    // Must be read before the assignment, as it decides below whether a signal and a stored key
    // are expected.
    const QVariant before = config.property(name);
    QSignalSpy changed(&config, metaProperty(config, name).notifySignal());

    QVERIFY(config.setProperty(name, input));
    QCOMPARE(config.property(name), expected);

    // For example, captureResolution 1080 ends at the 480 held before, so no signal and no key are
    // expected; 720 gives one of each. Window values and the match mode do not fit this rule,
    // because they are written without a change, and have tests of their own.
    const bool isChange = expected != before || row.announce == Announce::EveryCall;
    QCOMPARE(changed.count(), isChange ? 1 : 0);
    if (isChange)
        QVERIFY(storedEquals(storedValue(config, row.key), expected));
    else
        QVERIFY(!isStored(config, row.key));
}

void TestSettingsStore::nonFiniteReplacesHeldValue_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<float>("input");
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // These are the float properties of the table, listed by hand: a new one must be added here
    // too. Five names and three inputs make 15 rows.
    for (const char* name : {"blinkalertVolume", "blinkalertScale", "targetBPM", "blinkdetectionSensitivity",
                             "breakreminderScale"}) {
        for (float value : values)
            QTest::addRow("%s %g", name, double(value)) << QByteArray(name) << value;
    }
}

// A non-finite number never reaches the held value or the store, even after another value.
void TestSettingsStore::nonFiniteReplacesHeldValue()
{
    QFETCH(QByteArray, name);
    QFETCH(float, input);
    const PropertyRow& row = rowFor(name);
    GlobalConfig config;
    QSignalSpy changed(&config, metaProperty(config, name).notifySignal());

    // Moves the property away from its default first. Otherwise a setter that merely ignored the
    // bad input would look the same as one that returns to the default.
    QVERIFY(config.setProperty(name, row.other));
    const QByteArray setter = "set" + capitalised(name);
    // Calls the invokable setter by its bare name with a real float, so the number reaches it
    // without the conversion from double that setProperty() would do for a double input.
    QVERIFY(QMetaObject::invokeMethod(&config, setter.constData(), Q_ARG(float, input)));

    const float held = config.property(name).toFloat();
    QVERIFY(std::isfinite(held));
    QCOMPARE(QVariant::fromValue(held), row.byDefault);
    // One signal for the other value and one for the return to the default; the volume goes from
    // 0.5 to 0.25 and back to 0.5.
    QCOMPARE(changed.count(), 2);
    const QVariant stored = storedValue(config, row.key);
    QVERIFY(std::isfinite(stored.toFloat()));
    QVERIFY(storedEquals(stored, row.byDefault));
}

void TestSettingsStore::soundIsAnnouncedOnEveryCall()
{
    GlobalConfig config;
    QSignalSpy changed(&config, &GlobalConfig::blinkalertSoundChanged);

    config.setBlinkalertSound(12); // the value already held
    QCOMPARE(changed.count(), 1);
    // The store was empty before, so finding 12 shows that an unchanged value is written as well
    // as announced.
    QCOMPARE(storedValue(config, "BlinkalertSound").toInt(), 12);

    config.setBlinkalertSound(12);
    QCOMPARE(changed.count(), 2);
}

void TestSettingsStore::matchModeWritesBothKeys_data()
{
    QTest::addColumn<int>("mode");
    // Kept apart from the input because only negative modes are altered: -2 is held as 0, while 5
    // stays 5. The older on/off key is true for any of the non-zero modes here.
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("legacyEnabled");
    QTest::addColumn<int>("announcements");

    QTest::newRow("identity") << 1 << 1 << true << 1;
    QTest::newRow("unknown 5 kept") << 5 << 5 << true << 1;
    QTest::newRow("disabled (held already)") << 0 << 0 << false << 0;
    // The result equals the mode held from the start, so nothing is announced, yet both keys must
    // still appear in the store.
    QTest::newRow("negative") << -2 << 0 << false << 0;
}

// Both keys are written on every call, even when the held mode does not change.
void TestSettingsStore::matchModeWritesBothKeys()
{
    QFETCH(int, mode);
    QFETCH(int, held);
    QFETCH(bool, legacyEnabled);
    QFETCH(int, announcements);
    GlobalConfig config;
    QSignalSpy changed(&config, &GlobalConfig::releaseCameraForForegroundApplicationMatchModeChanged);

    for (int call = 0; call < 2; ++call) {
        config.setReleaseCameraForForegroundApplicationMatchMode(mode);
        QCOMPARE(config.releaseCameraForForegroundApplicationMatchMode(), held);
        QCOMPARE(storedValue(config, "ReleaseCameraForForegroundApplicationMatchMode").toInt(), held);
        QCOMPARE(storedValue(config, "ReleaseCameraForForegroundAppsEnabled").toBool(), legacyEnabled);
        // The count covers both rounds: the second call with the same mode must not add a signal,
        // so the expected number is the same each time.
        QCOMPARE(changed.count(), announcements);
        clearStore(); // the second call must write both keys again
    }
}

void TestSettingsStore::windowValuesWrittenOnEveryCall()
{
    GlobalConfig config;
    SignalCounter signalCounter(&config);

    config.setMainWindowX(0); // equal to the held value: written all the same
    config.setMainWindowY(-20);
    config.setMainWindowWidth(1024);
    config.setMainWindowHeight(0);
    config.setMainWindowVisibility(0);
    config.setMainWindowScreen(0);

    QCOMPARE(config.mainWindowY(), -20);
    QCOMPARE(config.mainWindowWidth(), 1024);
    // X, height, visibility and screen were set to the 0 they already held, so their values would
    // prove nothing. Only the presence of the key shows that the setter wrote.
    for (const char* key : {"mainWindowX", "mainWindowY", "mainWindowWidth", "mainWindowHeight",
                            "mainWindowVisibility", "mainWindowScreen"})
        QVERIFY2(isStored(config, key), key);
    QCOMPARE(storedValue(config, "mainWindowY").toInt(), -20);
    QCOMPARE(signalCounter.emitted(), (QMap<QByteArray, int>()));
}

void TestSettingsStore::launchAtStartupStoresOnlyChanges()
{
    GlobalConfig config;
    QSignalSpy changed(&config, &GlobalConfig::launchAtStartupChanged);

    config.setLaunchAtStartup(true); // held already: registration runs, nothing stored
    QCOMPARE(changed.count(), 0);
    // Unlike the sound and window setters, this one leaves the store alone when the value is
    // already held, so the key stays absent until the first real change.
    QVERIFY(!isStored(config, "LaunchAtStartup"));

    config.setLaunchAtStartup(false);
    QVERIFY(!config.launchAtStartup());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedValue(config, "LaunchAtStartup").toBool(), false);

    config.setLaunchAtStartup(false);
    QCOMPARE(changed.count(), 1);
}

void TestSettingsStore::colourWrittenWithoutAlpha()
{
    GlobalConfig config;
    QSignalSpy changed(&config, &GlobalConfig::blinkalertColorChanged);

    config.setBlinkalertColor(QColor(16, 32, 255, 100));
    // The name has the form #rrggbb: 16, 32 and 255 become 10, 20 and ff. The alpha of 100 is kept
    // in the held colour only and cannot be recovered from the stored text.
    QCOMPARE(storedValue(config, "BlinkalertTint").toString(), QStringLiteral("#1020ff"));
    QCOMPARE(config.blinkalertColor(), QColor(16, 32, 255, 100));

    // An invalid colour is held like any other; its name is black.
    config.setBlinkalertColor(QColor());
    QVERIFY(!config.blinkalertColor().isValid());
    QCOMPARE(storedValue(config, "BlinkalertTint").toString(), QStringLiteral("#000000"));
    QCOMPARE(changed.count(), 2);
}

void TestSettingsStore::languageShort_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shortName");

    QTest::newRow("de") << "de" << "de_DE" << "de";
    QTest::newRow("zh_TW") << "zh_TW" << "zh_TW" << "zh";
    // The short name is the lower-case language part, zh for zh_TW. The C locale has no second
    // letter, so code that takes the first two characters must cope with a single one.
    QTest::newRow("neutral locale, one character") << "C" << "C" << "c";
}

void TestSettingsStore::languageShort()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QString, shortName);
    GlobalConfig config;
    QSignalSpy changed(&config, &GlobalConfig::languageChanged);

    config.setLanguage(lang);
    QCOMPARE(config.language(), language);
    QCOMPARE(config.languageShort(), shortName);
    QCOMPARE(changed.count(), 1);
    // The signal carries the resolved name as its argument, so setting de announces de_DE.
    QCOMPARE(changed.at(0).at(0).toString(), language);
    QCOMPARE(storedValue(config, "Language").toString(), language);

    // In the first row the earlier input was de and this one is de_DE. No second signal may
    // follow, so the setter has to compare resolved names, not the texts passed in.
    config.setLanguage(language); // same locale again: nothing happens
    QCOMPARE(changed.count(), 1);
}

void TestSettingsStore::silentMode_data()
{
    QTest::addColumn<bool>("alertsEnabled");
    QTest::addColumn<int>("sound");
    QTest::addColumn<float>("volume");
    QTest::addColumn<bool>("silent");

    // Silence requires the alerts to be off; with them on, even sound 0 at volume 0 does not count
    // as silent.
    QTest::newRow("alerts on, no sound") << true << 0 << 0.0f << false;
    // Sound 0 alone is enough for silence, whatever the volume, here 0.8.
    QTest::newRow("alerts off, no sound") << false << 0 << 0.8f << true;
    QTest::newRow("alerts off, volume 0") << false << 3 << 0.0f << true;
    QTest::newRow("alerts off, volume 0.05") << false << 3 << 0.05f << true;
    // As a float, 0.1 is about 0.1000000015, slightly more than the double 0.1. The limit is
    // therefore compared in double precision; a float limit with the same "not above" test would
    // turn this row silent.
    QTest::newRow("alerts off, float 0.1 is above 0.1") << false << 3 << 0.1f << false;
    QTest::newRow("alerts off, audible") << false << 3 << 0.5f << false;
}

void TestSettingsStore::silentMode()
{
    QFETCH(bool, alertsEnabled);
    QFETCH(int, sound);
    QFETCH(float, volume);
    QFETCH(bool, silent);
    GlobalConfig config;
    config.setBlinkalertsEnabled(alertsEnabled);
    config.setBlinkalertSound(sound);
    config.setBlinkalertVolume(volume);
    QCOMPARE(config.isSilentMode(), silent);
}

void TestSettingsStore::userParameters()
{
    GlobalConfig config;
    SignalCounter signalCounter(&config);
    // The count is the fixed number of slots, valid indexes 0 to 4, not the number filled in. It
    // is 5 before anything is set and again after clearing.
    QCOMPARE(config.countUserParameters(), 5);

    config.setUserParameterKey(2, QStringLiteral("  device  "));
    config.setUserParameterValue(2, QStringLiteral(" desk 1 "));
    // Keys are trimmed for reading, but the store receives the text as given. Values are trimmed
    // in neither place.
    QCOMPARE(config.userParameterKey(2), QStringLiteral("device"));
    QCOMPARE(config.userParameterValue(2), QStringLiteral(" desk 1 "));
    QCOMPARE(storedValue(config, "APIUserParameterKey2").toString(), QStringLiteral("  device  "));
    QCOMPARE(storedValue(config, "APIUserParameterValue2").toString(), QStringLiteral(" desk 1 "));

    // Writing the same pair again still writes the store.
    clearStore();
    config.setUserParameterKey(2, QStringLiteral("  device  "));
    QCOMPARE(storedValue(config, "APIUserParameterKey2").toString(), QStringLiteral("  device  "));

    // Clearing is in memory only.
    config.clearUserParameters();
    QCOMPARE(config.countUserParameters(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(config.userParameterKey(i), QString());
        QCOMPARE(config.userParameterValue(i), QString());
    }
    QCOMPARE(storedValue(config, "APIUserParameterKey2").toString(), QStringLiteral("  device  "));
    // User parameters are not properties, so neither setting nor clearing them may emit any
    // property's signal.
    QCOMPARE(signalCounter.emitted(), (QMap<QByteArray, int>()));
}

void TestSettingsStore::userParameterIndexOutOfRange_data()
{
    QTest::addColumn<int>("index");
    // The indexes -1 and 5 lie just outside the valid 0 to 4 on either side, and INT_MIN is the
    // most negative index possible.
    QTest::newRow("-1") << -1;
    QTest::newRow("5") << 5;
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
}

void TestSettingsStore::userParameterIndexOutOfRange()
{
    QFETCH(int, index);
    GlobalConfig config;
    config.setUserParameterKey(index, QStringLiteral("k"));
    config.setUserParameterValue(index, QStringLiteral("v"));

    // Setters ignore such an index and getters answer it with an empty text.
    QCOMPARE(config.userParameterKey(index), QString());
    QCOMPARE(config.userParameterValue(index), QString());
    QCOMPARE(config.countUserParameters(), 5);
    // Makes sure the write did not land in a valid slot instead, for example by 5 wrapping round
    // to 0.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(config.userParameterKey(i), QString());
    // Pushes pending writes out first, so that a key written by mistake would be listed by the
    // separate QSettings object opened on the same store.
    config.sync();
    QCOMPARE(QSettings(QStringLiteral("WDX"), QStringLiteral("Palvento")).allKeys(), QStringList());
}

// Worker threads copy texts while the GUI thread replaces them: every copy is whole.
void TestSettingsStore::textGettersFromWorkerThread()
{
    GlobalConfig config;
    // The two texts differ in length and content, so a mixture of old and new matches neither. The
    // same holds for the patterns.
    const QString agents[] = {QStringLiteral("agent-one/1.0"), QStringLiteral("a-much-longer-agent-name/22.0.1")};
    const QString patterns[] = {QStringLiteral("*a*"), QStringLiteral("*zoom*,*skype*,*meet*,*slack*,*webex*")};
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};

    // The thread uses the locals by reference and must be joined before they go out of scope. It
    // counts bad reads instead of using QCOMPARE, which on failure would only return from the
    // lambda.
    std::thread reader([&] {
        while (!stop.load()) {
            const QString agent = config.apiUserAgent();
            const QString pattern = config.releaseCameraForForegroundApplicationPatterns();
            // The default is accepted too, because the reader may run before the first
            // replacement.
            if (agent != agents[0] && agent != agents[1] && agent != config.defaultApiUserAgent())
                ++badReads;
            if (pattern != patterns[0] && pattern != patterns[1]
                && pattern != config.defaultReleaseCameraForForegroundApplicationPatterns())
                ++badReads;
            // The key alternates between empty and x, so a size above 1 can only come from a
            // damaged copy.
            if (config.userParameterKey(1).size() > 1)
                ++badReads;
        }
    });
    // Keep checks that can return early out of the stretch between starting the thread and joining
    // it: leaving the function with a joinable std::thread ends the program.
    for (int i = 0; i < 2000; ++i) {
        config.setApiUserAgent(agents[i % 2]);
        config.setReleaseCameraForForegroundApplicationPatterns(patterns[i % 2]);
        config.setUserParameterKey(1, i % 2 ? QStringLiteral("x") : QString());
    }
    // The flag must be set before join(), or the reader would loop for ever. The count is read
    // only afterwards, when it can no longer change.
    stop.store(true);
    reader.join();
    QCOMPARE(badReads.load(), 0);
}

PALVENTO_TEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
