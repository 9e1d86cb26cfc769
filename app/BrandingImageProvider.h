#pragma once

#include "app/IsolatedImageDecoder.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QReadWriteLock>
#include <QSet>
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
// Images are decoded by IsolatedImageDecoder, each in a child process of its own under limits
// of processor time, memory and duration (raster images only, within a size bound), never in
// this process: this process holds only the decoded pixels. One image at a time, so at most one
// decode's memory is in use. Each image, by its digest, is decoded at most once per run, one
// that fails included. Until its decoding has ended an image has no URL; then imageDecoded() is
// emitted, and the branding applied again shows it. Where the decoder program is missing, no
// image is shown.
//
// urlForIcon and storeWebImage run on the GUI thread; the engine may call requestImage from its
// image-loading thread, so the stored images are guarded by a read-write lock.
class BrandingImageProvider : public QQuickImageProvider
{
    Q_OBJECT

public:
    // Decodes with the application's image decoder program and limits.
    BrandingImageProvider();
    // Decodes with another program or under other limits.
    BrandingImageProvider(IsolatedImageDecoder::Program program, IsolatedImageDecoder::Limits limits);
    // Kills the decode under way, if any: never waits for it.
    ~BrandingImageProvider() override;

    BrandingImageProvider(const BrandingImageProvider&) = delete;
    BrandingImageProvider& operator=(const BrandingImageProvider&) = delete;

    // The URL the interface loads for an icon text of the branding, or an empty URL (no image,
    // or none yet):
    // - an image data URL, base64 or percent-encoded, is decoded (once) and then served from
    //   here;
    // - an http or https address gives the image stored for it (storeWebImage), once its
    //   download and decoding have ended well;
    // - anything else (a file, a resource, another scheme, this provider's own
    //   "image://branding/..." URLs, an empty text) gives an empty URL: nothing gives the
    //   service such a URL, and one of an image not stored would leave the toolbar button
    //   blank instead of showing its own icon.
    QUrl urlForIcon(const QString& icon);

    // Takes the bytes downloaded from a web address: from then on urlForIcon gives their image
    // for that address, once they are decoded. True when they are decoded already (nothing
    // more will be announced for them); false when they are being decoded (imageDecoded()
    // follows if a picture comes out), or when they are no picture the branding may show.
    bool storeWebImage(const QUrl& address, const QByteArray& bytes);

    // The stored image (a null image for an unknown id), scaled into the requested size with
    // its aspect ratio kept when both requested sides are positive; size gets the image's own.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

signals:
    // An image has been decoded and stored: URLs that were empty for it are not any more.
    void imageDecoded();

private:
    enum class Outcome { Decoded, Pending, Failed };

    // Starts decoding the bytes unless they have been, or are being, decoded.
    Outcome decode(const QString& id, const QByteArray& bytes);
    void onDecoded(const QString& id, const QImage& image);
    // Says in the log that the image downloaded from this address is not shown: the sign that
    // its download has been taken in to the end.
    static void logUnused(const QUrl& address);
    static QString idOf(const QByteArray& bytes);
    static QUrl urlOf(const QString& id);

    QReadWriteLock imageLock;
    QHash<QString, QImage> images;
    // The rest is used on the GUI thread only.
    // Ids being decoded, and ids whose bytes are no picture the branding may show.
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    // The id of the bytes downloaded from each web address.
    QHash<QUrl, QString> m_webImages;
    IsolatedImageDecoder m_decoder;
};
