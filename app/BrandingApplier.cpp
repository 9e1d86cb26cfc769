#include "app/BrandingApplier.h"

#include "app/BrandingImageFetcher.h"
#include "app/BrandingImageProvider.h"

#include <QObject>
#include <QQmlProperty>
#include <QUrl>
#include <QVariant>

namespace {

const char* const kMenuPrefix = "custom_menu";
const char* const kTrayPrefix = "custom_tray";
const char* const kToolbarButton = "custom_toolbar_button0";
const char* const kToolbarSeparator = "custom_toolbar_separator";
const char* const kAboutLogo = "about_dialog_custom_logo";
const char* const kOutboundLinkIcon = "qrc:/assets/icons/outbound_link.svg";

// Writes a property the object has; other objects (a tray entry has no height) are left alone.
void writeIfPresent(QObject* object, const char* name, const QVariant& value)
{
    if (object->metaObject()->indexOfProperty(name) >= 0)
        object->setProperty(name, value);
}

// Height as the object would take it when shown, or 0 to take no room while hidden.
void showOrCollapse(QObject* object, bool show)
{
    const QVariant implicitHeight = object->property("implicitHeight");
    writeIfPresent(object, "height", show && implicitHeight.isValid() ? implicitHeight : QVariant(0));
    object->setProperty("visible", show);
}

} // namespace

BrandingApplier::BrandingApplier(QObject* root, BrandingImageProvider& provider, BrandingImageFetcher& fetcher)
    : m_root(root)
    , m_provider(provider)
    , m_fetcher(fetcher)
{
}

QMap<QString, QString> BrandingApplier::apply(const QJsonObject& branding)
{
    m_links.clear();
    m_imageSources.clear();
    const QJsonArray menuEntries = branding.value(QLatin1String("menu_entries")).toArray();
    applyMenuEntries(QLatin1String(kMenuPrefix), menuEntries);
    applyMenuEntries(QLatin1String(kTrayPrefix), menuEntries);
    applyToolbarButton(branding.value(QLatin1String("toolbar_buttons")).toArray());
    applyAboutLogo(branding);
    // Only now that nothing shows an image of an earlier branding any more.
    m_provider.keepOnly(m_imageSources);
    return m_links;
}

QString BrandingApplier::webLink(const QString& href)
{
    return isWebAddress(QUrl(href, QUrl::TolerantMode)) ? href : QString();
}

bool BrandingApplier::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty();
}

BrandingApplier::Entry BrandingApplier::entryAt(const QJsonArray& entries, qsizetype index)
{
    Entry entry;
    if (index >= entries.size())
        return entry;
    const QJsonObject object = entries.at(index).toObject();
    entry.caption = object.value(QLatin1String("text")).toString();
    entry.link = webLink(object.value(QLatin1String("href")).toString());
    entry.icon = object.value(QLatin1String("icon")).toString();
    return entry;
}

void BrandingApplier::applyMenuEntries(const QString& prefix, const QJsonArray& entries)
{
    bool anyValid = false;
    for (qsizetype i = 0;; ++i) {
        QObject* item = find(QStringLiteral("%1_entry%2").arg(prefix).arg(i));
        if (!item)
            break;
        const Entry entry = entryAt(entries, i);
        item->setProperty("text", entry.caption);
        QQmlProperty(item, QStringLiteral("icon.source")).write(imageUrl(entry.icon));
        showOrCollapse(item, entry.valid());
        item->setProperty("enabled", entry.valid());
        if (entry.valid()) {
            m_links.insert(item->objectName(), entry.link);
            anyValid = true;
        }
    }
    if (QObject* separator = find(QStringLiteral("%1_separator").arg(prefix)))
        showOrCollapse(separator, anyValid);
}

void BrandingApplier::applyToolbarButton(const QJsonArray& buttons)
{
    QObject* button = find(QLatin1String(kToolbarButton));
    if (!button)
        return;
    const Entry entry = entryAt(buttons, 0);
    button->setProperty("text", entry.caption);
    // Without an image of its own (none named, not decoded, still downloading) the button shows
    // its built-in icon.
    const QUrl icon = imageUrl(entry.icon);
    button->setProperty("brandedIconSource", icon.isEmpty() ? QUrl(QLatin1String(kOutboundLinkIcon)) : icon);
    button->setProperty("hasBrandedIcon", !icon.isEmpty());
    button->setProperty("visible", entry.valid());
    button->setProperty("enabled", entry.valid());
    if (entry.valid())
        m_links.insert(button->objectName(), entry.link);
    if (QObject* separator = find(QLatin1String(kToolbarSeparator)))
        separator->setProperty("visible", entry.valid());
}

void BrandingApplier::applyAboutLogo(const QJsonObject& branding)
{
    QObject* logo = find(QLatin1String(kAboutLogo));
    if (!logo)
        return;
    // Shown once there is an image to show; until then the dialog names the maker as it does
    // without branding.
    const QUrl source = imageUrl(branding.value(QLatin1String("about_dialog_logo")).toString());
    if (source.isEmpty()) {
        // Hidden, it lets go of an earlier logo too, which would otherwise keep its pixels.
        logo->setProperty("visible", false);
        logo->setProperty("source", QUrl());
        return;
    }
    const QString link = webLink(branding.value(QLatin1String("about_dialog_logo_href")).toString());
    logo->setProperty("visible", true);
    logo->setProperty("source", source);
    logo->setProperty("clickable", !link.isEmpty());
    m_links.insert(logo->objectName(), link);
}

QUrl BrandingApplier::imageUrl(const QString& source)
{
    m_imageSources.append(source);
    const QUrl url = m_provider.urlForIcon(source);
    // The fetcher takes web addresses only, each once for each answer of the service.
    if (url.isEmpty())
        m_fetcher.fetch(QUrl(source, QUrl::TolerantMode));
    return url;
}

QObject* BrandingApplier::find(const QString& objectName) const
{
    return m_root ? m_root->findChild<QObject*>(objectName) : nullptr;
}
