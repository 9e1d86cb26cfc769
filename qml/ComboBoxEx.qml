import QtQuick
import QtQuick.Controls

// A combo box that can select its entry by value.
ComboBox {
    id: box

    // As wide as the widest entry, also after the entries are translated again.
    implicitContentWidthPolicy: ComboBox.WidestText

    // Selects the first entry whose value equals `val` (loose equality, so "480" finds 480) and
    // returns its index; -1 and no selection when there is none.
    function selectByValue(val) {
        let found = -1
        for (let i = 0; i < box.count; ++i) {
            if (box.valueAt(i) == val) {
                found = i
                break
            }
        }
        if (box.currentIndex !== found)
            box.currentIndex = found
        return found
    }
}
