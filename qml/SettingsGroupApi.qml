import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Event API settings: the endpoint that receives one HTTP request per logged event.
SettingsGroup {
    id: group
    title: qsTr("API")
    showResetButton: false

    Label {
        Layout.columnSpan: group.columns
        Layout.maximumWidth: 480
        wrapMode: Text.WordWrap
        text: qsTr("Define an API endpoint to receive HTTP requests when a blink is detected.\n\nThis advanced option can be used to implement custom logging and analytics or to control IoT-devices. For example to adjust lighting in a smart home scenario.")
    }
    Label {
        objectName: "apiDocumentationLink"
        Layout.columnSpan: group.columns
        textFormat: Text.RichText
        text: "<a href=\"%1\">%2</a>.".arg(appcontext.webServiceUrl + "/docs/api").arg(qsTr("See the documentation"))
        onLinkActivated: link => Qt.openUrlExternally(link)

        HoverHandler {
            cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    Item {
        Layout.columnSpan: group.columns
        implicitHeight: 10
    }
    Button {
        objectName: "configureApiButton"
        Layout.columnSpan: group.columns
        leftPadding: 12
        rightPadding: 12
        implicitWidth: Math.max(140, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: 32
        text: qsTr("Configure API Endpoint")
        onClicked: apiDialog.open()
    }
    Item {
        Layout.columnSpan: group.columns
        implicitHeight: 10
    }

    Label {
        Layout.columnSpan: group.columns
        text: qsTr("Requests will be logged to:")
    }
    RowLayout {
        Layout.columnSpan: group.columns
        TextField {
            objectName: "apiLogfileField"
            implicitWidth: 380
            readOnly: true
            text: appcontext.apiLogfileLocation
            onActiveFocusChanged: if (activeFocus) selectAll()
        }
        Button {
            implicitWidth: implicitContentWidth + leftPadding + rightPadding + 16
            text: "..."
            onClicked: appcontext.openAppdataFolder()
        }
    }

    Dialog {
        id: apiDialog
        objectName: "apiDialog"
        title: qsTr("API Endpoint")
        palette: group.palette
        modal: true
        closePolicy: Popup.CloseOnEscape
        standardButtons: Dialog.Ok | Dialog.Cancel
        // Qt names its standard buttons once, when it makes them; these follow a language switch.
        Component.onCompleted: {
            standardButton(Dialog.Ok).text = Qt.binding(() => qsTranslate("QPlatformTheme", "OK"))
            standardButton(Dialog.Cancel).text = Qt.binding(() => qsTranslate("QPlatformTheme", "Cancel"))
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        padding: 22

        // Every opening shows the stored values; Cancel leaves them untouched.
        onAboutToShow: {
            urlInputField.text = config.apiEndpointUrl
            methodSelectBox.currentIndex = config.apiHttpMethod
            for (let i = 0; i < userKeys.count; ++i) {
                userKeys.itemAt(i).text = config.userParameterKey(i)
                userValues.itemAt(i).text = config.userParameterValue(i)
            }
        }

        onAccepted: {
            config.setApiHttpMethod(methodSelectBox.currentIndex)
            config.setApiEndpointUrl(urlInputField.text)
            config.clearUserParameters()
            for (let i = config.countUserParameters() - 1; i >= 0; --i) {
                config.setUserParameterKey(i, userKeys.itemAt(i) ? userKeys.itemAt(i).text : "")
                config.setUserParameterValue(i, userValues.itemAt(i) ? userValues.itemAt(i).text : "")
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 5

            Label {
                Layout.topMargin: 10
                text: qsTr("URL:")
            }
            TextField {
                id: urlInputField
                objectName: "urlInputField"
                Layout.fillWidth: true
                implicitWidth: 280
                placeholderText: "https://localhost:3000/blink"
                text: config.apiEndpointUrl
            }

            Label {
                Layout.topMargin: 10
                text: qsTr("Preferred method:")
            }
            ComboBox {
                id: methodSelectBox
                objectName: "methodSelectBox"
                model: ["GET", "POST"]
                currentIndex: config.apiHttpMethod
            }

            Label {
                Layout.topMargin: 20
                text: qsTr("Custom HTTP parameters (key: value)")
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 4
                rowSpacing: 4

                Repeater {
                    id: userKeys
                    model: config.countUserParameters()
                    TextField {
                        required property int index
                        objectName: "userKey" + index
                        Layout.row: index
                        Layout.column: 0
                        implicitWidth: 50
                        text: config.userParameterKey(index)
                    }
                }
                Repeater {
                    model: config.countUserParameters()
                    Label {
                        required property int index
                        Layout.row: index
                        Layout.column: 1
                        text: " : "
                    }
                }
                Repeater {
                    id: userValues
                    model: config.countUserParameters()
                    TextField {
                        required property int index
                        objectName: "userValue" + index
                        Layout.row: index
                        Layout.column: 2
                        Layout.fillWidth: true
                        text: config.userParameterValue(index)
                    }
                }
            }
        }
    }
}
