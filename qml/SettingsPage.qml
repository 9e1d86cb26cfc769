import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The "Settings" page: the settings groups one below the other in a scrolling column.
ScrollView {
    id: page

    // Windows' own palette is too flat for the grouped boxes; elsewhere the platform's stays.
    readonly property bool ownPalette: Qt.platform.os === "windows"

    ScrollBar.horizontal.policy: ScrollBar.AsNeeded
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    contentWidth: Math.max(availableWidth, column.implicitWidth)
    contentHeight: column.y + column.implicitHeight

    background: Rectangle {
        color: page.palette.window
    }

    Component.onCompleted: {
        if (ownPalette) {
            palette.window = "#EEEEEE"
            palette.base = "#ffffff"
            palette.alternateBase = "#ECECEC"
            palette.mid = "#aaaaaa"
            palette.button = "#E0E0E0"
            palette.text = "#222222"
            palette.buttonText = "#222222"
            palette.windowText = "#222222"
        }
    }

    Item {
        implicitWidth: page.contentWidth
        implicitHeight: page.contentHeight

        ColumnLayout {
            id: column
            y: 50
            x: Math.max(0, Math.floor((page.availableWidth - width) / 2))
            width: implicitWidth
            implicitWidth: 680
            spacing: 20

            SettingsGroupBlinkalert {
                Layout.fillWidth: true
                Layout.preferredWidth: 680
                labelWidth: 190
            }
            SettingsGroupBreakreminder {
                Layout.fillWidth: true
                Layout.preferredWidth: 680
                labelWidth: 190
            }
            SettingsGroupFacedetection {
                objectName: "settingsGroupFacedetection"
                Layout.fillWidth: true
                Layout.preferredWidth: 680
                labelWidth: 190
            }
            SettingsGroupCameraSharing {
                objectName: "settingsGroupCameraSharing"
                Layout.fillWidth: true
                Layout.preferredWidth: 680
                labelWidth: 190
            }
            SettingsGroupGeneral {
                objectName: "settingsGroupGeneral"
                Layout.fillWidth: true
                labelWidth: 190
            }
            SettingsGroupApi {
                objectName: "settingsGroupApi"
                Layout.fillWidth: true
            }
            Item {
                implicitWidth: 100
                implicitHeight: 100
            }
        }
    }
}
