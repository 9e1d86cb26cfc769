#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

class BrandingImageProvider;
class QObject;

// Fills the interface's brandable objects from a branding description: the entries of the
// application menu and of the tray menu, the toolbar button with its separator, and the About
// dialog's logo. The interface declares them in advance, hidden, under fixed object names; an
// object that is missing is skipped, an entry that is not valid is hidden, so a branding with
// fewer entries hides the surplus ones.
//
// The description comes from the network. Links open only when they are http or https
// addresses (an entry with another link counts as one without a link), and the logo and every
// icon load only from an http or https address, an image data URL or this application's image
// provider. Any other source counts as none: a local file could be a named pipe, which would
// block the interface thread in open() (at every start, as the description is stored), or a
// file the application has no business reading.
class BrandingApplier
{
public:
    BrandingApplier(QObject* root, BrandingImageProvider& provider);

    // Applies the description; returns the link of every valid entry by its object name.
    QMap<QString, QString> apply(const QJsonObject& branding);

    // href when it is an absolute http or https address, else an empty text.
    static QString webLink(const QString& href);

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
    // source when the interface may load an image from it (the image itself or a web address,
    // never a file or a resource), else an empty text.
    static QString imageSource(const QString& source);
    QObject* find(const QString& objectName) const;

    QObject* m_root;
    BrandingImageProvider& m_provider;
    QMap<QString, QString> m_links;
};
