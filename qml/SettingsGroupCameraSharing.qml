import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Camera sharing settings: whether tracking pauses and the camera is released while an
// application matching one of the patterns is in front, and the patterns. The controls write
// their settings only on a user action.
SettingsGroup {
    id: group
    title: qsTr("Camera Sharing")

    onResetConfig: {
        config.setReleaseCameraForForegroundApplicationPatterns(config.defaultReleaseCameraForForegroundApplicationPatterns())
        config.setReleaseCameraForForegroundApplicationMatchMode(config.defaultReleaseCameraForForegroundApplicationMatchMode())
    }

    SettingsLabel {
        text: qsTr("Automatic camera release:")
    }
    CheckBox {
        objectName: "cameraReleaseBox"
        Layout.leftMargin: group.marginAdjust
        text: qsTr("Enabled")
        Accessible.name: qsTr("Automatically release the camera for matching applications")
        checked: config.releaseCameraForForegroundApplicationMatchMode !== 0
        onClicked: {
            config.setReleaseCameraForForegroundApplicationMatchMode(checked ? 1 : 0)
            checked = Qt.binding(() => config.releaseCameraForForegroundApplicationMatchMode !== 0)
        }
    }

    SettingsLabel {
        text: qsTr("Application patterns:")
    }
    TextField {
        objectName: "cameraReleasePatternsField"
        Layout.fillWidth: true
        text: config.releaseCameraForForegroundApplicationPatterns
        placeholderText: config.defaultReleaseCameraForForegroundApplicationPatterns()
        selectByMouse: true
        Accessible.name: qsTr("Application patterns for automatic camera release")
        // The stored text is trimmed: the field shows what is in use.
        onEditingFinished: {
            config.setReleaseCameraForForegroundApplicationPatterns(text)
            text = Qt.binding(() => config.releaseCameraForForegroundApplicationPatterns)
        }
    }

    Label {
        Layout.columnSpan: 2
        Layout.fillWidth: true
        Layout.maximumWidth: 600
        wrapMode: Text.WordWrap
        text: qsTr("When enabled, Palvento pauses tracking and releases the camera whenever an application matching any listed pattern is in the foreground.")
              + " " + qsTr("Separate patterns with commas. Matching is case-insensitive; * matches any characters and ? matches one character. Patterns are checked against executable names, bundle identifiers, and application names.")
    }
}
