import QtQuick
import QtQuick.Controls

// A thin vertical line between groups of tool-bar buttons.
ToolSeparator {
    id: separator

    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4

    contentItem: Rectangle {
        implicitWidth: 1
        implicitHeight: 20
        color: separator.palette.windowText
        opacity: 0.24
    }
}
