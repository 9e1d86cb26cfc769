import QtQuick
import QtQuick.Controls
import QtMultimedia

// The "Live" page: the annotated camera picture with the camera status and, while the pointer
// is over it, the video information; beside and below it the places of the live charts.
Rectangle {
    id: page

    readonly property var tracker: typeof eyetracker !== "undefined" ? eyetracker : null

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
                        if (page.tracker)
                            page.tracker.videoSink = videoOutput.videoSink
                    }
                }

                HoverHandler {
                    onHoveredChanged: {
                        if (page.tracker)
                            page.tracker.showVideoInfo = hovered
                    }
                }

                Text {
                    objectName: "videoInfoLabel"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    visible: page.tracker !== null && page.tracker.showVideoInfo
                    text: page.tracker ? page.tracker.videoInfo : ""
                    color: "white"
                    font.pointSize: 12
                    style: Text.Outline
                    styleColor: "black"
                }

                Rectangle {
                    objectName: "cameraStatusBox"
                    anchors.top: parent.top
                    anchors.topMargin: 30
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.floor(parent.width * 0.9)
                    height: statusText.implicitHeight + 40
                    visible: statusText.text !== ""
                    color: "black"
                    border.width: 2
                    border.color: "white"

                    Text {
                        id: statusText
                        objectName: "cameraStatusText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 20
                        text: page.tracker ? page.tracker.cameraStatus : ""
                        color: "white"
                        font.pointSize: 16
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            // Place of the eye-openness chart and the detection-sensitivity slider.
            Item {
                SplitView.fillWidth: true
                implicitWidth: 640

                UnavailableNote {
                    anchors.fill: parent
                    anchors.margins: 20
                    color: "#dddddd"
                    text: qsTr("Live charts are not available yet.")
                }
            }
        }

        // Place of the blink-rate chart.
        Item {
            SplitView.minimumHeight: 180
            SplitView.preferredHeight: Math.floor(page.height / 4)
            implicitWidth: 640
            implicitHeight: 240
        }
    }
}
