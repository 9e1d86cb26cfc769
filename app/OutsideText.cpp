/*
 * Wraps a text in one pass, counting the isolates it opens so that the closing marks added at the
 * end match.
 */
#include "app/OutsideText.h"

namespace OutsideText {

namespace {

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

bool opensIsolate(QChar c)
{
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI;
}

} // namespace

QString isolated(const QString& text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += QChar(FirstStrongIsolate);
    int open = 0;
    for (const QChar c : text) {
        if (opensIsolate(c)) {
            ++open;
        } else if (c.direction() == QChar::DirPDI) {
            // A closing mark without its opening one inside the text would close ours.
            if (open == 0)
                continue;
            --open;
        } else if (c.direction() == QChar::DirB) {
            // Line feed and carriage return have this direction too, so a CR LF pair becomes two
            // line separators.
            result += QChar(QChar::LineSeparator);
            continue;
        }
        result += c;
    }
    // One mark closes our isolate, the others those left open: two for a text with one unclosed.
    result += QString(open + 1, QChar(PopDirectionalIsolate));
    return result;
}

} // namespace OutsideText
