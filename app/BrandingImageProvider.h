#pragma once

#include "app/IsolatedImageDecoder.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>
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
// decode's memory is in use. Until its decoding has ended an image has no URL; then
// imageDecoded() is emitted, and the branding applied again shows it. Where the decoder program
// is missing, no image is shown.
//
// Only the images of the branding shown are kept: once the branding has been applied, keepOnly()
// is told every icon text it names, and everything else goes (the decoded image, a remembered
// failure, a decode not yet started, the bytes of a web address). An update service may name new
// images at every answer; a branding names at most seven, so at most seven decoded pictures are
// held. While an image is named it is decoded at most once, a failure of its bytes included,
// which would cost as much again each time it is tried; an image dropped and named again later
// is decoded again, unless its decode is still under way then. A decode that was stopped, or
// that found no decoder program to start, says nothing of the bytes: it is tried again after the
// next answer of the service (forgetPassingFailures), like a failed download.
//
// urlForIcon, storeWebImage, keepOnly and forgetPassingFailures run on the GUI thread; the
// engine may call requestImage from its image-loading thread, so the stored images are guarded
// by a read-write lock.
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
    //   download and decoding have ended well; asking for it is what lets its download be
    //   stored;
    // - anything else (a file, a resource, another scheme, this provider's own
    //   "image://branding/..." URLs, an empty text) gives an empty URL: nothing gives the
    //   service such a URL, and one of an image not stored would leave the toolbar button
    //   blank instead of showing its own icon.
    QUrl urlForIcon(const QString& icon);

    // Takes the bytes downloaded from a web address that the branding names (urlForIcon has
    // been asked for it, and keepOnly has not dropped it since): from then on urlForIcon gives
    // their image for that address, once they are decoded. True when they are decoded already
    // (nothing more will be announced for them); false when they are being decoded
    // (imageDecoded() follows if a picture comes out), when they are no picture the branding
    // may show, or when the address is not named (any more) by the branding: a download may
    // end long after the branding that named it was replaced.
    bool storeWebImage(const QUrl& address, const QByteArray& bytes);

    // Keeps only what these icon texts name (those of the branding just applied, after it was
    // applied, so that the interface no longer shows what goes): images, failures, decodes
    // waiting to start and web addresses that none of them names are dropped. A decode under
    // way is left to end, and what it gives is dropped then.
    void keepOnly(const QStringList& iconTexts);

    // For a new answer of the service: images whose decode was stopped, or found no decoder
    // program, are decoded again when they are next asked for.
    void forgetPassingFailures();

    // The stored image (a null image for an unknown id), scaled into the requested size with
    // its aspect ratio kept when both requested sides are positive; size gets the image's own.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

signals:
    // An image has been decoded and stored: URLs that were empty for it are not any more.
    void imageDecoded();

private:
    enum class State { Decoded, Pending, Failed };

    // Starts decoding the bytes unless they have been, or are being, decoded.
    State decode(const QString& id, const QByteArray& bytes);
    void onDecoded(const QString& id, const QImage& image, IsolatedImageDecoder::Outcome outcome);
    void store(const QString& id, const QImage& image);
    // Says in the log that the image downloaded from this address is not shown, and why: the
    // sign that its download has been taken in to the end.
    static void logUnused(const QUrl& address, const QString& reason);
    // The bytes of an image data URL and their id; both empty for any other text, and for a
    // data URL that holds no bytes.
    struct DataImage
    {
        QByteArray bytes;
        QString id;
    };
    static DataImage dataImageOf(const QString& icon);
    static QString idOf(const QByteArray& bytes);
    static QUrl urlOf(const QString& id);

    QReadWriteLock imageLock;
    QHash<QString, QImage> images;
    // The rest is used on the GUI thread only.
    // Ids being decoded, or waiting to be, whose picture is still wanted.
    QSet<QString> m_pending;
    // Ids being decoded whose picture is no longer wanted: the branding stopped naming them
    // while their decode was under way. Named again before it ends, they are pending again.
    QSet<QString> m_unwanted;
    // Ids whose decode gave no picture, with how it ended: for good when the bytes caused it,
    // else until the next answer.
    using Failures = QHash<QString, IsolatedImageDecoder::Outcome>;
    Failures m_failed;
    // The web addresses asked for, each with the id of the bytes downloaded from it (empty
    // until they come).
    QHash<QUrl, QString> m_webImages;
    IsolatedImageDecoder m_decoder;
};
