import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import "NativeText.js" as NativeText

// A flat tool-bar button: icon and text in the tool bar's text colour, a soft highlight while
// hovered or pressed.
ToolButton {
    id: button

    leftPadding: 8
    rightPadding: 8
    topPadding: 2
    bottomPadding: 2
    icon.width: 16
    icon.height: 16

    contentItem: IconLabel {
        spacing: button.spacing
        mirrored: button.mirrored
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: button.enabled ? button.palette.windowText : button.palette.disabled.windowText
    }

    background: Item {
        implicitHeight: 28

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: button.palette.windowText
            opacity: !button.enabled ? 0 : button.pressed ? 0.18 : button.hovered ? 0.08 : 0
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: button.palette.highlight
            visible: button.visualFocus
        }
    }

    function applyNativeText() {
        NativeText.apply(button.contentItem)
    }
    // Qt.callLater reads to the linter as a property that may not be a method.
    Component.onCompleted: Qt.callLater(applyNativeText) // qmllint disable
    onTextChanged: Qt.callLater(applyNativeText) // qmllint disable
}
