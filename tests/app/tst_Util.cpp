// The file and path helpers, on real files in a temporary folder and on a built-in resource.

#include "app/Util.h"
#include "support/LinkedFolders.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Every file below folder, relative to it; symbolic links are not followed.
QStringList filesBelow(const QString& folder)
{
    // The Hidden and System filters bring in dot files, special files and broken links too, so a
    // file made in the wrong place does not go unseen. The iterator's order is not defined;
    // sorting makes the lists comparable.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Creates path through the system's own open(), as the shell's redirection does.
bool createAsTheSystemDoes(const QString& path)
{
    // O_EXCL makes the call fail when the file already exists, so true means that this very call
    // created it. The path goes to the system as given, with ".", ".." and links left for it to
    // follow.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

class TestUtil : public QObject
{
    Q_OBJECT

private slots:

    void appdataPathLogsEveryCall();
    void resolvedFilePathIsWhereTheSystemWrites_data();
    void resolvedFilePathIsWhereTheSystemWrites();
    void loadResourceFile_data();
    void loadResourceFile();
    void loadResourceFileMissingIsSilent();
    void loadResourceFileFromResources();
    void slurpFile();
    void loadImageAsDataUrl();
    void tintIcon_data();
    void tintIcon();
    void dumpInfoPlistWithoutFile();

private:
    QString writeTemp(const QString& name, const QByteArray& content);
    // Shared by all tests of the run, so file names must differ between them; removed with its
    // contents when the test object goes.
    QTemporaryDir m_dir;
};

QString TestUtil::writeTemp(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

void TestUtil::appdataPathLogsEveryCall()
{
    const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + "/Palvento";
    MessageRecorder capture;
    QCOMPARE(Util::appdataPath(), expected);
    QCOMPARE(Util::appdataPath(), expected);
    QCOMPARE(capture.entries().size(), 2);
    for (const auto& message : capture.entries()) {
        QCOMPARE(message.type, QtDebugMsg);
        QCOMPARE(message.text, "appdata loc:  \"" + expected + "\"");
    }
    // The folder is not created here.
    QVERIFY(!QFile::exists(expected));
}

void TestUtil::resolvedFilePathIsWhereTheSystemWrites_data()
{
    // A path given in the folder here, absolute or relative to it as the current folder, and
    // where the file lies (below the row's own folder; empty: the system can make no file
    // there, and the path stays as given). here/link is a symbolic link to far/target. Where a
    // row names a file that exists before (below the row's folder), it stays as it was.
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("existing");
    struct Case
    {
        QString given;
        QString expected;
        QString existing;
    };
    // Take link/../x.pdf: link leads to far/target, whose parent is far, hence far/x.pdf. Cleaning
    // the text alone would give here/x.pdf, where the system does not write. In the same way
    // missing/../x.pdf reads like here/x.pdf, but the system cannot pass through a folder that is
    // not there.
    const QList<Case> cases = {
        { "up one.pdf", "here/up one.pdf", {} },
        { "sub/../up one.pdf", "here/up one.pdf", {} },
        { "./x.pdf", "here/x.pdf", {} },
        { "sub/./.././x.pdf", "here/x.pdf", {} },
        { "link/x.pdf", "far/target/x.pdf", {} },
        // Beside the folder the link names, as the shell puts it; not beside the link.
        { "link/../x.pdf", "far/x.pdf", {} },
        { "sub/../link/../x.pdf", "far/x.pdf", {} },
        { "missing/../x.pdf", "", {} },
        // No file name at the end: no file is meant, least of all the one before the "/".
        { "r.html/", "", "here/r.html" },
        { "sub/.", "", {} },
        { "link/..", "", {} },
    };
    // The 11 cases, each given absolute and relative, make 22 rows; the word in front keeps their
    // tags apart.
    for (const bool relative : { false, true }) {
        for (const Case& c : cases) {
            QTest::addRow("%s %s", relative ? "relative" : "absolute", qPrintable(c.given))
                << relative << c.given << c.expected << c.existing;
        }
    }
}

void TestUtil::resolvedFilePathIsWhereTheSystemWrites()
{
    QFETCH(bool, relative);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QFETCH(QString, existing);
    // A folder for each row, so that filesBelow() lists nothing that another row made.
    QTemporaryDir row(m_dir.filePath(QStringLiteral("row-XXXXXX")));
    QVERIFY(row.isValid());
    // The temporary folder may itself be reached through a link, so the expected paths are built
    // on its resolved form.
    const QString rowFolder = QDir(row.path()).canonicalPath();
    const QString here = rowFolder + QStringLiteral("/here");
    QVERIFY(makeLinkedFolders(rowFolder));
    const QByteArray existingContent = "written before";
    if (!existing.isEmpty()) {
        QFile file(rowFolder + QLatin1Char('/') + existing);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(existingContent) == existingContent.size());
    }
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here));
    // The current folder belongs to the whole process, so it is put back on every way out.
    // Declared after row, the guard runs first: the process has left the folder before it is
    // deleted.
    const auto restore = qScopeGuard([&previousFolder] { QDir::setCurrent(previousFolder); });
    // Joined as plain text: QDir::cleanPath() would take out the very dots that many rows are
    // about.
    const QString path = relative ? given : here + QLatin1Char('/') + given;

    const QString resolved = Util::resolvedFilePath(path);
    if (expected.isEmpty()) {
        QCOMPARE(resolved, path);
        // Confirms what the row claims: the system refuses this path too, be it for the trailing
        // "/", the missing folder or a last part that names a folder.
        QVERIFY(!createAsTheSystemDoes(path));
        QCOMPARE(filesBelow(rowFolder), existing.isEmpty() ? QStringList() : QStringList { existing });
        if (!existing.isEmpty()) {
            QFile file(rowFolder + QLatin1Char('/') + existing);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), existingContent);
        }
        return;
    }
    QCOMPARE(resolved, rowFolder + QLatin1Char('/') + expected);
    // The system puts the file there, and nowhere else.
    QVERIFY(createAsTheSystemDoes(path));
    // The list holds this one file, so the path resolved above and the place where the system
    // wrote are the same.
    QCOMPARE(filesBelow(rowFolder), QStringList { expected });
}

void TestUtil::loadResourceFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Every line ends in "\n" in the result, the last one as well: "a\r\nb" has two lines and
    // gives "a\nb\n". An empty file has no line and so gives no line end.
    QTest::newRow("CR LF, no final line end") << QByteArray("a\r\nb") << "a\nb\n";
    QTest::newRow("LF with final line end") << QByteArray("a\nb\n") << "a\nb\n";
    QTest::newRow("empty lines kept") << QByteArray("a\n\n\r\nb\r\n") << "a\n\n\nb\n";
    QTest::newRow("UTF-8") << QByteArray("Lizenz \xc3\xa4\xc3\xb6\r\n") << QStringLiteral("Lizenz äö\n");
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestUtil::loadResourceFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    // The row's tag names the file, so rows do not overwrite each other's; a tag must therefore
    // hold no "/".
    const QString path = writeTemp(QStringLiteral("resource-%1.txt").arg(QTest::currentDataTag()), content);
    QCOMPARE(Util::loadResourceFile(path), expected);
}

void TestUtil::loadResourceFileMissingIsSilent()
{
    MessageRecorder capture;
    const QString text = Util::loadResourceFile(m_dir.filePath("missing.txt"));
    QVERIFY(text.isEmpty());
    QVERIFY(capture.entries().isEmpty());
}

void TestUtil::loadResourceFileFromResources()
{
    QCOMPARE(Util::loadResourceFile(":/test/resource.txt"), QStringLiteral("first line\nsecond line\n"));
}

void TestUtil::slurpFile()
{
    QVERIFY(Util::slurpFile(m_dir.filePath("missing.css")).isEmpty());
    const QByteArray css = "body {\n  color: #333; /* \xc3\xa4 */\n}";
    // Unlike with loadResourceFile(), no line end is added: the text ends with "}" as the file
    // does.
    QCOMPARE(Util::slurpFile(writeTemp("report.css", css)), QString::fromUtf8(css));
}

void TestUtil::loadImageAsDataUrl()
{
    const QString prefix = QStringLiteral("data:image/png;base64,");
    QVERIFY(Util::loadImageAsDataUrl(m_dir.filePath("missing.png")).isEmpty());
    // An empty file gives the prefix alone, a missing one nothing at all.
    QCOMPARE(Util::loadImageAsDataUrl(writeTemp("empty.png", {})), prefix);

    // A JPEG keeps the PNG media type; the bytes come back unchanged.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString jpegPath = m_dir.filePath("logo.jpg");
    QVERIFY(image.save(jpegPath, "JPEG"));
    QFile jpeg(jpegPath);
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    const QString url = Util::loadImageAsDataUrl(jpegPath);
    QVERIFY(url.startsWith(prefix));
    // AbortOnBase64DecodingErrors gives an empty result for a wrong character, which fromBase64()
    // would otherwise skip. The file's bytes are compared, not pixels, so an image that was
    // decoded and encoded again would not pass as unchanged.
    QCOMPARE(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors),
             jpeg.readAll());
}

void TestUtil::tintIcon_data()
{
    QTest::addColumn<bool>("throughPixmap");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QRgb>("expected");
    const QColor red(255, 0, 0);
    const QColor halfRed(255, 0, 0, 128);
    // The result has the tint's colour and the product of both alphas: 128 * 128 / 255 = 64.25, so
    // 64 for the soft edge with half red. The pixel's own 40, 200, 90 leaves no trace.
    QTest::newRow("opaque black, red") << false << red << qRgba(0, 0, 0, 255) << qRgba(255, 0, 0, 255);
    QTest::newRow("transparent, red") << false << red << qRgba(0, 0, 0, 0) << qRgba(0, 0, 0, 0);
    QTest::newRow("opaque black, half red") << false << halfRed << qRgba(0, 0, 0, 255) << qRgba(255, 0, 0, 128);
    QTest::newRow("soft edge, red") << false << red << qRgba(40, 200, 90, 128) << qRgba(255, 0, 0, 128);
    QTest::newRow("soft edge, half red") << false << halfRed << qRgba(40, 200, 90, 128) << qRgba(255, 0, 0, 64);
    QTest::newRow("pixmap, opaque white, blue") << true << QColor(Qt::blue) << qRgba(255, 255, 255, 255)
                                                << qRgba(0, 0, 255, 255);
    QTest::newRow("pixmap, transparent, blue") << true << QColor(Qt::blue) << qRgba(255, 255, 255, 0)
                                               << qRgba(0, 0, 0, 0);
}

void TestUtil::tintIcon()
{
    QFETCH(bool, throughPixmap);
    QFETCH(QColor, color);
    QFETCH(QRgb, pixel);
    QFETCH(QRgb, expected);

    QImage image(3, 2, QImage::Format_ARGB32);
    // fromRgba() keeps the alpha of pixel; the QColor constructor that takes a QRgb ignores it and
    // would make every row opaque. The format ARGB32 is not premultiplied, so the colours are
    // stored as given.
    image.fill(QColor::fromRgba(pixel));
    if (throughPixmap) {
        QPixmap pixmap = QPixmap::fromImage(image);
        Util::tintIcon(pixmap, color);
        image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    } else {
        Util::tintIcon(image, color);
    }

    // Every pixel, the edges too (a stroked outline would paint them twice).
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            // Blending and premultiplied storage round, hence the leeway of 1 for alpha and 2 for
            // each colour.
            QVERIFY2(qAbs(qAlpha(got) - qAlpha(expected)) <= 1,
                     qPrintable(QStringLiteral("alpha %1 at %2,%3").arg(qAlpha(got)).arg(x).arg(y)));
            // A fully transparent pixel shows no colour, so its red, green and blue are not
            // compared.
            if (qAlpha(expected) == 0)
                continue;
            QVERIFY2(qAbs(qRed(got) - qRed(expected)) <= 2 && qAbs(qGreen(got) - qGreen(expected)) <= 2
                         && qAbs(qBlue(got) - qBlue(expected)) <= 2,
                     qPrintable(QStringLiteral("colour %1 at %2,%3").arg(got, 8, 16).arg(x).arg(y)));
        }
    }
}

void TestUtil::dumpInfoPlistWithoutFile()
{
    // Beside the test program there is no bundle information file.
    const QString path = QCoreApplication::applicationDirPath() + "/../Info.plist";
    QVERIFY(!QFile::exists(path));
    MessageRecorder capture;
    Util::dumpInfoPlist();
    QCOMPARE(capture.entries().size(), 2);
    QCOMPARE(capture.entries().at(0).type, QtInfoMsg);
    QCOMPARE(capture.entries().at(0).text, "Info.plist path: \"" + path + "\"");
    QCOMPARE(capture.entries().at(1).type, QtInfoMsg);
    QCOMPARE(capture.entries().at(1).text, QStringLiteral("Failed to open Info.plist: \"No such file or directory\""));
}

int main(int argc, char** argv)
{
    TestIsolation::isolate();
    // The QPixmap rows of tintIcon() need a QGuiApplication. The test object is declared after it
    // and so is destroyed first, along with its temporary folder.
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    TestUtil test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Util.moc"
