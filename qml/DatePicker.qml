import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A button that shows a date and opens a month calendar to pick another one. The keyboard moves
// the date too: Right and Left by a day (with Shift by a month), Down and Up by a week; Enter,
// Return and Space open and close the calendar.
//
// Dates are JavaScript dates in local time; only their year, month and day count. The
// calendar's own dates are built from its year, month and day roles, never from its date role,
// which this Qt version hands over as midnight UTC (the previous day west of UTC).
Button {
    id: picker

    property date currentDate: new Date()
    // No limit while null.
    property var minimumDate: null
    property var maximumDate: null

    text: " " + currentDate.toLocaleDateString()

    // Negative, 0 or positive as a lies before, on or after b, ignoring the time of day.
    function compareDates(a, b) {
        if (a.getFullYear() !== b.getFullYear())
            return a.getFullYear() - b.getFullYear()
        if (a.getMonth() !== b.getMonth())
            return a.getMonth() - b.getMonth()
        return a.getDate() - b.getDate()
    }

    function moveDate(days, months) {
        if (days === 0 && months === 0)
            return
        const moved = new Date(currentDate.getTime())
        moved.setDate(moved.getDate() + days)
        moved.setMonth(moved.getMonth() + months)
        currentDate = moved
    }

    function showMonthOf(date) {
        grid.year = date.getFullYear()
        grid.month = date.getMonth()
    }

    // Shows the month delta months after the one shown (before it when negative).
    function stepMonth(delta) {
        showMonthOf(new Date(grid.year, grid.month + delta, 1))
    }

    onCurrentDateChanged: {
        if (minimumDate && compareDates(currentDate, minimumDate) < 0) {
            currentDate = new Date(minimumDate.getTime())
            return
        }
        if (maximumDate && compareDates(currentDate, maximumDate) > 0) {
            currentDate = new Date(maximumDate.getTime())
            return
        }
        showMonthOf(currentDate)
    }

    onClicked: popup.open()

    Keys.onPressed: function(event) {
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0
        switch (event.key) {
        case Qt.Key_Enter:
        case Qt.Key_Return:
        case Qt.Key_Space:
            if (popup.opened)
                popup.close()
            else
                popup.open()
            break
        case Qt.Key_Right:
            moveDate(shift ? 0 : 1, shift ? 1 : 0)
            break
        case Qt.Key_Left:
            moveDate(shift ? 0 : -1, shift ? -1 : 0)
            break
        case Qt.Key_Down:
            moveDate(7, 0)
            break
        case Qt.Key_Up:
            moveDate(-7, 0)
            break
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
            // Focus moves on, so the keyboard is never trapped here.
            return
        }
        event.accepted = true
    }

    Popup {
        id: popup
        objectName: "datePickerPopup"

        y: picker.height
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        modal: false
        focus: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent | Popup.CloseOnReleaseOutsideParent

        onAboutToShow: picker.showMonthOf(picker.currentDate)
        onClosed: picker.forceActiveFocus()

        // A pane, so the calendar has the right background in a dark palette too. The ids inside
        // make it be built at once instead of deferred.
        contentItem: Pane { // qmllint disable deferred-property-id
            padding: 0

            ColumnLayout {
                anchors.fill: parent

                RowLayout {
                    Layout.fillWidth: true

                    Label {
                        Layout.fillWidth: true
                        text: new Date(grid.year, grid.month, 1).toLocaleDateString(Qt.locale(), "MMMM yyyy")
                        font.bold: true
                    }
                    Button {
                        objectName: "previousMonthButton"
                        text: "←"
                        implicitWidth: Math.max(24, implicitContentWidth + leftPadding + rightPadding)
                        implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
                        onClicked: picker.stepMonth(-1)
                    }
                    Button {
                        objectName: "nextMonthButton"
                        text: "→"
                        implicitWidth: Math.max(24, implicitContentWidth + leftPadding + rightPadding)
                        implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
                        onClicked: picker.stepMonth(1)
                    }
                }

                DayOfWeekRow {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter
                    // The linter of Qt 6.4 has no type description of the locale value type.
                    locale: grid.locale // qmllint disable
                }

                MonthGrid {
                    id: grid
                    objectName: "monthGrid"
                    Layout.fillWidth: true
                    focus: true

                    delegate: Label {
                        id: dayLabel

                        required property int year
                        required property int month
                        required property int day

                        readonly property date dayDate: new Date(year, month, day)
                        readonly property bool selectable: month === grid.month
                            && !(picker.minimumDate && picker.compareDates(dayDate, picker.minimumDate) < 0)
                            && !(picker.maximumDate && picker.compareDates(dayDate, picker.maximumDate) > 0)

                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: day
                        opacity: selectable ? 1 : 0.2

                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -5
                            radius: 4
                            color: "transparent"
                            border.width: 3
                            border.color: picker.palette.highlight
                            visible: picker.compareDates(dayLabel.dayDate, picker.currentDate) === 0
                        }

                        TapHandler {
                            onTapped: {
                                if (picker.compareDates(dayLabel.dayDate, picker.currentDate) === 0)
                                    popup.close()
                                else
                                    picker.currentDate = dayLabel.dayDate
                            }
                        }

                        WheelHandler {
                            onWheel: function(event) {
                                const step = (event.modifiers & Qt.ShiftModifier) ? 7 : 1
                                picker.moveDate(event.angleDelta.y < 0 ? step : -step, 0)
                            }
                        }
                    }
                }
            }
        }
    }
}
