import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The face detection settings group. Its settings are not part of this version yet.
SettingsGroup {
    title: qsTr("Face detection")
    showResetButton: false

    UnavailableNote {
        Layout.columnSpan: 2
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: qsTr("These settings are not available yet.")
    }
}
