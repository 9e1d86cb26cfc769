import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The blink alert settings group. Its settings are not part of this version yet.
SettingsGroup {
    title: qsTr("Blink Reminder")
    showResetButton: false

    UnavailableNote {
        Layout.columnSpan: 2
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: qsTr("These settings are not available yet.")
    }
}
