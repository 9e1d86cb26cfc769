#pragma once

#include <QString>

// Text from outside the program (camera and screen names, file paths, window classes, the
// camera system's errors) placed into a text of our own.
namespace OutsideText {

// The text between directional isolates (U+2068 FIRST STRONG ISOLATE ... U+2069 POP DIRECTIONAL
// ISOLATE), so that its direction is its own and ends with it: a right-to-left override or a
// right-to-left name inside cannot turn our words before or after it, nor the lines below.
// Isolate marks inside are balanced first (an extra closing mark would end our isolate early, an
// open one would keep it open over our text), and paragraph separators become line separators
// (a paragraph end closes every isolate). Shown, the marks take no room.
QString isolated(const QString& text);

} // namespace OutsideText
