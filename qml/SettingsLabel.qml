import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The label of one settings row: a fixed-width, word-wrapped text at the top left of its cell.
Label {
    Layout.minimumWidth: 190
    Layout.preferredWidth: 190
    Layout.maximumWidth: 190
    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
    wrapMode: Text.WordWrap
}
