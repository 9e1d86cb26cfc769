// Branding from the maker's update service on the real application under Xvfb: the About
// dialog's update check reaches a real HTTP server on 127.0.0.1 (through the web service
// address), and its answer's branding is stored and changes the window title, the menu and
// tray entries, the toolbar button and the About dialog's logo. Screenshots of the branded
// window and About dialog are kept as test artefacts.

#include "UiFixture.h"
#include "support/FileSizeLimit.h"
#include "support/MemoryGrowth.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include "app/BrandingImageProvider.h"
#include "app/Util.h"
#include "blinklog/LocalHttpServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlProperty>
#include <QQuickItem>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket listening on 127.0.0.1, made before the application object so that its address can
// go into the environment first (the web service address is read once per run).
qintptr listeningLoopbackSocket(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("cannot listen on 127.0.0.1");
    *port = ntohs(address.sin_port);
    return fd;
}

QByteArray pngBytes(QSize size, QColor color, const QString& label = {})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), size.height() / 4.0, size.height() / 4.0);
    if (!label.isEmpty()) {
        painter.setPen(Qt::white);
        QFont font("Liberation Sans");
        font.setPixelSize(size.height() / 2);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, label);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString pngDataUrl(QSize size, QColor color, const QString& label = {})
{
    return "data:image/png;base64," + QString::fromLatin1(pngBytes(size, color, label).toBase64());
}

// Where the application's image provider serves an image with these bytes.
QUrl providerUrl(const QByteArray& bytes)
{
    return QUrl("image://branding/" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QUrl providerUrl(const QString& dataUrl)
{
    return providerUrl(QByteArray::fromBase64(dataUrl.section(',', 1).toLatin1()));
}

// Whether two colours are alike, as drawn (a few steps apart on each channel).
bool alike(QColor seen, QColor expected)
{
    return qAbs(seen.red() - expected.red()) <= 6 && qAbs(seen.green() - expected.green()) <= 6
        && qAbs(seen.blue() - expected.blue()) <= 6;
}

const QColor kIconColour(230, 120, 20);
const QColor kLogoColour(0, 110, 90);
const QColor kWebIconColour(130, 40, 200);
const QColor kWebLogoColour(20, 60, 160);
const QColor kRetriedIconColour(200, 30, 60);
const QColor kUnbrandedRetryIconColour(40, 160, 40);
const QColor kStalledIconColour(220, 180, 20);

QJsonObject entry(const QString& text, const QString& href, const QString& icon = {})
{
    QJsonObject object { { "text", text }, { "href", href } };
    if (!icon.isEmpty())
        object.insert("icon", icon);
    return object;
}

QByteArray answer(const QJsonObject& branding, const QString& downloadUrl = {})
{
    return QJsonDocument(QJsonObject { { "downloadUrl", downloadUrl }, { "branding", branding } }).toJson();
}

QString brandingFile()
{
    return Util::appdataPath() + "/.branding.json";
}

const QString kNoUpdateText = "You're all set! The latest version is already installed.";
const QString kUpdateText = "A new update is available. Open the downloads page to get the installer?";
const QString kErrorText = "Error while checking 127.0.0.1 for updates. Please check your internet connection.";

} // namespace

// The links the application hands to the desktop to open.
class LinkRecorder : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

class BrandingTest : public QObject
{
    Q_OBJECT

public:
    BrandingTest(UiFixture& fixture, qintptr socket) : ui(fixture), serverSocket(socket) {}

private slots:
    void initTestCase();
    void cleanupTestCase();

    void brandingFromTheServiceChangesTheWindow();
    void brandedLinksOpenOnlyOnTheWeb();
    void smallerBrandingHidesTheRest();
    void failedWriteKeepsTheBranding();
    void aboutDialogShowsTheOutcome_data();
    void aboutDialogShowsTheOutcome();
    void iconsComeOnlyFromImagesOrTheWeb_data();
    void iconsComeOnlyFromImagesOrTheWeb();
    void webImagesAreDrawn();
    void failedWebImageIsTriedAtTheNextAnswer();
    void failedWebImageIsTriedAtAnAnswerWithoutBranding();
    void stoppedDecodeIsTriedAtTheNextAnswer();
    void onlyTheBrandingShownKeepsItsImages();
    void endlessWebImageCostsLittle();
    void longToolbarCaptionIsCutShort_data();
    void longToolbarCaptionIsCutShort();
    void largeLogoFitsTheDialog_data();
    void largeLogoFitsTheDialog();

private:
    QObject* find(const char* name)
    {
        QObject* object = ui.find(name);
        if (!object)
            qFatal("no object %s in the interface", name);
        return object;
    }
    bool shown(const char* name) { return find(name)->property("visible").toBool(); }
    QString text(const char* name) { return find(name)->property("text").toString(); }
    QUrl iconSource(const char* name) { return QQmlProperty::read(find(name), "icon.source").toUrl(); }
    // The About dialog's "Check for Updates" button, as the user clicks it; returns when the
    // check has ended.
    void checkFromAboutDialog();
    void closeAboutDialog();
    // Menu entries show (and count as visible) while their menu is open.
    void openMainMenu()
    {
        QVERIFY(QMetaObject::invokeMethod(find("menuButton"), "clicked"));
        QTRY_VERIFY(find("mainMenu")->property("opened").toBool());
    }
    void closeMainMenu()
    {
        QObject* menu = find("mainMenu");
        QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(!menu->property("visible").toBool());
    }
    // Where a menu row's text begins in the window.
    static qreal textStartOf(QQuickItem* row)
    {
        QQuickItem* content = row->property("contentItem").value<QQuickItem*>();
        QQuickItem* text = content->inherits("QQuickText") ? content : nullptr;
        for (QQuickItem* child : content->childItems()) {
            if (!text && child->inherits("QQuickText"))
                text = child;
        }
        if (!text)
            qFatal("menu row without a text");
        return text->mapToScene(QPointF(text->property("leftPadding").toReal(), 0)).x();
    }
    // Moves the X server's pointer, as the user does: the window learns of it as of a real move.
    static void movePointer(QPoint global)
    {
        QProcess xdotool;
        xdotool.start("xdotool", { "mousemove", QString::number(global.x()), QString::number(global.y()) });
        QVERIFY2(xdotool.waitForFinished(10000) && xdotool.exitCode() == 0, "xdotool is part of the test dependencies");
    }
    // The colour the window shows at a point of an item (in the item's coordinates).
    static QColor drawnColour(QQuickItem* item, QPointF at)
    {
        QQuickWindow* window = item->window();
        const QImage frame = window->grabWindow();
        return frame.pixelColor((item->mapToScene(at) * window->devicePixelRatio()).toPoint());
    }
    // The icon of the branded toolbar button, as drawn.
    QQuickItem* toolbarIcon()
    {
        return find("custom_toolbar_button0")->property("contentItem").value<QQuickItem*>()->childItems().value(0);
    }
    // Whether anything is drawn where the toolbar button's icon goes (an icon that does not
    // load leaves the button's background there).
    bool toolbarIconDrawn()
    {
        QQuickItem* image = toolbarIcon();
        QQuickWindow* window = image->window();
        const QImage frame = window->grabWindow();
        const QRectF inScene = image->mapRectToScene(QRectF(0, 0, image->width(), image->height()));
        const QRect area = QRectF(inScene.topLeft() * window->devicePixelRatio(), inScene.size() * window->devicePixelRatio())
                               .toRect()
                               .intersected(frame.rect());
        const QColor first = frame.pixelColor(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!alike(frame.pixelColor(x, y), first))
                    return true;
            }
        }
        return false;
    }
    QColor toolbarIconColour()
    {
        QQuickItem* image = toolbarIcon();
        return drawnColour(image, QPointF(image->width() / 2, image->height() / 2));
    }
    // Left of the logo's label, inside its rounded corners.
    QColor logoColour() { return drawnColour(ui.find<QQuickItem>("about_dialog_custom_logo"), QPointF(10, 28)); }
    // The About dialog, open and drawn.
    QQuickWindow* openAboutDialog()
    {
        auto* about = ui.find<QQuickWindow>("aboutDialog");
        QMetaObject::invokeMethod(about, "open");
        if (!QTest::qWaitForWindowExposed(about))
            qFatal("the About dialog does not show");
        QTest::qWait(300);
        return about;
    }
    // Applies a branding through an update check from the About dialog.
    void brand(const QJsonObject& branding)
    {
        server.setStatus(200, "OK");
        server.setBody(answer(branding));
        checkFromAboutDialog();
        closeAboutDialog();
    }
    QString dialogMessage() { return text("networkRequestMessage"); }
    QUrlQuery lastQuery() { return QUrlQuery(QUrl(QString::fromLatin1(server.requests().last().target))); }

    UiFixture& ui;
    qintptr serverSocket;
    LocalHttpServer server;
    // Web servers of branded images: each answers every request with its picture.
    LocalHttpServer iconServer;
    LocalHttpServer logoServer;
    // 200, no length, data for ever.
    LocalHttpServer endlessServer;
    // Fails, then serves its picture; and one that answers when the test says.
    LocalHttpServer retryServer;
    LocalHttpServer heldServer;
    LinkRecorder links;
    QString logo;
    QString icon;
};

void BrandingTest::initTestCase()
{
    UiFixture::watchWarnings();
    QVERIFY(server.listen(serverSocket));
    for (const char* scheme : { "http", "https", "file", "javascript" })
        QDesktopServices::setUrlHandler(scheme, &links, "openUrl");
    ui.start();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window()));
    QCOMPARE(ui.window()->title(), QString("Palvento"));
    logo = pngDataUrl(QSize(180, 56), kLogoColour, "ACME");
    icon = pngDataUrl(QSize(20, 20), kIconColour);
    QVERIFY(iconServer.listen());
    QVERIFY(logoServer.listen());
    QVERIFY(endlessServer.listen());
    QVERIFY(retryServer.listen());
    QVERIFY(heldServer.listen());
    iconServer.setBody(pngBytes(QSize(20, 20), kWebIconColour), "image/png");
    logoServer.setBody(pngBytes(QSize(200, 60), kWebLogoColour, "WEB LOGO"), "image/png");
    endlessServer.setEndlessBody(true);
}

void BrandingTest::cleanupTestCase()
{
    for (const char* scheme : { "http", "https", "file", "javascript" })
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void BrandingTest::checkFromAboutDialog()
{
    QWindow* about = ui.find<QWindow>("aboutDialog");
    QVERIFY(QMetaObject::invokeMethod(about, "open"));
    QTRY_VERIFY(about->isExposed());
    QSignalSpy finished(ui.app().updateChecker(), &UpdateChecker::updateCheckFinished);
    QVERIFY(QMetaObject::invokeMethod(find("checkForUpdatesButton"), "clicked"));
    QTRY_VERIFY(find("updateCheckDialog")->property("opened").toBool());
    QTRY_COMPARE(finished.size(), 1);
}

void BrandingTest::closeAboutDialog()
{
    QObject* dialog = find("updateCheckDialog");
    QMetaObject::invokeMethod(dialog, "close");
    QTRY_VERIFY(!dialog->property("visible").toBool());
    ui.find<QWindow>("aboutDialog")->close();
}

void BrandingTest::brandingFromTheServiceChangesTheWindow()
{
    const QJsonObject branding {
        { "iid", 0 },
        { "version", 3 },
        { "title", "Acme Eye Care" },
        { "menu_entries",
          QJsonArray { entry("Acme Portal", "https://acme.example/portal", icon),
                       entry("<b>Support</b> & Help", "https://acme.example/help"), entry("No link", ""),
                       entry("Local file", "file:///etc/passwd"), entry("Contact", "http://acme.example/contact"),
                       entry("Sixth", "https://acme.example/6"), entry("Seventh", "https://acme.example/7") } },
        { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", icon) } },
        { "about_dialog_logo", logo },
        { "about_dialog_logo_href", "https://acme.example/about" },
    };
    server.setStatus(200, "OK");
    server.setBody(answer(branding));
    checkFromAboutDialog();

    // The first check of the run sends version 0 of no branding, for this installation's issuer.
    QCOMPARE(lastQuery().queryItemValue("iid"), QString("0"));
    QCOMPARE(lastQuery().queryItemValue("bv"), QString("0"));
    QTRY_COMPARE(dialogMessage(), kNoUpdateText);
    QVERIFY(!shown("updateNotice"));

    // Stored as sent, then applied.
    QFile file(brandingFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), branding);
    QCOMPARE(ui.window()->title(), QString("Palvento - Acme Eye Care"));
    // The embedded images are decoded in the background; once they are, the branding is
    // applied again with them.
    QTRY_COMPARE(iconSource("custom_menu_entry0"), providerUrl(icon));
    QTRY_VERIFY(find("about_dialog_custom_logo")->property("visible").toBool());

    // Five places in each menu (the application menu's entries show while it is open); entries
    // without a web link stay hidden.
    openMainMenu();
    const bool visible[5] = { true, true, false, false, true };
    const char* captions[5] = { "Acme Portal", "<b>Support</b> & Help", "No link", "Local file", "Contact" };
    for (int i = 0; i < 5; ++i) {
        for (const QString prefix : { "custom_menu_entry", "custom_tray_entry" }) {
            const QByteArray name = (prefix + QString::number(i)).toLatin1();
            QCOMPARE(shown(name), visible[i]);
            QCOMPARE(find(name)->property("enabled").toBool(), visible[i]);
            QCOMPARE(text(name), QString(captions[i]));
        }
        const qreal height = find(QByteArray("custom_menu_entry" + QByteArray::number(i)))->property("height").toReal();
        QCOMPARE(height > 0, visible[i]);
    }
    QVERIFY(shown("custom_menu_separator"));
    QVERIFY(shown("custom_tray_separator"));

    // Every row of the application menu is as high as the others, and every text starts where
    // the one beside the branded icon does, with an icon or without.
    const QList<QQuickItem*> rows = UiFixture::menuRows(find("mainMenu"));
    QCOMPARE(rows.size(), 6); // Help, About, three branded entries, Quit
    // Measured in the frame the user sees (drawing it lays the rows out).
    QVERIFY(!ui.window()->grabWindow().isNull());
    auto* withIcon = qobject_cast<QQuickItem*>(find("custom_menu_entry0"));
    const qreal textStart = textStartOf(withIcon);
    QVERIFY(textStart > withIcon->mapToScene(QPointF(0, 0)).x() + 16); // past the icon
    for (QQuickItem* row : rows) {
        const QString caption = row->property("text").toString();
        QCOMPARE(row->height(), 36.0);
        QVERIFY2(qAbs(textStartOf(row) - textStart) < 0.5, qPrintable(caption));
    }

    // An embedded icon is served by the application's image provider, once for all its places.
    QCOMPARE(iconSource("custom_menu_entry0"), providerUrl(icon));
    QCOMPARE(iconSource("custom_tray_entry0"), providerUrl(icon));
    QObject* button = find("custom_toolbar_button0");
    QVERIFY(button->property("visible").toBool());
    QCOMPARE(button->property("text").toString(), QString("Acme"));
    QCOMPARE(button->property("brandedIconSource").toUrl(), iconSource("custom_menu_entry0"));
    QVERIFY(button->property("hasBrandedIcon").toBool());
    QVERIFY(shown("custom_toolbar_separator"));

    QObject* logoImage = find("about_dialog_custom_logo");
    QVERIFY(logoImage->property("visible").toBool());
    QCOMPARE(logoImage->property("source").toUrl(), providerUrl(logo));
    QVERIFY(logoImage->property("clickable").toBool());
    QTRY_COMPARE(logoImage->property("status").toInt(), 1); // Image.Ready

    // Captions from the network are plain text, never markup.
    for (const char* name : { "custom_menu_entry1", "custom_toolbar_button0" }) {
        const QList<QQuickItem*> texts = find(name)->property("contentItem").value<QQuickItem*>()->findChildren<QQuickItem*>();
        int plainTexts = 0;
        for (QQuickItem* item : texts) {
            if (item->inherits("QQuickText")) {
                QCOMPARE(item->property("textFormat").toInt(), 0); // Text.PlainText
                ++plainTexts;
            }
        }
        QCOMPARE(plainTexts, 1);
    }

    // What the user sees: the window with its menu open, and the About dialog; the toolbar
    // button and the About dialog draw their images.
    QTest::qWait(300);
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), "branding-window"));
    QVERIFY2(alike(toolbarIconColour(), kIconColour), qPrintable(toolbarIconColour().name()));
    closeMainMenu();
    closeAboutDialog();

    QQuickWindow* about = openAboutDialog();
    QVERIFY(UiFixture::keepArtefact(about->grabWindow(), "branding-about"));
    QVERIFY2(alike(logoColour(), kLogoColour), qPrintable(logoColour().name()));
    about->close();
}

void BrandingTest::brandedLinksOpenOnlyOnTheWeb()
{
    links.urls.clear();
    for (const char* name : { "custom_menu_entry0", "custom_menu_entry1", "custom_menu_entry2", "custom_menu_entry3",
                              "custom_tray_entry4", "custom_toolbar_button0", "about_dialog_custom_logo", "mainMenu" })
        QVERIFY(QMetaObject::invokeMethod(&ui.app(), "onCustomMenuClicked", Q_ARG(QString, QString(name))));
    const QList<QUrl> expected { QUrl("https://acme.example/portal"), QUrl("https://acme.example/help"),
                                 QUrl("http://acme.example/contact"), QUrl("https://acme.example/"),
                                 QUrl("https://acme.example/about") };
    QCOMPARE(links.urls, expected);

    // Triggered from the interface as the user does.
    links.urls.clear();
    QVERIFY(QMetaObject::invokeMethod(find("custom_menu_entry4"), "triggered"));
    QVERIFY(QMetaObject::invokeMethod(find("custom_toolbar_button0"), "clicked"));
    QCOMPARE(links.urls, (QList<QUrl> { QUrl("http://acme.example/contact"), QUrl("https://acme.example/") }));
}

void BrandingTest::smallerBrandingHidesTheRest()
{
    // One entry, no title, no toolbar button; a logo from a file or a link that is no web
    // address is not taken.
    server.setBody(answer(QJsonObject { { "iid", 0 },
                                        { "version", 4 },
                                        { "menu_entries", QJsonArray { entry("Acme Portal", "https://acme.example/portal") } },
                                        { "about_dialog_logo", "file:///usr/share/pixmaps/debian-logo.png" } }));
    checkFromAboutDialog();
    closeAboutDialog();
    // The check sent the version of the branding in use.
    QCOMPARE(lastQuery().queryItemValue("bv"), QString("3"));
    QCOMPARE(ui.window()->title(), QString("Palvento - Acme Eye Care"));
    openMainMenu();
    QVERIFY(shown("custom_menu_entry0"));
    QCOMPARE(iconSource("custom_menu_entry0"), QUrl());
    for (const char* name : { "custom_menu_entry1", "custom_menu_entry4", "custom_tray_entry1", "custom_toolbar_button0",
                              "custom_toolbar_separator", "about_dialog_custom_logo" })
        QVERIFY2(!shown(name), name);
    QVERIFY(shown("custom_menu_separator"));
    closeMainMenu();

    // No entries at all: every branded place is hidden again.
    server.setBody(answer(QJsonObject { { "iid", 0 }, { "version", 5 } }));
    checkFromAboutDialog();
    closeAboutDialog();
    QCOMPARE(lastQuery().queryItemValue("bv"), QString("4"));
    for (const char* name : { "custom_menu_entry0", "custom_tray_entry0", "custom_menu_separator", "custom_tray_separator" })
        QVERIFY2(!shown(name), name);
    links.urls.clear();
    ui.app().onCustomMenuClicked("custom_menu_entry0");
    QCOMPARE(links.urls, QList<QUrl>());
}

void BrandingTest::failedWriteKeepsTheBranding()
{
    server.setBody(answer(QJsonObject { { "iid", 0 }, { "version", 6 }, { "title", "Acme Eye Care" } }));
    checkFromAboutDialog();
    closeAboutDialog();
    QFile file(brandingFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A full disk, as far as files above 64 KiB go: the new branding cannot be written.
    QJsonObject big { { "iid", 0 }, { "version", 7 }, { "title", "Too Big" }, { "padding", QString(256 * 1024, 'x') } };
    server.setBody(answer(big));
    {
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isActive());
        checkFromAboutDialog();
    }
    closeAboutDialog();

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(ui.window()->title(), QString("Palvento - Acme Eye Care"));
    QCOMPARE(QDir(Util::appdataPath()).entryList(QDir::Files | QDir::Hidden).filter(".branding.json"),
             QStringList { ".branding.json" });
}

void BrandingTest::aboutDialogShowsTheOutcome_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("answering");
    QTest::addColumn<bool>("dripping");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("offersDownload");

    QTest::newRow("update available") << 200 << QByteArray(R"({"downloadUrl": "https://palvento.app/p.deb"})") << true
                                      << false << kUpdateText << true;
    QTest::newRow("server error") << 500 << QByteArray() << true << false << kErrorText << false;
    QTest::newRow("stalled service") << 200 << QByteArray() << false << false << kErrorText << false;
    // A byte now and then: the transfer time-out never ends the check, its deadline does.
    QTest::newRow("dripping service") << 200 << QByteArray(R"({"downloadUrl": "https://palvento.app/p.deb"})")
                                      << true << true << kErrorText << false;
}

void BrandingTest::aboutDialogShowsTheOutcome()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, answering);
    QFETCH(bool, dripping);
    QFETCH(QString, message);
    QFETCH(bool, offersDownload);

    server.setStatus(status, status == 200 ? "OK" : "Internal Server Error");
    server.setBody(body);
    server.setAnswering(answering);
    server.setDripping(dripping ? 200 : 0, true);
    ui.app().updateChecker()->setTransferTimeout(500);
    ui.app().updateChecker()->setRequestDeadline(2000);
    checkFromAboutDialog();
    server.setAnswering(true);
    server.setDripping(0, true);
    QTRY_COMPARE(dialogMessage(), message);
    QObject* dialog = find("updateCheckDialog");
    const int yesNo = 0x00004000 | 0x00010000; // Dialog.Yes | Dialog.No
    QCOMPARE(dialog->property("standardButtons").toInt() == yesNo, offersDownload);
    // What the user sees at the end: the outcome, no longer busy.
    QTest::qWait(300);
    QVERIFY(UiFixture::keepArtefact(ui.find<QQuickWindow>("aboutDialog")->grabWindow(),
                                    "about-update-check-" + QString(QTest::currentDataTag()).replace(' ', '-')));
    // Only the first check of a run shows the notice above the toolbar.
    QVERIFY(!shown("updateNotice"));
    closeAboutDialog();
}

void BrandingTest::iconsComeOnlyFromImagesOrTheWeb_data()
{
    QTest::addColumn<QString>("iconText");
    QTest::newRow("local file") << QUrl::fromLocalFile(QDir::home().filePath("icon.png")).toString();
    QTest::newRow("file name") << "icon.png";
    // The image provider's own addresses are nothing the service is given: one of an image that
    // is not there left the toolbar button blank, with neither a branded icon nor its own.
    QTest::newRow("image provider, no such image") << "image://branding/" + QString(64, QLatin1Char('0'));
    QTest::newRow("image provider, a stored image") << providerUrl(icon).toString();
}

// An icon is loaded only from the image itself or a web address: a local file could be a named
// pipe that blocks the interface, or a file that is none of the service's business.
void BrandingTest::iconsComeOnlyFromImagesOrTheWeb()
{
    QFETCH(QString, iconText);
    QFile(QDir::home().filePath("icon.png")).open(QIODevice::WriteOnly);
    server.setStatus(200, "OK");
    server.setBody(answer(QJsonObject { { "iid", 0 },
                                        { "version", 8 },
                                        { "menu_entries", QJsonArray { entry("Portal", "https://acme.example/", iconText) } },
                                        { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", iconText) } } }));
    checkFromAboutDialog();
    closeAboutDialog();
    // The toolbar button shows its own outbound-link icon instead.
    QObject* button = find("custom_toolbar_button0");
    QVERIFY(button->property("visible").toBool());
    QCOMPARE(button->property("brandedIconSource").toUrl(), QUrl("qrc:/assets/icons/outbound_link.svg"));
    QVERIFY(!button->property("hasBrandedIcon").toBool());
    QTRY_VERIFY(toolbarIconDrawn());
    const QImage frame = ui.window()->grabWindow();
    QVERIFY(UiFixture::keepArtefact(frame.copy(0, 0, frame.width(), frame.height() / 4),
                                    "branding-toolbar-icon-" + QString(QTest::currentDataTag()).replace(' ', '-').remove(',')));
    // The menu entries show no icon.
    openMainMenu();
    for (const char* name : { "custom_menu_entry0", "custom_tray_entry0" }) {
        QVERIFY2(shown(name), name);
        QCOMPARE(iconSource(name), QUrl());
    }
    closeMainMenu();
}

// Images from web addresses are downloaded by the application and drawn once they have come;
// the places show none meanwhile (the toolbar button its own icon).
void BrandingTest::webImagesAreDrawn()
{
    const QUrl iconAddress = iconServer.url("/icon.png");
    const QUrl logoAddress = logoServer.url("/logo.png");
    iconServer.setAnswering(false);
    brand(QJsonObject { { "iid", 0 },
                        { "version", 9 },
                        { "menu_entries", QJsonArray { entry("Portal", "https://acme.example/", iconServer.url("/slow.png").toString()) } },
                        { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", iconServer.url("/slow.png").toString()) } },
                        { "about_dialog_logo", logoServer.url("/slow.png").toString() } });
    // Still downloading (the icon server does not answer; the logo's comes, but later than
    // the branding was applied).
    QTRY_COMPARE(iconServer.requests().size(), 1);
    QObject* button = find("custom_toolbar_button0");
    QCOMPARE(button->property("brandedIconSource").toUrl(), QUrl("qrc:/assets/icons/outbound_link.svg"));
    QVERIFY(!button->property("hasBrandedIcon").toBool());
    QCOMPARE(iconSource("custom_menu_entry0"), QUrl());
    QCOMPARE(iconSource("custom_tray_entry0"), QUrl());
    QTRY_VERIFY(shown("about_dialog_custom_logo"));

    iconServer.setAnswering(true);
    // The new logo address keeps the test waiting until it has looked at the logo meanwhile.
    logoServer.setAnswering(false);
    const qsizetype logoRequests = logoServer.requests().size();
    brand(QJsonObject { { "iid", 0 },
                        { "version", 10 },
                        { "menu_entries", QJsonArray { entry("Portal", "https://acme.example/", iconAddress.toString()) } },
                        { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", iconAddress.toString()) } },
                        { "about_dialog_logo", logoAddress.toString() } });
    const QUrl iconUrl = providerUrl(pngBytes(QSize(20, 20), kWebIconColour));
    QTRY_COMPARE(button->property("brandedIconSource").toUrl(), iconUrl);
    QVERIFY(button->property("hasBrandedIcon").toBool());
    QCOMPARE(iconSource("custom_menu_entry0"), iconUrl);
    QCOMPARE(iconSource("custom_tray_entry0"), iconUrl);
    // The logo shows once its download has come. Until then it is hidden, and lets go of the
    // earlier branding's logo, whose image the provider no longer keeps: a hidden logo that kept
    // its source would hold that picture's pixels.
    QObject* logoImage = find("about_dialog_custom_logo");
    QTRY_COMPARE(logoServer.requests().size(), logoRequests + 1);
    QVERIFY(!logoImage->property("visible").toBool());
    QCOMPARE(logoImage->property("source").toUrl(), QUrl());
    logoServer.setAnswering(true);
    logoServer.answerHeld();
    QTRY_VERIFY(logoImage->property("visible").toBool());
    QCOMPARE(logoImage->property("source").toUrl(), providerUrl(pngBytes(QSize(200, 60), kWebLogoColour, "WEB LOGO")));

    QTRY_VERIFY2(alike(toolbarIconColour(), kWebIconColour), qPrintable(toolbarIconColour().name()));
    QQuickWindow* about = openAboutDialog();
    QVERIFY(UiFixture::keepArtefact(about->grabWindow(), "branding-about-web-logo"));
    QVERIFY2(alike(logoColour(), kWebLogoColour), qPrintable(logoColour().name()));
    about->close();
}

// The program starts at login, often before the network is up: a web image that could not be
// downloaded is tried again, once, when the next update check brings the branding again, and
// then shows. The branding applied again after another downloaded image is no new answer: it
// does not try the failed one again.
void BrandingTest::failedWebImageIsTriedAtTheNextAnswer()
{
    const QUrl iconAddress = retryServer.url("/button.png");
    const QByteArray iconBytes = pngBytes(QSize(20, 20), kRetriedIconColour);
    retryServer.setStatus(503, "Service Unavailable");
    retryServer.setBody(iconBytes, "image/png");
    heldServer.setBody(pngBytes(QSize(180, 56), kLogoColour, "HELD"), "image/png");
    heldServer.setAnswering(false);
    const QJsonObject branding { { "iid", 0 },
                                 { "version", 14 },
                                 { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", iconAddress.toString()) } },
                                 { "about_dialog_logo", heldServer.url("/logo.png").toString() } };
    QSignalSpy fetched(ui.app().brandingImageFetcher(), &BrandingImageFetcher::fetched);
    brand(branding);
    QTRY_COMPARE(fetched.size(), 1);
    QCOMPARE(fetched.first().at(0).toUrl(), iconAddress);
    QObject* button = find("custom_toolbar_button0");
    QCOMPARE(button->property("brandedIconSource").toUrl(), QUrl("qrc:/assets/icons/outbound_link.svg"));

    // The logo comes after the icon has failed; the branding is applied again for it.
    QTRY_COMPARE(heldServer.requests().size(), 1);
    heldServer.setAnswering(true);
    heldServer.answerHeld();
    QTRY_VERIFY(shown("about_dialog_custom_logo"));
    QCOMPARE(fetched.size(), 2);

    // The next update check brings the same branding: the icon is tried again and shows; the
    // logo, which came, is not downloaded again.
    retryServer.setStatus(200, "OK");
    brand(branding);
    QTRY_COMPARE(button->property("brandedIconSource").toUrl(), providerUrl(iconBytes));
    QVERIFY(button->property("hasBrandedIcon").toBool());
    QTRY_VERIFY2(alike(toolbarIconColour(), kRetriedIconColour), qPrintable(toolbarIconColour().name()));
    QVERIFY(shown("about_dialog_custom_logo"));
    QCOMPARE(fetched.size(), 3);
    QCOMPARE(retryServer.requests().size(), 2);
    QCOMPARE(heldServer.requests().size(), 1);
    const QImage frame = ui.window()->grabWindow();
    QVERIFY(UiFixture::keepArtefact(frame.copy(0, 0, frame.width(), frame.height() / 4), "branding-toolbar-icon-retried"));
}

// The service answers without a branding while the branding version that the program sends is
// current: that is an answer all the same, and the web image that failed at the answer that
// brought the branding is tried again, once, and shows.
void BrandingTest::failedWebImageIsTriedAtAnAnswerWithoutBranding()
{
    const QUrl iconAddress = retryServer.url("/unbranded-answer.png");
    const QByteArray iconBytes = pngBytes(QSize(20, 20), kUnbrandedRetryIconColour);
    retryServer.clear();
    retryServer.setStatus(503, "Service Unavailable");
    retryServer.setBody(iconBytes, "image/png");
    QSignalSpy fetched(ui.app().brandingImageFetcher(), &BrandingImageFetcher::fetched);
    brand(QJsonObject { { "iid", 0 },
                        { "version", 15 },
                        { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", iconAddress.toString()) } } });
    QTRY_COMPARE(fetched.size(), 1);
    QCOMPARE(retryServer.requests().size(), 1);
    QObject* button = find("custom_toolbar_button0");
    QCOMPARE(button->property("brandedIconSource").toUrl(), QUrl("qrc:/assets/icons/outbound_link.svg"));

    retryServer.setStatus(200, "OK");
    server.setBody(QJsonDocument(QJsonObject { { "downloadUrl", "" } }).toJson());
    checkFromAboutDialog();
    closeAboutDialog();
    QTRY_COMPARE(button->property("brandedIconSource").toUrl(), providerUrl(iconBytes));
    QVERIFY(button->property("hasBrandedIcon").toBool());
    QTRY_VERIFY2(alike(toolbarIconColour(), kUnbrandedRetryIconColour), qPrintable(toolbarIconColour().name()));
    QCOMPARE(fetched.size(), 2);
    QCOMPARE(retryServer.requests().size(), 2);
    const QImage frame = ui.window()->grabWindow();
    QVERIFY(UiFixture::keepArtefact(frame.copy(0, 0, frame.width(), frame.height() / 4),
                                    "branding-toolbar-icon-retried-without-branding"));
}

// A decode that was stopped (the decoder moved nothing for its idle time) says nothing of the
// image: the next answer of the service has it decoded again, and then it shows. The decoder
// beside this test stalls while PALVENTO_TEST_DECODER_STALLS is set.
void BrandingTest::stoppedDecodeIsTriedAtTheNextAnswer()
{
    MessageRecorder messages;
    const QString stalledIcon = pngDataUrl(QSize(20, 20), kStalledIconColour);
    const QJsonObject branding { { "iid", 0 },
                                 { "version", 16 },
                                 { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", stalledIcon) } } };
    qputenv("PALVENTO_TEST_DECODER_STALLS", "1");
    auto unstall = qScopeGuard([] { qunsetenv("PALVENTO_TEST_DECODER_STALLS"); });
    brand(branding);
    QTRY_COMPARE_WITH_TIMEOUT(messages.count("Branding image decoder: stopped after"), 1, 30000);
    unstall.dismiss();
    qunsetenv("PALVENTO_TEST_DECODER_STALLS");
    QObject* button = find("custom_toolbar_button0");
    QCOMPARE(button->property("brandedIconSource").toUrl(), QUrl("qrc:/assets/icons/outbound_link.svg"));

    brand(branding);
    QTRY_COMPARE(button->property("brandedIconSource").toUrl(), providerUrl(stalledIcon));
    QTRY_VERIFY2(alike(toolbarIconColour(), kStalledIconColour), qPrintable(toolbarIconColour().name()));
    QCOMPARE(messages.count("Branding image decoder: stopped after"), 1);
}

// Each branding the service sends names images of its own (an update service may name new ones
// at every answer); the application keeps those of the branding it shows, and lets the others go.
void BrandingTest::onlyTheBrandingShownKeepsItsImages()
{
    auto* provider = qobject_cast<BrandingImageProvider*>(ui.app().qmlEngine()->imageProvider("branding"));
    QVERIFY(provider);
    QList<QByteArray> images;
    for (int branding = 0; branding < 3; ++branding) {
        images << pngBytes(QSize(24, 24), QColor::fromHsv(branding * 90, 200, 200));
        const QString icon = "data:image/png;base64," + QString::fromLatin1(images.last().toBase64());
        brand(QJsonObject { { "iid", 0 },
                            { "version", 17 + branding },
                            { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", icon) } } });
        QTRY_COMPARE(find("custom_toolbar_button0")->property("brandedIconSource").toUrl(), providerUrl(images.last()));
    }
    for (qsizetype image = 0; image < images.size(); ++image) {
        const QString id = providerUrl(images.at(image)).path().mid(1);
        const bool shown = image == images.size() - 1;
        QVERIFY2(provider->requestImage(id, nullptr, QSize()).isNull() != shown, qPrintable(QString::number(image)));
    }
}

// An image whose answer never ends: each download stops at its size bound, the process grows by
// little, and the places show no image.
void BrandingTest::endlessWebImageCostsLittle()
{
    // Before, the interface's own loader grew the process by gigabytes within seconds.
    constexpr qint64 allowedGrowth = 48 * 1024 * 1024;
    const QList<QUrl> addresses { endlessServer.url("/icon.png"), endlessServer.url("/button.png"),
                                  endlessServer.url("/logo.png") };
    QSignalSpy fetched(ui.app().brandingImageFetcher(), &BrandingImageFetcher::fetched);
    MemoryGrowth growth;
    brand(QJsonObject { { "iid", 0 },
                        { "version", 11 },
                        { "menu_entries", QJsonArray { entry("Portal", "https://acme.example/", addresses[0].toString()) } },
                        { "toolbar_buttons", QJsonArray { entry("Acme", "https://acme.example/", addresses[1].toString()) } },
                        { "about_dialog_logo", addresses[2].toString() } });
    // Within half the deadline: the bound ends the downloads, not the deadline. The wait stops
    // early when memory runs away, so a fault fails here instead of filling the machine.
    QTRY_VERIFY_WITH_TIMEOUT(fetched.size() == 3 || growth.bytes() > allowedGrowth,
                             BrandingImageFetcher::kDefaultRequestDeadlineMs / 2);
    QTest::qWait(500);
    const qint64 grown = growth.bytes();
    QVERIFY2(grown <= allowedGrowth, qPrintable(QString("grew by %1 MB").arg(grown >> 20)));
    QCOMPARE(fetched.size(), 3);
    for (const QList<QVariant>& download : std::as_const(fetched)) {
        QVERIFY(addresses.contains(download.at(0).toUrl()));
        QCOMPARE(download.at(1).toByteArray(), QByteArray());
    }
    QCOMPARE(endlessServer.requests().size(), 3);
    QCOMPARE(find("custom_toolbar_button0")->property("brandedIconSource").toUrl(),
             QUrl("qrc:/assets/icons/outbound_link.svg"));
    QCOMPARE(iconSource("custom_menu_entry0"), QUrl());
    QVERIFY(!shown("about_dialog_custom_logo"));
}

void BrandingTest::longToolbarCaptionIsCutShort_data()
{
    QTest::addColumn<QString>("longCaption");
    // Whether the tool tip has room below the button for the whole caption.
    QTest::addColumn<bool>("wholeInTip");

    QTest::newRow("markup and 400 letters")
        << "<b>Acme</b> Eye Care &amp; <img src='file:///etc/hostname'> " + QString(400, QLatin1Char('x')) << true;
    QTest::newRow("10,000 letters without a space") << "Acme" + QString(9996, QLatin1Char('x')) << false;
}

// A toolbar caption is cut short at 200 pixels, so it cannot widen the window without bound;
// the whole caption shows, as plain text, in a tool tip below the button, which stays in the
// window: a caption too long for the room ends there in an ellipsis.
void BrandingTest::longToolbarCaptionIsCutShort()
{
    QFETCH(QString, longCaption);
    QFETCH(bool, wholeInTip);
    auto* button = ui.find<QQuickItem>("custom_toolbar_button0");
    auto* caption = ui.find<QQuickItem>("brandedCaption");
    QVERIFY(button && caption);
    const auto captionBrand = [this](const QString& text) {
        brand(QJsonObject { { "iid", 0 },
                            { "version", 12 },
                            { "toolbar_buttons", QJsonArray { entry(text, "https://acme.example/", iconServer.url("/icon.png").toString()) } } });
        QTRY_VERIFY(find("custom_toolbar_button0")->property("visible").toBool());
        QCOMPARE(find("custom_toolbar_button0")->property("text").toString(), text);
        // The icon, downloaded and decoded in the background at the first of these brandings,
        // takes other room than the built-in one: every width is measured with it.
        QTRY_VERIFY(find("custom_toolbar_button0")->property("hasBrandedIcon").toBool());
        // Measured in the frame the user sees (drawing it lays the toolbar out).
        QVERIFY(!ui.window()->grabWindow().isNull());
    };

    // A short caption is not cut.
    captionBrand("Acme");
    QCOMPARE(caption->width(), caption->implicitWidth());
    QVERIFY(!caption->property("truncated").toBool());

    // The shortest caption of its letters that reaches the bound, measured as the button lays
    // it out.
    QString atBound = "Acme Eye Care ";
    button->setProperty("text", atBound);
    while (caption->implicitWidth() < 200) {
        atBound += QLatin1Char('x');
        button->setProperty("text", atBound);
    }
    captionBrand(atBound);
    const int minimumAtBound = ui.window()->minimumWidth();

    captionBrand(longCaption);
    QCOMPARE(ui.window()->minimumWidth(), minimumAtBound);
    QCOMPARE(caption->width(), 200.0);
    QVERIFY(caption->property("truncated").toBool());

    // The whole toolbar fits in the window at its minimum width (which a window manager would
    // enforce), and that window fits on the screen.
    ui.window()->setWidth(ui.window()->minimumWidth());
    QTRY_COMPARE(ui.window()->width(), ui.window()->minimumWidth());
    QVERIFY(ui.window()->width() <= ui.window()->screen()->availableGeometry().width());
    auto* menuButton = ui.find<QQuickItem>("menuButton");
    QVERIFY(menuButton->isVisible());
    QVERIFY(menuButton->mapToScene(QPointF(menuButton->width(), 0)).x() <= ui.window()->width());

    // Resting the pointer on the button shows the whole caption, as plain text.
    QObject* tip = find("brandedCaptionTip");
    QTRY_VERIFY2(alike(toolbarIconColour(), kWebIconColour), qPrintable(toolbarIconColour().name()));
    movePointer(ui.window()->mapToGlobal(UiFixture::centreOf(button)));
    QTRY_VERIFY(tip->property("opened").toBool());
    QCOMPARE(tip->property("text").toString(), longCaption);
    auto* tipText = tip->property("contentItem").value<QQuickItem*>();
    QCOMPARE(tipText->property("textFormat").toInt(), 0); // Text.PlainText
    QCOMPARE(tipText->property("text").toString(), longCaption);
    QTest::qWait(300);
    // Below the button, inside the window, its lines within the tip.
    auto* tipFrame = tip->property("background").value<QQuickItem*>();
    QVERIFY(tipFrame);
    const QRectF tipArea = tipFrame->mapRectToScene(QRectF(0, 0, tipFrame->width(), tipFrame->height()));
    const QRectF buttonArea = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    QVERIFY2(QRectF(0, 0, ui.window()->width(), ui.window()->height()).contains(tipArea) && tipArea.top() >= buttonArea.bottom(),
             qPrintable(QString("tip at %1,%2 %3x%4 in a window of %5x%6, button ending at %7")
                            .arg(tipArea.x()).arg(tipArea.y()).arg(tipArea.width()).arg(tipArea.height())
                            .arg(ui.window()->width()).arg(ui.window()->height()).arg(buttonArea.bottom())));
    const QRectF textArea = tipText->mapRectToScene(QRectF(0, 0, tipText->width(), tipText->height()));
    QVERIFY(tipArea.contains(textArea));
    QVERIFY(tipText->property("contentWidth").toReal() <= tipText->width());
    QVERIFY(tipText->property("contentHeight").toReal() <= tipText->height());
    QCOMPARE(tipText->property("truncated").toBool(), !wholeInTip);
    const QImage frame = ui.window()->grabWindow();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 1).replace(' ', '-');
    QVERIFY(UiFixture::keepArtefact(wholeInTip ? frame.copy(0, 0, frame.width(), frame.height() / 2) : frame,
                                    "branding-toolbar-long-caption-" + tag));
    movePointer(ui.window()->mapToGlobal(QPoint(10, ui.window()->height() - 10)));
    QTRY_VERIFY(!tip->property("visible").toBool());
}

void BrandingTest::largeLogoFitsTheDialog_data()
{
    QTest::addColumn<QSize>("logoSize");
    QTest::addColumn<QSize>("shownSize");
    QTest::newRow("small: its own size") << QSize(180, 56) << QSize(180, 56);
    QTest::newRow("wide: the page's width") << QSize(1024, 100) << QSize(458, 44);
    QTest::newRow("tall: the height bound") << QSize(300, 1024) << QSize(35, 120);
    QTest::newRow("largest allowed") << QSize(1024, 1024) << QSize(120, 120);
}

// A logo larger than the dialog's page is scaled down into it, its shape kept, so that it never
// covers or pushes out the buttons below it.
void BrandingTest::largeLogoFitsTheDialog()
{
    QFETCH(QSize, logoSize);
    QFETCH(QSize, shownSize);
    brand(QJsonObject { { "iid", 0 }, { "version", 13 }, { "about_dialog_logo", pngDataUrl(logoSize, kLogoColour) } });
    auto* logoImage = ui.find<QQuickItem>("about_dialog_custom_logo");
    QTRY_VERIFY(logoImage->isVisible());
    QQuickWindow* about = openAboutDialog();
    QVERIFY(UiFixture::keepArtefact(about->grabWindow(), "branding-about-logo-" + QString("%1x%2").arg(logoSize.width()).arg(logoSize.height())));
    QCOMPARE(logoImage->size().toSize(), shownSize);
    QVERIFY2(alike(drawnColour(logoImage, QPointF(logoImage->width() / 2, logoImage->height() / 2)), kLogoColour),
             qPrintable(drawnColour(logoImage, QPointF(logoImage->width() / 2, logoImage->height() / 2)).name()));
    const QRectF logoRect = logoImage->mapRectToScene(QRectF(0, 0, logoImage->width(), logoImage->height()));
    QVERIFY(logoRect.left() >= 0 && logoRect.right() <= about->width());
    // The buttons below follow in order, the Close button last, all inside the dialog.
    auto* updateButton = ui.find<QQuickItem>("checkForUpdatesButton");
    const QRectF updateRect = updateButton->mapRectToScene(QRectF(0, 0, updateButton->width(), updateButton->height()));
    QVERIFY(logoRect.bottom() <= updateRect.top());
    auto* closeButton = ui.find<QQuickItem>("aboutCloseButtonBox");
    const QRectF closeRect = closeButton->mapRectToScene(QRectF(0, 0, closeButton->width(), closeButton->height()));
    QVERIFY2(updateRect.bottom() <= closeRect.top() && closeRect.bottom() <= about->height(),
             qPrintable(QString("update button ends at %1, close button from %2 to %3, dialog %4 high")
                            .arg(updateRect.bottom()).arg(closeRect.top()).arg(closeRect.bottom()).arg(about->height())));
    about->close();
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    quint16 port = 0;
    const qintptr socket = listeningLoopbackSocket(&port);
    qputenv("PALVENTO_WEB_SERVICE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(port));
    UiFixture fixture;
    BrandingTest test(fixture, socket);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Branding.moc"
