import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// The tool-bar button that the application's branding fills in (hidden until then). Its caption
// comes from the network and is shown as plain text, never as markup, cut short with an ellipsis
// beyond captionWidthLimit: the tool bar's width sets the window's minimum width, so a long
// caption would otherwise widen the window without bound and push the menu button out of it.
// A caption cut short shows in a tool tip while the pointer is on the button, whole as far as
// the window has room below the button. A branded icon keeps its own colours; without one the
// button shows the outbound-link icon in the text colour.
ToolbarButton {
    id: button

    property url brandedIconSource: "qrc:/assets/icons/outbound_link.svg"
    property bool hasBrandedIcon: false
    readonly property int captionWidthLimit: 200
    // Whether the caption shows cut short (kept by the caption itself).
    property bool captionTruncated: false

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
            objectName: "brandedCaption"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.captionWidthLimit)
            visible: text !== ""
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: button.font
            color: button.enabled ? button.palette.windowText : button.palette.disabled.windowText
            onTruncatedChanged: button.captionTruncated = truncated
        }
    }

    // The whole caption; a tool tip's own text item would take markup in it as rich text.
    ToolTip {
        id: captionTip
        objectName: "brandedCaptionTip"
        parent: button
        // Below the button, centred on it as far as the window allows; at most 400 wide, the
        // caption wrapped, and no lower than the window's margin: a caption too long for that
        // room ends in "…". (A tip taller than the room would be moved up over the button,
        // which then loses the pointer and the tip.) Popups are drawn inside the window.
        x: Math.round((button.width - width) / 2)
        y: button.height + 4
        width: Math.min(implicitWidth, 400)
        height: Math.min(implicitHeight, roomBelow)
        visible: button.hovered && button.captionTruncated
        delay: 500
        text: button.text

        // From the tip's top to the window's bottom margin, measured as the tip opens (the
        // update notice above the tool bar may have come or gone).
        property real roomBelow: 0
        onAboutToShow: {
            const top = button.mapToItem(null, 0, y).y
            roomBelow = Math.max(0, button.Window.height - top - Math.max(0, bottomMargin))
        }

        contentItem: Text {
            text: captionTip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font: captionTip.font
            color: captionTip.palette.toolTipText
        }
    }

    onClicked: appcontext.onCustomMenuClicked(objectName)
}
