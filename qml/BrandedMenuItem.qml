import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// A menu entry that the application's branding fills in (hidden until then). Its caption comes
// from the network and is shown as plain text, never as markup; its icon keeps its own colours.
MenuExItem {
    id: item

    visible: false
    height: 0
    icon.color: "transparent"

    contentItem: Row {
        spacing: item.spacing

        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: String(item.icon.source) !== ""
            source: item.icon.source
            sourceSize.width: item.icon.width
            sourceSize.height: item.icon.height
            color: item.icon.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            font: item.font
            color: item.highlighted ? item.palette.highlightedText : item.palette.text
        }
    }

    onTriggered: appcontext.onCustomMenuClicked(objectName)
}
