import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Break reminders: on or off, after how much screen time, the custom timers, and where and how
// large the message appears, with previews. Each control shows its setting and writes it only on
// a user action, so opening the page changes nothing. Reset leaves the custom timers alone.
SettingsGroup {
    id: group
    objectName: "settingsGroupBreakreminder"
    title: qsTr("Break Reminder")

    readonly property bool remindersOn: config.breakreminderEnabled

    onResetConfig: {
        config.setBreakreminderEnabled(config.defaultBreakreminderEnabled())
        config.setBreakreminderTimeout(config.defaultBreakreminderTimeout())
        config.setBreakreminderPosition(config.defaultBreakreminderPosition())
        config.setBreakreminderScreen(config.defaultBreakreminderScreen())
        config.setBreakreminderDisplaytime(config.defaultBreakreminderDisplaytime())
        config.setBreakreminderScale(config.defaultBreakreminderScale())
    }

    SettingsLabel {
        text: qsTr("Remind me to take breaks:")
    }
    CheckBox {
        objectName: "breakremindersBox"
        checked: config.breakreminderEnabled
        Accessible.name: qsTr("Remind me to take breaks:")
        onClicked: {
            config.setBreakreminderEnabled(checked)
            checked = Qt.binding(() => config.breakreminderEnabled)
        }
    }

    SettingsLabel {
        enabled: group.remindersOn
        text: qsTr("After time spent on screen:")
    }
    RowLayout {
        enabled: group.remindersOn
        SpinBox {
            objectName: "breakTimeoutBox"
            from: 1
            to: 600
            editable: true
            value: config.breakreminderTimeout
            Accessible.name: qsTr("After time spent on screen:")
            onValueModified: {
                config.setBreakreminderTimeout(value)
                value = Qt.binding(() => config.breakreminderTimeout)
            }
        }
        Label {
            text: qsTr("minutes")
        }
    }

    SettingsLabel {
        enabled: group.remindersOn
        text: qsTr("Custom timers:")
    }
    TimestampList {
        objectName: "timestampList"
        enabled: group.remindersOn
        Layout.fillWidth: true
        Layout.leftMargin: group.marginAdjust
        reminderSource: blinkWatchdog
    }

    SettingsLabel {
        enabled: group.remindersOn
        text: qsTr("Position:")
    }
    ScreenPositionPicker {
        objectName: "breakreminderPositionPicker"
        enabled: group.remindersOn
        screenPosition: config.breakreminderPosition
        screenIndex: config.breakreminderScreen
        onScreenPositionSelected: pos => {
            if (pos === config.breakreminderPosition)
                return
            config.setBreakreminderPosition(pos)
            blinkWatchdog.showBreakreminder()
        }
        onScreenSelected: index => {
            if (index === config.breakreminderScreen)
                return
            config.setBreakreminderScreen(index)
            blinkWatchdog.showBreakreminder()
        }
    }

    SettingsLabel {
        enabled: group.remindersOn
        text: qsTr("Size:")
    }
    RowLayout {
        enabled: group.remindersOn
        Slider {
            objectName: "breakreminderSizeSlider"
            from: 0.1
            to: 2.0
            Layout.preferredWidth: 220
            value: config.breakreminderScale
            Accessible.name: qsTr("Size:")
            onMoved: {
                config.setBreakreminderScale(value)
                value = Qt.binding(() => config.breakreminderScale)
                blinkWatchdog.showBreakreminder()
            }
        }
        Label {
            text: parseInt(config.breakreminderScale * 100) + "%"
        }
    }

    Item {
        implicitWidth: 1
    }
    Button {
        objectName: "breakreminderTestButton"
        Layout.leftMargin: group.marginAdjust
        Layout.minimumWidth: 68
        Layout.minimumHeight: 28
        enabled: group.remindersOn
        text: qsTr("Test")
        onClicked: blinkWatchdog.showBreakreminder()
    }
}
