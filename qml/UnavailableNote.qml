import QtQuick
import QtQuick.Controls

// A quiet note in a place whose content is not part of this version yet.
Label {
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    opacity: 0.7
}
