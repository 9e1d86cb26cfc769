import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The frame of every settings group: a rounded box with a bold title, an optional Reset button
// and a grid that takes the group's children (normally a SettingsLabel followed by its control).
Control {
    id: group

    property string title
    property real preferredLabelWidth: 190
    property real preferredRowSpacing: 16
    property int columns: 2
    property real labelWidth: 200
    property bool showResetButton: true
    readonly property bool darkPalette: group.palette.window.hslLightness < 0.5
    // Left margin some groups give their controls to line them up with the native style.
    property real marginAdjust: Qt.platform.os === "osx" ? -8 : 0

    default property alias content: grid.data

    signal resetConfig()

    background: Rectangle {
        radius: 8
        border.width: 1
        border.color: group.palette.mid
        color: group.darkPalette ? Qt.darker(group.palette.button, 1.6) : group.palette.alternateBase
    }

    // The grid's id makes the content item be built at once instead of deferred, which the
    // group's default property needs.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 10

        RowLayout {
            Layout.topMargin: 20
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.fillWidth: true

            Label {
                text: group.title
                font.bold: true
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                // The font is usually given in points; its pixel size then reads -1.
                readonly property real fontPixels: font.pixelSize > 0 ? font.pixelSize : font.pointSize * 4 / 3
                visible: group.showResetButton
                text: " " + qsTr("Reset")
                icon.source: "qrc:/assets/icons/ic_fluent_arrow_reset_24_filled.svg"
                icon.color: group.palette.buttonText
                icon.width: 0.9 * fontPixels
                icon.height: 0.9 * fontPixels
                onClicked: group.resetConfig()
            }
        }

        GridLayout {
            id: grid
            Layout.fillWidth: true
            Layout.bottomMargin: 20
            Layout.leftMargin: 32
            Layout.rightMargin: 20
            columns: group.columns
            columnSpacing: 20
            rowSpacing: group.preferredRowSpacing
        }
    }
}
