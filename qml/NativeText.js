.pragma library

// Text.NativeRendering; enumerations of QML types are not reachable from a library script.
const nativeRendering = 1

// Switches every text item at or below `item` to the platform's native text rendering, which
// matches the text of the surrounding desktop better in menus and tool bars.
function apply(item) {
    if (!item)
        return
    if (item.renderType !== undefined && item.font !== undefined)
        item.renderType = nativeRendering
    const children = item.children
    if (!children)
        return
    for (let i = 0; i < children.length; ++i)
        apply(children[i])
}
