import QtQuick
import QtQuick.Controls

// One entry in the list of a combo box, drawn like the style's own entry but with its text shown
// as plain text. Boxes list names from outside the program (cameras, screens, sound files), and
// the style's entry would read a name that looks like markup as markup, pictures included.
MenuItem {
    id: entry

    required property int index
    // The box whose list this entry belongs to.
    property ComboBox comboBox: null

    width: ListView.view ? ListView.view.width : implicitWidth
    text: comboBox ? comboBox.textAt(index) : ""
    font.weight: comboBox && comboBox.currentIndex === index ? Font.DemiBold : Font.Normal
    highlighted: comboBox !== null && comboBox.highlightedIndex === index
    hoverEnabled: comboBox ? comboBox.hoverEnabled : true

    contentItem: Text {
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: entry.down || entry.highlighted ? entry.palette.highlightedText : entry.palette.text
    }
}
