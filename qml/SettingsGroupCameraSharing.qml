import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The camera sharing settings group. Its settings are not part of this version yet.
SettingsGroup {
    title: qsTr("Camera Sharing")
    showResetButton: false

    UnavailableNote {
        Layout.columnSpan: 2
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: qsTr("These settings are not available yet.")
    }
}
