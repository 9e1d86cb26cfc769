import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The blink alert: its sound and volume, the pause between alerts, and the animated eye (on or
// off, where, how large, which colour), with previews. Each control shows its setting and writes
// it only on a user action, so opening the page changes nothing; after a write it shows the
// stored value again.
SettingsGroup {
    id: group
    objectName: "settingsGroupBlinkalert"
    title: qsTr("Blink Reminder")

    readonly property bool soundChosen: config.blinkalertSound > 0
    readonly property bool visualOn: config.blinkalertsEnabled

    onResetConfig: {
        config.setBlinkalertsEnabled(config.defaultBlinkalertsEnabled())
        config.setBlinkalertSound(config.defaultBlinkalertSound())
        config.setBlinkalertVolume(config.defaultBlinkalertVolume())
        config.setBlinkalertPosition(config.defaultBlinkalertPosition())
        config.setBlinkalertScreen(config.defaultBlinkalertScreen())
        config.setBlinkalertPause(config.defaultBlinkalertPause())
        config.setBlinkalertDisplaytime(config.defaultBlinkalertDisplaytime())
        config.setBlinkalertScale(config.defaultBlinkalertScale())
        config.setBlinkalertColor(config.defaultBlinkalertColor())
    }

    SettingsLabel {
        text: qsTr("Play Sound:")
    }
    RowLayout {
        Layout.leftMargin: group.marginAdjust
        ComboBoxEx {
            id: soundBox
            objectName: "soundBox"
            model: soundControl.soundnames
            currentIndex: config.blinkalertSound
            Accessible.name: qsTr("Play Sound:")
            onActivated: index => {
                config.setBlinkalertSound(index)
                currentIndex = Qt.binding(() => config.blinkalertSound)
                soundControl.playNotificationSound()
            }
        }
        Button {
            id: playButton
            objectName: "playSoundButton"
            // The font is usually given in points; its pixel size then reads -1.
            readonly property real fontPixels: font.pixelSize > 0 ? font.pixelSize : font.pointSize * 4 / 3
            enabled: group.soundChosen
            icon.source: "qrc:/assets/icons/ic_fluent_play_24_filled.svg"
            icon.color: palette.buttonText
            icon.width: 1.1 * fontPixels
            icon.height: 0.85 * fontPixels
            Accessible.name: qsTr("Play")
            onClicked: soundControl.playNotificationSound()
        }
    }

    SettingsLabel {
        enabled: group.soundChosen
        text: qsTr("Volume:")
    }
    RowLayout {
        enabled: group.soundChosen
        Slider {
            objectName: "volumeSlider"
            from: 0
            to: 1.0
            Layout.preferredWidth: 220
            value: config.blinkalertVolume
            Accessible.name: qsTr("Volume:")
            onMoved: {
                config.setBlinkalertVolume(value)
                value = Qt.binding(() => config.blinkalertVolume)
                volumePreview.restart()
            }
            // The sound once, when the handle has stopped moving.
            Timer {
                id: volumePreview
                interval: 150
                onTriggered: soundControl.playNotificationSound()
            }
        }
        Label {
            text: Math.round(config.blinkalertVolume * 100) + "%"
        }
    }

    SettingsLabel {
        enabled: group.soundChosen || group.visualOn
        text: qsTr("Pause between alerts:")
    }
    RowLayout {
        enabled: group.soundChosen || group.visualOn
        SpinBox {
            objectName: "pauseBox"
            from: 3
            to: 600
            stepSize: 1
            editable: true
            value: config.blinkalertPause
            Accessible.name: qsTr("Pause between alerts:")
            onValueModified: {
                config.setBlinkalertPause(value)
                value = Qt.binding(() => config.blinkalertPause)
            }
        }
        Label {
            objectName: "pauseUnitLabel"
            enabled: group.soundChosen
            text: qsTr("seconds")
        }
    }

    SettingsLabel {
        Layout.topMargin: 15
        text: qsTr("Enable Visual Warnings:")
    }
    CheckBox {
        objectName: "visualWarningsBox"
        Layout.topMargin: 15
        checked: config.blinkalertsEnabled
        Accessible.name: qsTr("Enable Visual Warnings:")
        onClicked: {
            config.setBlinkalertsEnabled(checked)
            checked = Qt.binding(() => config.blinkalertsEnabled)
        }
    }

    SettingsLabel {
        enabled: group.visualOn
        text: qsTr("Position:")
    }
    ScreenPositionPicker {
        objectName: "blinkalertPositionPicker"
        enabled: group.visualOn
        screenPosition: config.blinkalertPosition
        screenIndex: config.blinkalertScreen
        onScreenPositionSelected: pos => {
            if (pos === config.blinkalertPosition)
                return
            config.setBlinkalertPosition(pos)
            blinkWatchdog.showBlinkalert()
        }
        onScreenSelected: index => {
            if (index === config.blinkalertScreen)
                return
            config.setBlinkalertScreen(index)
            blinkWatchdog.showBlinkalert()
        }
    }

    SettingsLabel {
        enabled: group.visualOn
        text: qsTr("Size:")
    }
    RowLayout {
        enabled: group.visualOn
        Slider {
            objectName: "blinkalertSizeSlider"
            from: 0.1
            to: 2.0
            Layout.preferredWidth: 220
            value: config.blinkalertScale
            Accessible.name: qsTr("Size:")
            onMoved: {
                config.setBlinkalertScale(value)
                value = Qt.binding(() => config.blinkalertScale)
                blinkWatchdog.showBlinkalert()
            }
        }
        Label {
            text: parseInt(config.blinkalertScale * 100) + "%"
        }
    }

    SettingsLabel {
        enabled: group.visualOn
        text: qsTr("Color Tint:")
    }
    ColorPickerButton {
        objectName: "blinkalertColorButton"
        enabled: group.visualOn
        color: config.blinkalertColor
        Accessible.name: qsTr("Color Tint:")
        onColorAccepted: {
            config.setBlinkalertColor(color)
            color = Qt.binding(() => config.blinkalertColor)
            blinkWatchdog.showBlinkalert()
        }
    }

    Item {
        implicitWidth: 1
    }
    Button {
        objectName: "blinkalertTestButton"
        Layout.leftMargin: group.marginAdjust
        Layout.minimumWidth: 68
        Layout.minimumHeight: 28
        enabled: group.visualOn || group.soundChosen
        text: qsTr("Test")
        onClicked: blinkWatchdog.issueBlinkalert()
    }
}
