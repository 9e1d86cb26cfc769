#pragma once

#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QReadWriteLock>
#include <QString>
#include <QUrl>

// Serves the icons of the branding that arrive embedded as base64 data URLs to the interface,
// under "image://branding/<id>", where the id is the SHA-256 digest of the icon's bytes in
// lower-case hexadecimal (the same icon is stored once).
//
// urlForIcon runs on the GUI thread; the engine may call requestImage from its image-loading
// thread, so the stored images are guarded by a read-write lock.
class BrandingImageProvider : public QQuickImageProvider
{
public:
    BrandingImageProvider();

    // The URL the interface loads for an icon text: a decodable image data URL is stored and
    // served from here; any other text is taken as a URL unchanged (empty text: empty URL).
    QUrl urlForIcon(const QString& icon);

    // The stored image (a null image for an unknown id), scaled into the requested size with
    // its aspect ratio kept when both requested sides are positive; size gets the image's own.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QReadWriteLock imageLock;
    QHash<QString, QImage> images;
};
