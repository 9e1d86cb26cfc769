import QtQuick
import QtQuick.Controls
import "NativeText.js" as NativeText

// A menu as wide as its widest entry (within limits) whose texts line up whether or not an
// entry has an icon.
Menu {
    id: menu

    property real itemPadding: 32
    property real minimumWidth: 120
    property real maximumWidth: 600
    property real iconTextSpacing: 6

    readonly property bool hasVisibleIcon: {
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item.visible && hasOwnIcon(item))
                return true
        }
        return false
    }

    // Separators are left out: their line has a style-given length, not a content width.
    readonly property real widestContent: {
        let widest = 0
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item.contentItem && item.text !== undefined)
                widest = Math.max(widest, item.contentItem.implicitWidth)
        }
        return widest
    }

    implicitWidth: Math.min(maximumWidth, Math.max(minimumWidth, widestContent + itemPadding))

    function hasOwnIcon(item) {
        return item.icon && (item.icon.name !== "" || item.icon.source.toString() !== "")
    }

    function alignItems() {
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (!item || !item.contentItem)
                continue
            NativeText.apply(item.contentItem)
            if (!menu.hasVisibleIcon || !item.visible || item.icon === undefined)
                continue
            if (Qt.platform.os === "osx")
                item.spacing = menu.iconTextSpacing
            if (!item.checkable && !hasOwnIcon(item) && item.contentItem.leftPadding !== undefined)
                item.contentItem.leftPadding = item.icon.width + item.spacing
        }
    }

    // Items count as visible only once the menu is: at aboutToShow every item still reads as
    // hidden, so the texts are lined up when the menu turns visible, before its first frame.
    onVisibleChanged: {
        if (visible)
            alignItems()
    }

    delegate: MenuExItem {}
}
