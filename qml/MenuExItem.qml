import QtQuick
import QtQuick.Controls

// One row of a MenuEx: its text in the item's font, left-aligned and never cut, on a background
// 36 high that takes the highlight colour. The menu makes its own rows from this, and entries
// written out in a menu use it too, so every row looks the same.
MenuItem {
    id: menuItem

    contentItem: Text {
        text: menuItem.text
        font: menuItem.font
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
        wrapMode: Text.NoWrap
        color: menuItem.highlighted ? menuItem.palette.highlightedText : menuItem.palette.text
    }
    background: Rectangle {
        implicitHeight: 36
        color: menuItem.highlighted ? menuItem.palette.highlight : "transparent"
    }
}
