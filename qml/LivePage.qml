import QtQuick
import QtQuick.Controls
import QtMultimedia
import com.palvento.gui

// The "Live" page: the annotated camera picture with the camera status and, while the pointer
// is over it, the video information; beside it the eye-openness chart with the detection
// sensitivity, below them the blink-rate chart with the target. Every control shows a setting
// and writes it only on a user action.
Rectangle {
    id: page

    color: "#333333"

    component HandleBar: Rectangle {
        implicitWidth: 3
        implicitHeight: 3
        color: SplitHandle.pressed ? "#ffffff" : SplitHandle.hovered ? "#f3f3f3" : "#333333"
    }

    SplitView {
        anchors.fill: parent
        orientation: Qt.Vertical
        handle: HandleBar {}

        SplitView {
            SplitView.fillHeight: true
            SplitView.minimumHeight: 160
            orientation: Qt.Horizontal
            handle: HandleBar {}

            Rectangle {
                id: videoPane
                SplitView.minimumWidth: 240
                SplitView.preferredWidth: Math.floor(page.width / 2)
                color: "black"

                VideoOutput {
                    id: videoOutput
                    objectName: "liveVideoOutput"
                    anchors.fill: parent
                    Component.onCompleted: {
                        eyetracker.videoSink = videoOutput.videoSink
                    }
                }

                // The eye-openness chart is repainted with each camera picture, so both share
                // the window's frames (the chart then asks for none of its own). The producer's
                // signal, not the sink's videoFrameChanged: a handler of that one gets every
                // picture as a script value, and the pictures (1.2 MB each at 640x480) pile up
                // until the script engine collects garbage.
                Connections {
                    target: eyetracker
                    function onPreviewFrameDelivered() {
                        eyeChart.update()
                    }
                }

                HoverHandler {
                    onHoveredChanged: {
                        eyetracker.showVideoInfo = hovered
                    }
                }

                // The camera's name and the API endpoint come from outside the program: shown
                // as they are, never read as markup (which could name pictures to load), and
                // wrapped inside the video, also within a word longer than a line.
                Text {
                    objectName: "videoInfoLabel"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    width: Math.min(implicitWidth, Math.max(0, parent.width - 20))
                    wrapMode: Text.Wrap
                    visible: eyetracker.showVideoInfo
                    text: eyetracker.videoInfo
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 12
                    style: Text.Outline
                    styleColor: "black"
                }

                Rectangle {
                    id: statusBox
                    objectName: "cameraStatusBox"

                    // Space between the video's top edge and the box.
                    readonly property int topGap: 30
                    // Space between the box's border and its text, on every side.
                    readonly property int textPadding: 20
                    // Space the box leaves above the video's bottom edge at the lowest.
                    readonly property int bottomGap: 10

                    anchors.top: parent.top
                    anchors.topMargin: topGap
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.floor(parent.width * 0.9)
                    height: statusText.height + 2 * textPadding
                    visible: statusText.text !== ""
                    color: "black"
                    border.width: 2
                    border.color: "white"

                    // The status names other programs, file paths and the camera system's own
                    // errors: plain text, as for the video information, wrapped inside the box
                    // also within a word longer than a line (a window class without spaces). The
                    // box ends bottomGap above the video's bottom edge at the lowest: a longer
                    // text ends there in "…".
                    Text {
                        id: statusText
                        objectName: "cameraStatusText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: statusBox.textPadding
                        text: eyetracker.cameraStatus
                        textFormat: Text.PlainText
                        color: "white"
                        font.pointSize: 16
                        height: Math.min(implicitHeight,
                                         Math.max(0, videoPane.height - statusBox.topGap
                                                     - 2 * statusBox.textPadding - statusBox.bottomGap))
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            // The eye-openness chart with the detection-sensitivity slider at its right edge.
            Item {
                id: eyePane
                SplitView.fillWidth: true
                implicitWidth: 640

                Row {
                    anchors.fill: parent
                    spacing: 0

                    BPMChart {
                        id: eyeChart
                        objectName: "eyeOpennessChart"
                        displayMode: 0
                        height: eyePane.height
                        width: Math.max(0, eyePane.width - sliderColumn.width)
                    }

                    Column {
                        id: sliderColumn
                        height: eyePane.height
                        padding: 0
                        spacing: 0

                        Button {
                            id: resetSensitivityButton
                            objectName: "resetSensitivityButton"
                            width: Math.min(implicitWidth, 24)
                            height: Math.min(implicitHeight, 32)
                            padding: 3
                            icon.source: "qrc:/assets/icons/ic_fluent_arrow_maximize_vertical_24_filled.svg"
                            icon.color: "transparent"
                            icon.width: 18
                            icon.height: 18
                            display: AbstractButton.IconOnly
                            Accessible.name: qsTr("Reset detection sensitivity")
                            ToolTip.visible: hovered
                            ToolTip.delay: 500
                            ToolTip.text: qsTr("Reset detection sensitivity")
                            background: Rectangle {
                                color: "#ccc"
                                border.width: 3
                                border.color: "#666"
                            }
                            onClicked: {
                                config.setBlinkdetectionSensitivity(0)
                                eyeChart.showThresholdLabel()
                            }
                        }

                        // From 1 at the bottom to -1 at the top: moving the handle down raises the
                        // sensitivity and moves the chart's threshold line down with it.
                        Slider {
                            id: sensitivitySlider
                            objectName: "sensitivitySlider"
                            orientation: Qt.Vertical
                            from: 1
                            to: -1
                            width: resetSensitivityButton.width
                            height: sliderColumn.height - resetSensitivityButton.height
                            padding: 2
                            value: config.blinkdetectionSensitivity
                            Accessible.name: qsTr("Blink detection sensitivity")
                            onMoved: {
                                config.setBlinkdetectionSensitivity(value)
                                eyeChart.showThresholdLabel()
                            }
                        }
                    }
                }
            }
        }

        // The blink-rate chart with the rate and the target over its top-left corner.
        Item {
            SplitView.minimumHeight: 180
            SplitView.preferredHeight: Math.floor(page.height / 4)
            implicitWidth: 640
            implicitHeight: 240

            BPMChart {
                id: rateChart
                objectName: "blinkRateChart"
                anchors.fill: parent
                displayMode: 1

                Row {
                    x: 0
                    y: 2
                    spacing: 6

                    Label {
                        objectName: "blinkrateLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(150, implicitWidth)
                        text: rateChart.blinkrate
                        color: "#FFFF00"
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Target BPM:")
                        color: "#FFFF00"
                    }
                    // The store's own range, so every stored target can be shown; after each write
                    // the box shows the value in use again (a clamped write may change nothing).
                    DoubleSpinBox {
                        id: targetBox
                        objectName: "targetBpmBox"
                        width: 80
                        decimals: 2
                        realFrom: 5
                        realTo: 50
                        realStepSize: 0.5
                        realValue: config.targetBPM
                        editable: false
                        Accessible.name: qsTr("Target BPM:")
                        ToolTip.visible: hovered
                        ToolTip.delay: 1500
                        ToolTip.text: qsTr("Alerts appear when your blink rate falls below this threshold.\nMen blink around 10–15 times per minute; women around 13–18. Start with a lower threshold that feels comfortable to you, then increase it gradually.")
                        onRealValueModified: newValue => config.setTargetBPM(newValue)
                    }
                }
            }
        }
    }
}
