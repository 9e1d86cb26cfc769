#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QReadWriteLock>
#include <QString>
#include <QUrl>

// Serves every image of the branding to the interface, under "image://branding/<id>", where the
// id is the SHA-256 digest of the image's bytes in lower-case hexadecimal (the same image is
// stored once). The interface never loads a branded image by itself: images named by the
// branding come from the network, and Qt's own loaders take any format they recognise, SVG
// included, whose <image> element makes Qt read whatever local file it names (a named pipe
// blocks the reading thread for good); the interface's image loader also downloads without
// limit.
//
// So images are decoded here, as raster images only: PNG, JPEG, GIF, BMP, WebP or ICO, as far
// as this Qt reads them. The format is recognised from the image's first bytes and given to the
// decoder, which is told not to guess: Qt's SVG reader never sees these bytes. An image larger
// than kMaximumSide pixels on either side is refused before it is decoded.
//
// urlForIcon and storeWebImage run on the GUI thread; the engine may call requestImage from its
// image-loading thread, so the stored images are guarded by a read-write lock.
class BrandingImageProvider : public QQuickImageProvider
{
public:
    // No branded image is shown larger than a few hundred pixels (icons of 14 to 20 pixels, a
    // logo in a dialog 520 pixels wide): a longer side has no use. The bound is per side, not on
    // the area, so a stored image costs at most 4 MiB and none is a strip thousands of pixels
    // long, which the About dialog, showing its logo at the logo's own size, would lay out
    // as wide.
    static constexpr int kMaximumSide = 1024;

    BrandingImageProvider();

    // The URL the interface loads for an icon text of the branding, or an empty URL (no image):
    // - an image data URL, base64 or percent-encoded, that decodes to a raster image is stored
    //   and served from here;
    // - an http or https address gives the image stored for it (storeWebImage), once its
    //   download has ended well, and an empty URL until then;
    // - anything else (a file, a resource, another scheme, this provider's own
    //   "image://branding/..." URLs, an empty text) gives an empty URL.
    QUrl urlForIcon(const QString& icon);

    // Stores the image downloaded from a web address; from then on urlForIcon gives it for that
    // address. False, and nothing stored, when the bytes are not a raster image within the size
    // bound.
    bool storeWebImage(const QUrl& address, const QByteArray& bytes);

    // The stored image (a null image for an unknown id), scaled into the requested size with
    // its aspect ratio kept when both requested sides are positive; size gets the image's own.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    // Decodes bytes as a raster image and stores it; the image's URL, or an empty one.
    QUrl store(const QByteArray& bytes);

    QReadWriteLock imageLock;
    QHash<QString, QImage> images;
    // The URL of the image stored for each web address; used on the GUI thread only.
    QHash<QUrl, QUrl> webImages;
};
