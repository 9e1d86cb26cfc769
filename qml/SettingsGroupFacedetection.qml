import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Face detection settings: which face counts when several are seen, the blink-rate window, the
// frame-rate limit, the capture resolution and (where the camera supports it) the low-light
// behaviour. Each control shows its setting and writes it only on a user action, so building the
// page changes nothing (a written resolution would restart the camera). After a write the
// control shows the stored value again, which the settings may have clamped.
SettingsGroup {
    id: group
    title: qsTr("Face detection")

    // The target blink rate lives on the Live page and is not reset here.
    onResetConfig: {
        config.setFaceselectMode(config.defaultFaceselectMode())
        config.setBlinkrateMeasurewindow(config.defaultBlinkrateMeasurewindow())
        config.setFramerateLimit(config.defaultFramerateLimit())
        config.setCaptureResolution(config.defaultCaptureResolution())
        config.setDisableExposureCorrection(config.defaultDisableExposureCorrection())
    }

    SettingsLabel {
        text: qsTr("When more than one \nface gets detected:")
    }
    ComboBoxEx {
        objectName: "faceselectModeBox"
        Layout.leftMargin: group.marginAdjust
        model: [qsTr("Select largest face"), qsTr("Select most centered face")]
        shownIndex: config.faceselectMode
        onActivated: index => config.setFaceselectMode(index)
    }

    SettingsLabel {
        text: qsTr("Measure BPM over:")
    }
    RowLayout {
        // The settings' own range, so every stored window can be shown.
        SpinBox {
            objectName: "measureWindowBox"
            from: 45
            to: 180
            editable: true
            value: config.blinkrateMeasurewindow
            Accessible.name: qsTr("Measure BPM over:")
            onValueModified: {
                config.setBlinkrateMeasurewindow(value)
                value = Qt.binding(() => config.blinkrateMeasurewindow)
            }
        }
        Label {
            text: qsTr("seconds")
        }
    }

    SettingsLabel {
        text: qsTr("Limit Framerate:")
    }
    RowLayout {
        SpinBox {
            objectName: "framerateLimitBox"
            from: 20
            to: 300
            editable: true
            value: config.framerateLimit
            Accessible.name: qsTr("Limit Framerate:")
            onValueModified: {
                config.setFramerateLimit(value)
                value = Qt.binding(() => config.framerateLimit)
            }
        }
        Label {
            text: qsTr("fps")
        }
    }

    SettingsLabel {
        text: qsTr("Capture Resolution:")
    }
    ComboBoxEx {
        id: resolutionBox
        objectName: "captureResolutionBox"
        Layout.leftMargin: group.marginAdjust
        textRole: "text"
        valueRole: "value"
        model: [
            { text: qsTr("320x240 - low cpu usage"), value: 240 },
            { text: qsTr("640x480 - medium cpu usage"), value: 480 },
            { text: qsTr("1280x720 - high cpu usage"), value: 720 }
        ]
        currentIndex: -1
        Component.onCompleted: selectByValue(config.captureResolution)
        onActivated: {
            config.setCaptureResolution(currentValue)
            selectByValue(config.captureResolution)
        }
        // Retranslated texts rebuild the model, which resets the selection.
        onModelChanged: selectByValue(config.captureResolution)

        Connections {
            target: config
            function onCaptureResolutionChanged() {
                resolutionBox.selectByValue(config.captureResolution)
            }
        }
    }

    SettingsLabel {
        visible: config.cameraFrameRatePriorityAvailable
        text: qsTr("Low-light behavior:")
    }
    CheckBox {
        objectName: "disableExposureCorrectionBox"
        visible: config.cameraFrameRatePriorityAvailable
        text: qsTr("Disable low-light compensation")
        Accessible.name: qsTr("Disable low-light compensation (if supported)")
        checked: config.disableExposureCorrection
        onClicked: {
            config.setDisableExposureCorrection(checked)
            checked = Qt.binding(() => config.disableExposureCorrection)
        }
    }
    Item {
        visible: config.cameraFrameRatePriorityAvailable
    }
    Label {
        visible: config.cameraFrameRatePriorityAvailable
        Layout.fillWidth: true
        Layout.maximumWidth: 600
        wrapMode: Text.WordWrap
        text: qsTr("Low-light compensation may lower the frame rate to allow longer exposures. If the camera and driver support it, this setting asks the driver to keep the frame rate constant.")
    }
}
