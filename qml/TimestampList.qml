import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The custom break timers: a button to add one and a button per timer that opens it for
// editing, in a dialog inside the window. The list and its storage belong to reminderSource
// (the watchdog), which validates every edit.
ColumnLayout {
    id: list

    // Offers breakReminderModel, editCustomBreakReminder and removeCustomBreakReminder.
    property var reminderSource: null

    spacing: 8

    Button {
        objectName: "addTimerButton"
        text: qsTr("Add Timer")
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        Layout.minimumHeight: 44
        Layout.alignment: Qt.AlignLeft
        onClicked: timerDialog.openFor(-1, 1, 60, "", "")
    }

    GridLayout {
        columns: 2
        columnSpacing: 8
        rowSpacing: 8
        visible: timers.count > 0

        Repeater {
            id: timers
            model: list.reminderSource ? list.reminderSource.breakReminderModel : null

            Button {
                id: timerButton
                required property int index
                required property int type
                required property int minute
                required property string title
                required property string message
                required property string displayText

                objectName: "timerButton" + index
                text: type === 0 ? qsTr("Daily at %1").arg(displayText) : displayText
                leftPadding: 18
                rightPadding: 18
                Layout.minimumHeight: 44
                background: Rectangle {
                    radius: 4
                    color: timerButton.pressed ? timerButton.palette.button : timerButton.palette.window
                    border.width: 1
                    border.color: timerButton.hovered || timerButton.activeFocus ? timerButton.palette.highlight
                                                                                 : timerButton.palette.mid
                }
                onClicked: timerDialog.openFor(index, type, minute, title, message)
            }
        }
    }

    Dialog {
        id: timerDialog
        objectName: "timerDialog"

        property int reminderIndex: -1
        readonly property bool periodic: scheduleBox.currentValue === 1

        // Opens the dialog on a timer (index -1: a new one, with the defaults of a new timer).
        function openFor(index, type, minute, title, message) {
            const now = new Date()
            reminderIndex = -1
            scheduleBox.currentIndex = 0
            periodBox.value = 60
            hourBox.value = (now.getHours() + 1) % 24
            minuteBox.value = now.getMinutes()
            titleField.text = ""
            textArea.text = ""
            if (index >= 0) {
                reminderIndex = index
                scheduleBox.currentIndex = scheduleBox.indexOfValue(type)
                if (type === 1) {
                    periodBox.value = minute
                } else {
                    hourBox.value = Math.floor(minute / 60)
                    minuteBox.value = minute % 60
                }
                titleField.text = title
                textArea.text = message
            }
            open()
        }

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, parent ? parent.width - 32 : 440)
        modal: true
        padding: 20
        title: reminderIndex < 0 ? qsTr("Add Timer") : qsTr("Edit Timer")
        standardButtons: Dialog.Ok
        footer: DialogButtonBox {
            objectName: "timerDialogButtons"
            alignment: Qt.AlignHCenter
        }

        onAccepted: {
            const minutes = periodic ? periodBox.value : hourBox.value * 60 + minuteBox.value
            list.reminderSource.editCustomBreakReminder(reminderIndex, scheduleBox.currentValue, minutes,
                                                        titleField.text, textArea.text)
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 6

            Label {
                text: qsTr("Schedule")
            }
            ComboBox {
                id: scheduleBox
                objectName: "timerScheduleBox"
                Layout.fillWidth: true
                textRole: "text"
                valueRole: "value"
                model: [
                    { text: qsTr("Periodic"), value: 1 },
                    { text: qsTr("Once per Day"), value: 0 }
                ]
            }

            RowLayout {
                visible: timerDialog.periodic
                Label {
                    text: qsTr("Every")
                }
                SpinBox {
                    id: periodBox
                    objectName: "timerPeriodBox"
                    from: 1
                    to: 1440
                    value: 60
                    editable: true
                    wrap: true
                    Layout.preferredWidth: 120
                    Accessible.name: qsTr("Every")
                }
                Label {
                    text: qsTr("minutes")
                }
            }

            RowLayout {
                visible: !timerDialog.periodic
                Label {
                    text: qsTr("At")
                }
                SpinBox {
                    id: hourBox
                    objectName: "timerHourBox"
                    from: 0
                    to: 23
                    editable: true
                    wrap: true
                    Layout.preferredWidth: 100
                    Accessible.name: qsTr("Hour")
                }
                Label {
                    text: ":"
                }
                SpinBox {
                    id: minuteBox
                    objectName: "timerMinuteBox"
                    from: 0
                    to: 59
                    editable: true
                    wrap: true
                    Layout.preferredWidth: 100
                    Accessible.name: qsTr("Minute")
                }
            }

            Label {
                Layout.topMargin: 12
                text: qsTr("Alert Title")
            }
            TextField {
                id: titleField
                objectName: "timerTitleField"
                Layout.fillWidth: true
                maximumLength: 250
                placeholderText: qsTr("(optional)")
                Accessible.name: qsTr("Alert Title")
            }

            Label {
                Layout.topMargin: 8
                text: qsTr("Alert Text")
            }
            ScrollView {
                id: textScroll
                Layout.fillWidth: true
                Layout.preferredHeight: 110
                background: Rectangle {
                    color: textScroll.palette.base
                    border.width: 1
                    border.color: textArea.activeFocus ? textScroll.palette.highlight : textScroll.palette.mid
                }
                TextArea {
                    id: textArea
                    objectName: "timerTextArea"
                    wrapMode: TextEdit.Wrap
                    placeholderText: qsTr("(optional)")
                    Accessible.name: qsTr("Alert Text")
                    // At most 512 characters: what was just typed beyond them goes again.
                    onTextChanged: {
                        const excess = length - 512
                        if (excess > 0) {
                            const end = cursorPosition
                            remove(Math.max(0, end - excess), end)
                        }
                    }
                }
            }

            Button {
                objectName: "timerDeleteButton"
                Layout.topMargin: 12
                visible: timerDialog.reminderIndex >= 0
                text: qsTr("Delete this timer")
                onClicked: {
                    list.reminderSource.removeCustomBreakReminder(timerDialog.reminderIndex)
                    timerDialog.close()
                }
            }
        }
    }
}
