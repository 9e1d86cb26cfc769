#pragma once

#include <QChar>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <utility>
#include <vector>

// How a text is drawn: for each laid-out line, its characters in the order they stand on the
// screen from left to right, as Qt's layout places their glyphs (a reversed run reads
// reversed). Format characters, which draw nothing, are left out. With a width the text wraps as
// the wrap mode says; the text may hold line separators (a plain-text QML Text turns each "\n"
// into one).
inline QStringList visualLines(const QString& text, const QFont& font, qreal width = -1,
                               QTextOption::WrapMode wrap = QTextOption::NoWrap)
{
    QTextLayout layout(text, font);
    QTextOption option = layout.textOption();
    option.setWrapMode(width > 0 ? wrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width > 0 ? width : 1e6);
    layout.endLayout();

    QStringList lines;
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        std::vector<std::pair<qreal, QChar>> placed;
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i) {
            const QChar c = text.at(i);
            if (c.category() == QChar::Other_Format || c == QChar::LineSeparator || c.isSpace())
                continue;
            const QList<QGlyphRun> runs = line.glyphRuns(i, 1);
            if (!runs.isEmpty() && !runs.first().positions().isEmpty())
                placed.emplace_back(runs.first().positions().first().x(), c);
        }
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QString shown;
        for (const auto& glyph : placed)
            shown += glyph.second;
        lines << shown;
    }
    return lines;
}
