import QtQuick
import QtQuick.Controls

// A spin box for decimal numbers. Quick Controls of this Qt version only count in integers, so
// the box counts in steps of 10^-decimals and shows the value with that many decimals.
//
// `realValue`, `realFrom`, `realTo` and `realStepSize` are the decimal figures. The box is
// controlled from outside: bind `realValue` to the stored value and write the store in
// `onRealValueModified`, which is emitted only on a user change (arrows, wheel, keys or typed
// text), never when `realValue` changes from outside. After that handler the box shows
// `realValue` again, so it always shows the value in use, also when the store clamped the
// written one to the value it already held (no change signal then).
SpinBox {
    id: box

    property int decimals: 2
    property real realFrom: 0
    property real realTo: 100
    property real realStepSize: 1
    property real realValue: 0

    signal realValueModified(real newValue)

    readonly property real factor: Math.pow(10, decimals)

    function toInt(real) {
        return Math.round(real * factor)
    }

    from: toInt(realFrom)
    to: toInt(realTo)
    stepSize: Math.max(1, toInt(realStepSize))
    value: toInt(realValue)

    validator: DoubleValidator {
        bottom: Math.min(box.realFrom, box.realTo)
        top: Math.max(box.realFrom, box.realTo)
        decimals: box.decimals
        notation: DoubleValidator.StandardNotation
    }

    textFromValue: function(value, locale) {
        return Number(value / box.factor).toLocaleString(locale, 'f', box.decimals)
    }

    valueFromText: function(text, locale) {
        const parsed = Number.fromLocaleString(locale, text)
        if (isNaN(parsed))
            return box.value
        return box.toInt(parsed)
    }

    // A user change ends the binding of `value`; every later change of `realValue` is shown here.
    onRealValueChanged: value = toInt(realValue)

    onValueModified: {
        realValueModified(value / factor)
        value = toInt(realValue)
    }
}
