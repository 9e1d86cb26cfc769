import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Where a reminder appears: one of nine cells of the screen (0 top left .. 8 bottom right, row by
// row) and the screen itself. The picker only reports the user's choice; its owner decides what
// to store.
GridLayout {
    id: picker

    property int screenPosition: 1
    property alias screenIndex: screenBox.currentIndex
    property alias screenSerial: screenBox.currentValue

    signal screenPositionSelected(int pos)
    signal screenSelected(int index)

    columns: 2
    columnSpacing: 20
    rowSpacing: 0

    GridLayout {
        Layout.rowSpan: 2
        columns: 3
        rowSpacing: 3
        columnSpacing: 3

        Repeater {
            model: 9

            RadioButton {
                required property int index
                objectName: "positionCell" + index
                checked: index === picker.screenPosition
                Accessible.name: qsTr("Position %1").arg(index + 1)
                onClicked: {
                    picker.screenPositionSelected(index)
                    checked = Qt.binding(() => index === picker.screenPosition)
                }
            }
        }
    }

    Label {
        text: qsTr("Screen:")
    }
    ComboBox {
        id: screenBox
        objectName: "screenBox"
        model: Application.screens
        textRole: "name"
        valueRole: "serialNumber"
        Accessible.name: qsTr("Screen:")
        // Screen names come from the display system: listed as plain text.
        delegate: ComboBoxEntry {
            comboBox: screenBox
        }
        onActivated: index => picker.screenSelected(index)
    }
}
