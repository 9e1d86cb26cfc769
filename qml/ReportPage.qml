import QtQuick
import QtQuick.Controls

// The "History" page. Reports over the event log are not part of this version yet.
Pane {
    id: root

    UnavailableNote {
        anchors.fill: parent
        anchors.margins: 40
        text: qsTr("Reports are not available yet.")
    }
}
