#pragma once

#include "config/GlobalConfig.h"

#include <QMap>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QVariant>

#include <memory>
#include <vector>

// Helpers shared by the settings tests. Every test process runs with a private
// XDG_CONFIG_HOME, so the store file is a real file of its own.
namespace ConfigTest {

// The tests write the real store file: refuse to run outside the private folders that the
// test runner gives each test process, so a user's own settings are never touched.
inline bool storeIsPrivate()
{
    const QString root = qEnvironmentVariable("PALVENTO_TEST_ROOT");
    return !root.isEmpty() && qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(root);
}

// Empties the store file, so each case starts like a first start.
inline void clearStore()
{
    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    store.clear();
    store.sync();
}

// Writes the given keys to the store file, as an earlier run (or an older version) left them.
inline void seedStore(const QVariantMap& values)
{
    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
}

// Reads the store back through an object of its own, after the settings object synced.
inline QVariant storedValue(GlobalConfig& config, const QString& key)
{
    config.sync();
    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    return store.value(key);
}

inline bool isStored(GlobalConfig& config, const QString& key)
{
    config.sync();
    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    return store.contains(key);
}

// Compares a store entry with the value expected in memory, converting the stored text to
// the expected type (the colour is stored as its "#rrggbb" name).
inline bool storedEquals(const QVariant& stored, const QVariant& expected)
{
    if (!stored.isValid())
        return false;
    if (expected.metaType() == QMetaType::fromType<QColor>())
        return stored.toString() == expected.value<QColor>().name();
    QVariant converted = stored;
    if (!converted.convert(expected.metaType()))
        return false;
    return converted == expected;
}

// Counts every change signal of one settings object.
class SignalCounter
{
public:
    explicit SignalCounter(GlobalConfig* config)
    {
        const QMetaObject* meta = config->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(method.name(), std::make_unique<QSignalSpy>(config, method));
        }
    }

    // Signal name -> number of emissions, for the signals emitted at least once.
    QMap<QByteArray, int> emitted() const
    {
        QMap<QByteArray, int> counts;
        for (const auto& [name, spy] : m_spies) {
            if (spy->count() > 0)
                counts.insert(name, int(spy->count()));
        }
        return counts;
    }

    const QSignalSpy* spy(const QByteArray& name) const
    {
        for (const auto& [signalName, spy] : m_spies) {
            if (signalName == name)
                return spy.get();
        }
        return nullptr;
    }

private:
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
};

} // namespace ConfigTest
