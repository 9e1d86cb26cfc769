#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class BrandingImageFetcher;
class BrandingImageProvider;
class QObject;
class QUrl;

// Fills the interface's brandable objects from a branding description: the entries of the
// application menu and of the tray menu, the toolbar button with its separator, and the About
// dialog's logo. The interface declares them in advance, hidden, under fixed object names; an
// object that is missing is skipped, an entry that is not valid is hidden, so a branding with
// fewer entries hides the surplus ones.
//
// The description comes from the network. Links open only when they are http or https
// addresses (an entry with another link counts as one without a link), and the logo and every
// icon come only from an http or https address or an image data URL. Any other source counts as
// none: a local file could be a named pipe, which would block the interface thread in open()
// (at every start, as the description is stored), or a file the application has no business
// reading. Every image reaches the interface through the image provider, which decodes it in
// the background (see BrandingImageProvider); an image from the web is downloaded by the
// fetcher first. Until an image is decoded its places show none; the description is applied
// again then.
class BrandingApplier
{
public:
    BrandingApplier(QObject* root, BrandingImageProvider& provider, BrandingImageFetcher& fetcher);

    // Applies the description; returns the link of every valid entry by its object name. The
    // image provider then keeps the images of this description alone.
    QMap<QString, QString> apply(const QJsonObject& branding);

    // href when it is an absolute http or https address, else an empty text.
    static QString webLink(const QString& href);
    // Whether the URL is an absolute http or https address: the only addresses that links
    // open and images are downloaded from.
    static bool isWebAddress(const QUrl& url);

private:
    struct Entry
    {
        QString caption;
        QString link;
        QString icon;
        bool valid() const { return !caption.isEmpty() && !link.isEmpty(); }
    };

    static Entry entryAt(const QJsonArray& entries, qsizetype index);
    void applyMenuEntries(const QString& prefix, const QJsonArray& entries);
    void applyToolbarButton(const QJsonArray& buttons);
    void applyAboutLogo(const QJsonObject& branding);
    // The image provider's URL for an image source: empty for a source that names no image the
    // interface may show (a file, a resource, a vector image), and while an image is still
    // being decoded or, from the web, downloaded (which this starts). Notes the source as one
    // the description names.
    QUrl imageUrl(const QString& source);
    QObject* find(const QString& objectName) const;

    QObject* m_root;
    BrandingImageProvider& m_provider;
    BrandingImageFetcher& m_fetcher;
    QMap<QString, QString> m_links;
    QStringList m_imageSources;
};
