#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Reading PDF files written by tests with poppler's command-line tools.
namespace PdfTools {

// The standard output of a tool that ran to a clean end; empty otherwise.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One field of pdfinfo's report ("Pages", "Page size", ...).
inline QString info(const QString& file, const char* field)
{
    const QString report = runTool(QStringLiteral("pdfinfo"), { file });
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(report).captured(1).trimmed();
}

// The text of every page, laid out as on the page.
inline QString text(const QString& file)
{
    return runTool(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
}

// Whether the first page is A4 portrait (595 x 842 pt): the web engine writes 594.96 x 841.92,
// or a point less in height for some documents, which pdfinfo still names A4.
inline bool isA4(const QString& file)
{
    static const QRegularExpression size(QStringLiteral("^(\\d+(?:\\.\\d+)?) x (\\d+(?:\\.\\d+)?) pts"));
    const QRegularExpressionMatch m = size.match(info(file, "Page size"));
    return m.hasMatch() && qAbs(m.captured(1).toDouble() - 595) < 1 && qAbs(m.captured(2).toDouble() - 842) < 2;
}

// Renders the first page to pngFile at the given resolution; false when that failed.
inline bool renderFirstPage(const QString& file, const QString& pngFile, int dpi)
{
    QString base = pngFile;
    base.chop(4); // pdftoppm adds ".png" itself
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QStringLiteral("1"), QStringLiteral("-singlefile"), file, base });
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// Kept in the test artefact folder (PALVENTO_ARTEFACT_DIR) as <name>.png, when there is one: the
// first page at 60 dpi, for a person to look at. False when the page could not be rendered.
inline bool keepFirstPage(const QString& file, const QString& name)
{
    const QString folder = qEnvironmentVariable("PALVENTO_ARTEFACT_DIR");
    return folder.isEmpty() || renderFirstPage(file, folder + QLatin1Char('/') + name + QStringLiteral(".png"), 60);
}

} // namespace PdfTools
