import QtQuick
import QtQuick.Controls

// A combo box that can select its entry by value. Its list shows every entry as plain text (the
// box itself shows the chosen entry in a text field, which never reads markup). An entry longer
// than the box ends in "…", closed as in the list. For choices only: none of these boxes is
// editable.
ComboBox {
    id: box

    // As wide as the widest entry, also after the entries are translated again.
    implicitContentWidthPolicy: ComboBox.WidestText

    // The style's text field cuts a text that does not fit off at its edge, without a mark; it
    // shows the chosen entry cut short with an ellipsis instead. (The field stays: the box
    // measures its widest entry through it.)
    TextMetrics {
        id: shownText
        text: box.displayText
        font: box.font
        elide: Text.ElideRight
        elideWidth: box.availableWidth
    }
    Binding {
        target: box.contentItem
        property: "text"
        value: shownText.elidedText
        when: !box.editable
    }

    delegate: ComboBoxEntry {
        comboBox: box
    }

    // The index of the entry to show while the box follows a setting: bind it to the setting
    // instead of currentIndex. Retranslated texts give the box a new model, and a new model
    // selects the first entry (a binding on currentIndex is not asked again); the box then
    // selects this entry again. -1: the box keeps its own selection.
    property int shownIndex: -1

    function selectShownIndex() {
        if (shownIndex >= 0 && currentIndex !== shownIndex)
            currentIndex = shownIndex
    }

    onShownIndexChanged: selectShownIndex()
    onModelChanged: selectShownIndex()
    Component.onCompleted: selectShownIndex()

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
