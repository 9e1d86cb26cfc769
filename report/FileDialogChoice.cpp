#include "report/FileDialogChoice.h"

#include <QByteArray>
#include <QDir>

#include <cctype>

namespace FileDialogChoice {

namespace {

enum class Part { Path, Query, Fragment };

// One part of the URL as text, in which a character the URL holds as it is reads as itself and
// an escape as an escape. (Qt 6.4 decodes "%23" and "%3F" in the pretty form of a path or query,
// and escapes a "#" held in the fragment in the fully encoded form.)
QString partText(const QUrl& url, Part part)
{
    switch (part) {
    case Part::Path:
        return url.path(QUrl::FullyEncoded);
    case Part::Query:
        return url.query(QUrl::FullyEncoded);
    case Part::Fragment:
        return url.fragment(QUrl::PrettyDecoded);
    }
    return {};
}

// Whether a URL holds byte, typed as a character into part, as the same escape that the text
// "%" and its two hexadecimal digits gives: then that escape reads as the character. Bytes
// beyond ASCII and control characters are always escaped.
bool escapedAsTyped(unsigned char byte, Part part)
{
    if (byte < 0x20 || byte >= 0x7f)
        return true;
    static const char* const leads[] = { "/a", "/a?", "/a#" };
    const QString lead = QLatin1String(leads[int(part)]);
    return QUrl(lead + QLatin1Char(char(byte)))
        == QUrl(lead + QStringLiteral("%%1").arg(int(byte), 2, 16, QLatin1Char('0')));
}

// The text of one part of the URL as typed.
QString typedText(const QUrl& url, Part part)
{
    const QByteArray in = partText(url, part).toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in.at(i + 1)))
            && std::isxdigit(static_cast<unsigned char>(in.at(i + 2)))) {
            const auto byte = static_cast<unsigned char>(in.mid(i + 1, 2).toUInt(nullptr, 16));
            if (escapedAsTyped(byte, part)) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += in.at(i);
    }
    return QString::fromUtf8(out);
}

// The whole text that the dialog parsed into url.
QString wholeText(const QUrl& url)
{
    QString text = typedText(url, Part::Path);
    if (url.hasQuery())
        text += QLatin1Char('?') + typedText(url, Part::Query);
    if (url.hasFragment())
        text += QLatin1Char('#') + typedText(url, Part::Fragment);
    return text;
}

} // namespace

QString localPath(const QUrl& folder, const QUrl& selectedFile)
{
    if (selectedFile.isLocalFile())
        return selectedFile.toLocalFile();
    // A host is what the dialog made of a name typed in the root folder ("//name"), in lower case.
    if (!selectedFile.isValid() || !selectedFile.scheme().isEmpty() || !selectedFile.authority().isEmpty())
        return {};
    const QString chosen = wholeText(selectedFile);
    if (folder.isLocalFile()) {
        // The folder as the chosen text starts: parsed as the dialog's text is, so that a folder
        // whose name holds "%41" (parsed as "A") is found again and the file goes into it.
        const QString folderPath = folder.toLocalFile();
        const QString folderPrefix = wholeText(QUrl(folderPath)) + QLatin1Char('/');
        if (chosen.startsWith(folderPrefix)) {
            const QString typed = chosen.mid(folderPrefix.size());
            return QDir::isAbsolutePath(typed) ? typed : folderPath + QLatin1Char('/') + typed;
        }
    }
    return QDir::isAbsolutePath(chosen) ? chosen : QString();
}

} // namespace FileDialogChoice
