// Loading the settings at start-up from a real store file: normalisation of stored values,
// what is written back, older keys carried over, the start counter and the signals sent.

#include "ConfigTestSupport.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

#include <climits>
#include <memory>

using namespace ConfigTest;

namespace {

// Spelled out here once because the migration tests use these keys both to seed the store and to
// check it afterwards. A typo in one copy would turn a check into a comparison with a missing
// entry.
const QString patternsKey = QStringLiteral("ReleaseCameraForForegroundApplicationPatterns");
const QString legacyIdsKey = QStringLiteral("ReleaseCameraForForegroundApplicationIds");
const QString matchModeKey = QStringLiteral("ReleaseCameraForForegroundApplicationMatchMode");
const QString legacyEnabledKey = QStringLiteral("ReleaseCameraForForegroundAppsEnabled");
// The exact text matters, order included: the row "legacy list equal to default" must build this
// very string from zoom, skype, ms-teams and teams to count as unchanged.
const QString defaultPatterns = QStringLiteral("*zoom*,*skype*,*ms-teams*,*teams*");
// The login-item registration keeps a flag of its own in the same store.
const QString loginItemFlagKey = QStringLiteral("MacOSAutostartSMAppServiceMigrated");

// A settings object loaded from the store, with its signals counted from before loading.
struct Loaded
{
    // Must stay declared before signalCounter: members are initialised in declaration order, and
    // the counter's initialiser reads config. Destruction runs in reverse, so the spies go before
    // the object they watch.
    std::unique_ptr<GlobalConfig> config = std::make_unique<GlobalConfig>();
    std::unique_ptr<SignalCounter> signalCounter = std::make_unique<SignalCounter>(config.get());

    // The body runs after both member initialisers, so the spies are already connected and signals
    // sent during loading are counted.
    Loaded() { config->loadSettings(); }
};

// Every start announces the sound and the language: both are set with no prior value held.
QMap<QByteArray, int> alwaysAnnounced()
{
    // Tests compare this map as a whole with emitted(), so one unexpected signal, or a second
    // emission of one of these two, fails them.
    return {{"blinkalertSoundChanged", 1}, {"languageChanged", 1}};
}

// Does not sync the settings object, unlike storedValue() and isStored(); a caller must do that
// first.
QStringList storedKeys()
{
    // The login-item flag is taken out so the result does not depend on whether that registration
    // has run. Sorting lets callers compare lists without caring about the order of the keys.
    QStringList keys = QSettings(QStringLiteral("WDX"), QStringLiteral("Palvento")).allKeys();
    keys.removeAll(loginItemFlagKey);
    keys.sort();
    return keys;
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init() before each test function,
// and again before each row of a function with a matching _data slot. Tests therefore share no
// store contents, and each row builds its own Loaded object after seeding.
class TestSettingsLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyStore();
    void secondStart();
    void executionCounter_data();
    void executionCounter();
    void loadedValue_data();
    void loadedValue();
    void patternsMigration_data();
    void patternsMigration();
    void matchModeMigration_data();
    void matchModeMigration();
    void userParameters();
    void windowState();
};

void TestSettingsLoading::initTestCase()
{
    // QFAIL returns from this slot, and Qt Test runs no test function after a failed
    // initTestCase(). That also keeps init() from clearing a store outside the private folder.
    if (!storeIsPrivate())
        QFAIL("run through ctest: the settings store must lie in the test's private XDG_CONFIG_HOME");
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
}

void TestSettingsLoading::init()
{
    // Needed before each data row too: a key seeded by one row would otherwise still be there in
    // the next and change its stored keys and signals.
    clearStore();
}

// Pins down a first start in three parts: the exact set of keys written, the signals sent, and the
// agreement of the held values with their defaults.
void TestSettingsLoading::emptyStore()
{
    Loaded loaded;
    GlobalConfig& config = *loaded.config;

    // Only the keys written at every start are present; unchanged defaults stay absent.
    QStringList expectedKeys = {QStringLiteral("BlinkalertSound"), matchModeKey, legacyEnabledKey, patternsKey,
                                QStringLiteral("Language"), QStringLiteral("ExecutionCounter"),
                                QStringLiteral("mainWindowX"), QStringLiteral("mainWindowY"),
                                QStringLiteral("mainWindowWidth"), QStringLiteral("mainWindowHeight"),
                                QStringLiteral("mainWindowVisibility"), QStringLiteral("mainWindowScreen")};
    // The five parameter slots, numbered 0 to 4, are written even when empty, giving ten more
    // keys.
    for (int i = 0; i < 5; ++i)
        expectedKeys << QStringLiteral("APIUserParameterKey%1").arg(i) << QStringLiteral("APIUserParameterValue%1").arg(i);
    // storedKeys() returns a sorted list, so the expected one must be sorted the same way.
    expectedKeys.sort();
    config.sync();
    QCOMPARE(storedKeys(), expectedKeys);

    QCOMPARE(storedValue(config, "BlinkalertSound").toInt(), 12);
    QCOMPARE(storedValue(config, matchModeKey).toInt(), 0);
    QCOMPARE(storedValue(config, legacyEnabledKey).toBool(), false);
    QCOMPARE(storedValue(config, patternsKey).toString(), defaultPatterns);
    QCOMPARE(storedValue(config, "Language").toString(), QLocale().name());
    // The stored counter runs one ahead of the held one: this start holds 0, the number of earlier
    // starts, and leaves 1 for the next.
    QCOMPARE(storedValue(config, "ExecutionCounter").toInt(), 1);
    // A missing key would read as an empty string as well; that the entry exists is shown by the
    // key list compared above.
    QCOMPARE(storedValue(config, "APIUserParameterKey4").toString(), QString());
    QCOMPARE(storedValue(config, "mainWindowVisibility").toInt(), 2);
    QCOMPARE(storedValue(config, "mainWindowWidth").toInt(), 0);

    QCOMPARE(loaded.signalCounter->emitted(), alwaysAnnounced());
    // First emission, first argument. spy() returns null for an unknown name, so the text must
    // match the signal's name exactly, without its parameter list.
    QCOMPARE(loaded.signalCounter->spy("languageChanged")->at(0).at(0).toString(), QLocale().name());

    // Every value held is its default.
    QCOMPARE(config.executionCounter(), 0);
    // Follows from the held counter of 0: setup counts as finished only when the counter is above
    // zero.
    QVERIFY(!config.initialSetupFinished());
    QCOMPARE(config.language(), config.defaultLanguage());
    QCOMPARE(config.mainWindowVisibility(), 2);
    QCOMPARE(config.cameraId(), QString());
    // Starting at propertyOffset() leaves out the properties inherited from base classes, such as
    // objectName.
    const QMetaObject* meta = config.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QByteArray name = meta->property(i).name();
        // Builds the name of the getter for the default: "language" becomes "defaultLanguage".
        const QByteArray defaultName = "default" + name.left(1).toUpper() + name.mid(1);
        // Created with the property's own type so that its data() is storage of the right kind for
        // the getter to write its return value into.
        QVariant byDefault(meta->property(i).metaType());
        // invokeMethod() returns false when no invokable method with this name and return type
        // exists, and the property is then passed over. A new property is thus compared only if
        // its default getter is invokable and returns the same type as the property.
        if (QMetaObject::invokeMethod(&config, defaultName.constData(), Qt::DirectConnection,
                                      QGenericReturnArgument(meta->property(i).typeName(), byDefault.data())))
            QVERIFY2(config.property(name) == byDefault, name.constData());
    }
}

// The inner block destroys the first settings object before the second loads, as with two runs of
// the program. init() does not run in between, so the second start finds what the first one wrote.
void TestSettingsLoading::secondStart()
{
    { Loaded first; }
    Loaded second;
    GlobalConfig& config = *second.config;

    // Holds the 1 written by the first start, then writes 2 for a third.
    QCOMPARE(config.executionCounter(), 1);
    QVERIFY(config.initialSetupFinished());
    QCOMPARE(storedValue(config, "ExecutionCounter").toInt(), 2);
    QCOMPARE(second.signalCounter->emitted(), alwaysAnnounced());
}

void TestSettingsLoading::executionCounter_data()
{
    // An invalid variant in this column means that the key is not seeded at all.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("written");

    QTest::newRow("absent") << QVariant() << 0 << 1;
    QTest::newRow("41") << QVariant(41) << 41 << 42;
    // Negative counters are not raised to zero; they are counted up like others, -5 to -4.
    QTest::newRow("negative, kept") << QVariant(-5) << -5 << -4;
    // Adding one to INT_MAX would overflow, so the written value has to stay at INT_MAX.
    QTest::newRow("INT_MAX saturates") << QVariant(INT_MAX) << INT_MAX << INT_MAX;
    QTest::newRow("INT_MAX - 1") << QVariant(INT_MAX - 1) << INT_MAX - 1 << INT_MAX;
    // Text that is no number behaves like an absent key: 0 is held and 1 written.
    QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 0 << 1;
    // The digits exceed 2147483647, so the value is held at the int limit instead of being cut to
    // its low bits or read as 0. The next row shows the same at the lower end, where adding one is
    // still possible.
    QTest::newRow("beyond int saturates") << QVariant(QStringLiteral("99999999999")) << INT_MAX << INT_MAX;
    QTest::newRow("below int saturates") << QVariant(QStringLiteral("-99999999999")) << INT_MIN << INT_MIN + 1;
}

void TestSettingsLoading::executionCounter()
{
    QFETCH(QVariant, stored);
    QFETCH(int, held);
    QFETCH(int, written);
    // Seeding an invalid variant would still create the key, and the "absent" row would no longer
    // test absence.
    if (stored.isValid())
        seedStore({{QStringLiteral("ExecutionCounter"), stored}});

    Loaded loaded;
    QCOMPARE(loaded.config->executionCounter(), held);
    // Zero and negative counters both count as setup not finished, so the rows holding -5 and
    // INT_MIN expect false here.
    QCOMPARE(loaded.config->initialSetupFinished(), held > 0);
    QCOMPARE(storedValue(*loaded.config, "ExecutionCounter").toInt(), written);
}

void TestSettingsLoading::loadedValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    // The property name, which can differ from the store key: BlinkalertTint belongs to
    // blinkalertColor. The expected signal is derived from it by appending "Changed".
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<QVariant>("storedAfter"); // store entry after loading
    // True when the held value differs from the initial one. Where it is false, the rows also
    // expect the stored text to stay as seeded, even if it was out of range.
    QTest::addColumn<bool>("announced");

    // The type of the expected value decides how storedEquals() compares: a float makes it convert
    // the stored text to float first, while a text value makes it compare as text.
    auto f = [](float value) { return QVariant::fromValue(value); };
    auto text = [](const char* value) { return QVariant(QString::fromUtf8(value)); };
    auto row = [](const char* tag, const char* key, const QVariant& stored, const char* name, const QVariant& held,
                  const QVariant& storedAfter, bool announced) {
        QTest::newRow(tag) << QString::fromLatin1(key) << stored << QByteArray(name) << held << storedAfter
                           << announced;
    };

    // With the 700 row below, this shows the accepted range of 3 to 600: values outside move to
    // the nearer limit, and the corrected number is written back.
    row("pause 1 -> 3", "BlinkalertPause", 1, "blinkalertPause", 3, 3, true);
    row("pause 45 untouched", "BlinkalertPause", 45, "blinkalertPause", 45, 45, false);
    row("pause 700 -> 600", "BlinkalertPause", 700, "blinkalertPause", 600, 600, true);
    // 4294967299 is 2^32 + 3. Cut to 32 bits it would become 3, a valid pause, so holding 600
    // proves that the value is limited before it is narrowed.
    row("pause beyond int -> 600", "BlinkalertPause", text("4294967299"), "blinkalertPause", 600, 600, true);
    row("pause not a number", "BlinkalertPause", text("abc"), "blinkalertPause", 3, 3, true);
    // The normalised value equals the initial one, so the stored text stays.
    row("resolution 1080 stays in store", "CaptureResolution", 1080, "captureResolution", 480, 1080, false);
    row("resolution 720", "CaptureResolution", 720, "captureResolution", 720, 720, true);
    row("volume 2 -> 1", "BlinkalertVolume", 2.0, "blinkalertVolume", f(1.0f), f(1.0f), true);
    row("volume 0.25", "BlinkalertVolume", 0.25, "blinkalertVolume", f(0.25f), f(0.25f), true);
    // A value that is not finite is ignored in favour of the initial one, so there is no signal
    // and no write. The stored side is expected as text because NaN never equals itself and a
    // float comparison would fail.
    row("volume nan", "BlinkalertVolume", text("nan"), "blinkalertVolume", f(0.5f), text("nan"), false);
    // Infinity is not treated as a large number: it yields the initial 10, not the upper limit of
    // 50 that 60 gets in the next row.
    row("target inf", "TargetBPM", text("inf"), "targetBPM", f(10.0f), text("inf"), false);
    row("target 60 -> 50", "TargetBPM", 60, "targetBPM", f(50.0f), f(50.0f), true);
    row("alert scale -inf", "BlinkalertScale", text("-inf"), "blinkalertScale", f(0.75f), text("-inf"), false);
    row("break scale nan", "BreakreminderScale", text("nan"), "breakreminderScale", f(1.0f), text("nan"), false);
    row("sensitivity inf", "BlinkdetectionSensitivity", text("inf"), "blinkdetectionSensitivity", f(0.0f),
        text("inf"), false);
    row("sensitivity -3 -> -1", "BlinkdetectionSensitivity", -3, "blinkdetectionSensitivity", f(-1.0f), f(-1.0f),
        true);
    // The sound is announced at every start, so the signal count here is the same as without a
    // seeded key.
    row("sound -3 -> 0", "BlinkalertSound", -3, "blinkalertSound", 0, 0, true);
    row("alerts off", "BlinkalertEnabled", false, "blinkalertsEnabled", false, false, true);
    row("tint #ff0000", "BlinkalertTint", text("#ff0000"), "blinkalertColor", QColor(255, 0, 0), text("#ff0000"),
        true);
    // A colour name is accepted but written back in "#rrggbb" form, so "red" turns into "#ff0000"
    // in the store.
    row("tint by name", "BlinkalertTint", text("red"), "blinkalertColor", QColor(255, 0, 0), text("#ff0000"), true);
    row("tint default", "BlinkalertTint", text("#c8c8c8"), "blinkalertColor", QColor(200, 200, 200),
        text("#c8c8c8"), false);
    // QColor() is an invalid colour, and its name() is "#000000", which is the text expected in
    // the store.
    row("tint unparsable", "BlinkalertTint", text("no colour"), "blinkalertColor", QColor(), text("#000000"), true);
    row("face select 7 -> 1", "FaceselectMode", 7, "faceselectMode", 1, 1, true);
    row("measure window 30 -> 45", "BlinkrateMeasureWindow", 30, "blinkrateMeasurewindow", 45, 45, true);
    row("frame rate -5 -> 0", "FramerateLimit", -5, "framerateLimit", 0, 0, true);
    row("exposure correction on", "DisableExposureCorrection", false, "disableExposureCorrection", false, false,
        true);
    // Blanks around a camera id are kept, unlike those around the user agent and the endpoint
    // below.
    row("camera kept as stored", "Camera", text(" usb cam "), "cameraId", text(" usb cam "), text(" usb cam "),
        true);
    row("launch at start off", "LaunchAtStartup", false, "launchAtStartup", false, false, true);
    row("close behaviour 2 -> 1", "CloseBehaviour", 2, "closeBehaviour", 1, 1, true);
    // A bare language code is expanded to a full locale name, which replaces it in the store. The
    // language signal is among those sent at every start, so its count remains one.
    row("language de", "Language", text("de"), "language", text("de_DE"), text("de_DE"), true);
    row("no update check", "CheckForUpdates", false, "checkForUpdatesAtStartup", false, false, true);
    row("break timeout 0 -> 1", "BreakreminderTimeout", 0, "breakreminderTimeout", 1, 1, true);
    row("break display 100000", "BreakreminderDisplaytime", 100000, "breakreminderDisplaytime", 20000, 20000, true);
    row("break position 3", "BreakreminderPosition", 3, "breakreminderPosition", 3, 3, true);
    row("frame encoding 4 -> 1", "APIFrameEncoding", 4, "apiFrameEncoding", 1, 1, true);
    row("http POST", "APIHttpMethod", 1, "apiHttpMethod", 1, 1, true);
    // Only blanks count as no user agent: the initial one stays in force, and the blanks stay in
    // the store because nothing changed.
    row("user agent blanks", "APIUserAgent", text("   "), "apiUserAgent", text("palvento/1.9.6"), text("   "),
        false);
    row("user agent padded", "APIUserAgent", text(" agent/2 "), "apiUserAgent", text("agent/2"), text("agent/2"),
        true);
    row("endpoint padded", "APIEndpointUrl", text(" http://127.0.0.1:9/e "), "apiEndpointUrl",
        text("http://127.0.0.1:9/e"), text("http://127.0.0.1:9/e"), true);
}

// One stored value: what is held, what the store holds afterwards, and which signals fired.
void TestSettingsLoading::loadedValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QByteArray, name);
    QFETCH(QVariant, held);
    QFETCH(QVariant, storedAfter);
    QFETCH(bool, announced);
    seedStore({{key, stored}});

    Loaded loaded;
    // property() returns an invalid variant for an unknown name, so a misspelt name in a row fails
    // here.
    QCOMPARE(loaded.config->property(name), held);
    const QVariant after = storedValue(*loaded.config, key);
    // The store may return text where the row holds a number, bool or float, so the conversion in
    // storedEquals() is needed instead of a plain QCOMPARE.
    QVERIFY2(storedEquals(after, storedAfter), qPrintable(after.toString()));

    // insert() replaces an existing entry, so the rows for sound and language still expect one
    // emission and not two.
    QMap<QByteArray, int> expectedSignals = alwaysAnnounced();
    if (announced)
        expectedSignals.insert(name + "Changed", 1);
    QCOMPARE(loaded.signalCounter->emitted(), expectedSignals);
}

void TestSettingsLoading::patternsMigration_data()
{
    // A whole map is seeded, since some rows need the older and the newer key together.
    QTest::addColumn<QVariantMap>("seed");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<bool>("announced");

    QTest::newRow("neither key: default written") << QVariantMap() << defaultPatterns << defaultPatterns << false;
    // Entries are trimmed, empty ones dropped, the rest wrapped in asterisks and joined with
    // commas: "  zoom.us  ", "" and "Teams" give "*zoom.us*,*Teams*".
    QTest::newRow("legacy list") << QVariantMap{{legacyIdsKey, QStringList{"  zoom.us  ", "", "Teams"}}}
                                 << "*zoom.us*,*Teams*" << "*zoom.us*,*Teams*" << true;
    QTest::newRow("legacy single entry") << QVariantMap{{legacyIdsKey, QStringList{"Webex"}}} << "*Webex*"
                                         << "*Webex*" << true;
    // An existing list with nothing usable in it gives an empty pattern text, not the default; the
    // default applies only when neither key is present.
    QTest::newRow("legacy list of blanks") << QVariantMap{{legacyIdsKey, QStringList{" ", ""}}} << "" << "" << true;
    // The built text equals the default, so no signal is sent, yet the newer key is still written
    // because it was absent.
    QTest::newRow("legacy list equal to default")
        << QVariantMap{{legacyIdsKey, QStringList{"zoom", "skype", "ms-teams", "teams"}}} << defaultPatterns
        << defaultPatterns << false;
    QTest::newRow("new key wins over legacy")
        << QVariantMap{{patternsKey, "*meet*"}, {legacyIdsKey, QStringList{"zoom.us"}}} << "*meet*" << "*meet*"
        << true;
    QTest::newRow("new key padded") << QVariantMap{{patternsKey, "  *meet*  "}} << "*meet*" << "*meet*" << true;
    // Trimming yields the default, so nothing counts as changed and the padded text remains
    // stored. In the row above, the trimmed text differs from the default and is written back.
    QTest::newRow("new key padded default stays")
        << QVariantMap{{patternsKey, " " + defaultPatterns + " "}} << defaultPatterns << " " + defaultPatterns + " "
        << false;
}

void TestSettingsLoading::patternsMigration()
{
    QFETCH(QVariantMap, seed);
    QFETCH(QString, held);
    QFETCH(QString, storedAfter);
    QFETCH(bool, announced);
    seedStore(seed);

    Loaded loaded;
    GlobalConfig& config = *loaded.config;
    QCOMPARE(config.releaseCameraForForegroundApplicationPatterns(), held);
    // Checked apart from the value: a missing key would also read as "", which is what the row
    // with the list of blanks expects.
    QVERIFY(isStored(config, patternsKey));
    QCOMPARE(storedValue(config, patternsKey).toString(), storedAfter);
    // The older list is left as it was.
    QCOMPARE(storedValue(config, legacyIdsKey), seed.value(legacyIdsKey).isValid()
                                                    ? QVariant(seed.value(legacyIdsKey).toStringList())
                                                    : QVariant());
    QCOMPARE(loaded.signalCounter->spy("releaseCameraForForegroundApplicationPatternsChanged")->count(),
             announced ? 1 : 0);
}

void TestSettingsLoading::matchModeMigration_data()
{
    QTest::addColumn<QVariantMap>("seed");
    QTest::addColumn<int>("held");
    // What the older on/off key holds after loading. It follows the mode, being true for a mode
    // above 0, so it is rewritten even when only the mode key was seeded.
    QTest::addColumn<bool>("legacyEnabled");
    QTest::addColumn<bool>("announced");

    QTest::newRow("neither key") << QVariantMap() << 0 << false << false;
    // With no mode key present, the older flag chooses the mode: on gives 1, off gives 0.
    QTest::newRow("legacy on") << QVariantMap{{legacyEnabledKey, true}} << 1 << true << true;
    QTest::newRow("legacy off") << QVariantMap{{legacyEnabledKey, false}} << 0 << false << false;
    QTest::newRow("mode 3") << QVariantMap{{matchModeKey, 3}} << 3 << true << true;
    QTest::newRow("mode -2") << QVariantMap{{matchModeKey, -2}} << 0 << false << false;
    // The mode key decides even when its value is 0, and the older flag is then turned from true
    // to false to agree with it.
    QTest::newRow("mode key wins") << QVariantMap{{matchModeKey, 0}, {legacyEnabledKey, true}} << 0 << false << false;
}

void TestSettingsLoading::matchModeMigration()
{
    QFETCH(QVariantMap, seed);
    QFETCH(int, held);
    QFETCH(bool, legacyEnabled);
    QFETCH(bool, announced);
    seedStore(seed);

    Loaded loaded;
    GlobalConfig& config = *loaded.config;
    QCOMPARE(config.releaseCameraForForegroundApplicationMatchMode(), held);
    QCOMPARE(storedValue(config, matchModeKey).toInt(), held);
    QCOMPARE(storedValue(config, legacyEnabledKey).toBool(), legacyEnabled);
    QCOMPARE(loaded.signalCounter->spy("releaseCameraForForegroundApplicationMatchModeChanged")->count(),
             announced ? 1 : 0);
}

void TestSettingsLoading::userParameters()
{
    // Covers incomplete pairs on purpose: slot 0 has a key without a value, slot 4 a value without
    // a key, and slots 1 and 3 have neither.
    seedStore({{QStringLiteral("APIUserParameterKey0"), QStringLiteral("user")},
               {QStringLiteral("APIUserParameterKey2"), QStringLiteral("  device ")},
               {QStringLiteral("APIUserParameterValue2"), QStringLiteral(" desk 1 ")},
               {QStringLiteral("APIUserParameterValue4"), QStringLiteral("x")}});

    Loaded loaded;
    GlobalConfig& config = *loaded.config;
    QCOMPARE(config.userParameterKey(0), QStringLiteral("user"));
    // The key is trimmed when asked for, while the value in the same slot keeps its blanks.
    QCOMPARE(config.userParameterKey(2), QStringLiteral("device"));
    QCOMPARE(config.userParameterValue(2), QStringLiteral(" desk 1 "));
    QCOMPARE(config.userParameterValue(4), QStringLiteral("x"));
    QCOMPARE(config.userParameterKey(4), QString());

    // Keys are written back as typed; every entry exists after loading.
    QCOMPARE(storedValue(config, "APIUserParameterKey2").toString(), QStringLiteral("  device "));
    for (int i = 0; i < 5; ++i) {
        // isStored() is needed because storedValue() read as text cannot tell an empty entry from
        // a missing one.
        QVERIFY(isStored(config, QStringLiteral("APIUserParameterKey%1").arg(i)));
        QVERIFY(isStored(config, QStringLiteral("APIUserParameterValue%1").arg(i)));
    }
    // Loading the parameters sends no signal of its own, even though some slots were filled.
    QCOMPARE(loaded.signalCounter->emitted(), alwaysAnnounced());
}

void TestSettingsLoading::windowState()
{
    // The values differ from those of a first start, such as visibility 4 instead of 2, so a field
    // that was not loaded shows up. The negative y must come through without being raised to 0.
    seedStore({{QStringLiteral("mainWindowX"), 100},
               {QStringLiteral("mainWindowY"), -30},
               {QStringLiteral("mainWindowWidth"), 900},
               {QStringLiteral("mainWindowHeight"), 700},
               {QStringLiteral("mainWindowVisibility"), 4},
               {QStringLiteral("mainWindowScreen"), 1}});

    Loaded loaded;
    GlobalConfig& config = *loaded.config;
    QCOMPARE(config.mainWindowX(), 100);
    QCOMPARE(config.mainWindowY(), -30);
    QCOMPARE(config.mainWindowWidth(), 900);
    QCOMPARE(config.mainWindowHeight(), 700);
    QCOMPARE(config.mainWindowVisibility(), 4);
    QCOMPARE(config.mainWindowScreen(), 1);
    QCOMPARE(storedValue(config, "mainWindowVisibility").toInt(), 4);
    // Restored window values are not announced, unlike other settings that differ from their
    // initial value.
    QCOMPARE(loaded.signalCounter->emitted(), alwaysAnnounced());
}

PALVENTO_TEST_GUILESS_MAIN(TestSettingsLoading)
#include "tst_SettingsLoading.moc"
