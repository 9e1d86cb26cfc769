import QtQuick
import QtQuick.Controls.impl

// The tool-bar button that the application's branding fills in (hidden until then). Its caption
// comes from the network and is shown as plain text, never as markup. A branded icon keeps its
// own colours; without one the button shows the outbound-link icon in the text colour.
ToolbarButton {
    id: button

    property url brandedIconSource: "qrc:/assets/icons/outbound_link.svg"
    property bool hasBrandedIcon: false

    visible: false
    text: ""
    icon.source: brandedIconSource
    icon.width: hasBrandedIcon ? 20 : 14
    icon.height: hasBrandedIcon ? 20 : 14
    icon.color: hasBrandedIcon ? "transparent" : palette.windowText

    contentItem: Row {
        spacing: button.spacing

        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            source: button.icon.source
            sourceSize.width: button.icon.width
            sourceSize.height: button.icon.height
            color: button.icon.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.enabled ? button.palette.windowText : button.palette.disabled.windowText
        }
    }

    onClicked: appcontext.onCustomMenuClicked(objectName)
}
