import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs

// A small square of the colour; a click opens a colour dialog preset to it. Accepting sets the
// colour and emits colorAccepted.
Button {
    id: button

    property color color

    signal colorAccepted()

    flat: true
    implicitWidth: 32
    implicitHeight: 32
    padding: 4

    contentItem: Item {
        Rectangle {
            // Whole pixels, so the 1-pixel border stays sharp.
            x: Math.round((parent.width - width) / 2)
            y: Math.round((parent.height - height) / 2)
            width: Math.round(parent.width)
            height: Math.round(parent.height)
            color: button.color
            border.width: 1
            border.color: button.palette.windowText
        }
    }

    onClicked: {
        dialog.selectedColor = button.color
        dialog.open()
    }

    ColorDialog {
        id: dialog
        objectName: "colorDialog"
        modality: Qt.WindowModal
        onAccepted: {
            button.color = selectedColor
            button.colorAccepted()
        }
    }
}
