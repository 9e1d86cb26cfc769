import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A modal status dialog for a network request: a message with a busy indicator while waiting,
// then the outcome with its buttons.
Dialog {
    id: dialog

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    closePolicy: Popup.NoAutoClose
    padding: 40

    function setBusyMessage(message) {
        messageLabel.text = message
        busyIndicator.visible = true
        buttonBox.visible = false
    }

    function setErrorMessage(message) {
        messageLabel.text = message
        busyIndicator.visible = false
        dialog.standardButtons = Dialog.Close
        buttonBox.visible = true
    }

    function setStatusMessage(message, buttons) {
        messageLabel.text = message
        busyIndicator.visible = false
        dialog.standardButtons = buttons ? buttons : Dialog.Close
        buttonBox.visible = true
    }

    // The ids inside make the content item be built at once instead of deferred; the functions
    // above need them.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 20

        Label {
            id: messageLabel
            objectName: "networkRequestMessage"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 320
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        BusyIndicator {
            id: busyIndicator
            Layout.alignment: Qt.AlignHCenter
            running: visible
        }
    }

    footer: DialogButtonBox {
        id: buttonBox
        alignment: Qt.AlignHCenter
        visible: false
    }
}
