import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window

// The About dialog, a window of its own: version, maker, log folder and update check on the
// first tab, the open-source acknowledgements on the second.
Window {
    id: about
    objectName: "aboutDialog"

    readonly property string versionText: {
        const v = appcontext.version
        return "%1.%2.%3".arg(Math.floor(v / 10000)).arg(Math.floor(v / 100) % 100).arg(v % 100)
    }

    title: qsTr("About")
    width: 520
    height: 560
    minimumWidth: 520
    minimumHeight: 560
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    visible: false
    color: content.palette.window

    // Opens the dialog centred over the window it belongs to, on its first tab and with the
    // licences scrolled to the top, however it was left.
    function open() {
        tabs.currentIndex = 0
        licencesView.contentItem.contentY = 0
        const owner = about.transientParent
        if (owner) {
            about.x = owner.x + Math.round((owner.width - about.width) / 2)
            about.y = owner.y + Math.round((owner.height - about.height) / 2)
        }
        about.show()
        about.raise()
        about.requestActivate()
    }

    Pane {
        id: content
        anchors.fill: parent
        padding: 20

        ColumnLayout {
            anchors.fill: parent
            spacing: 10

            TabBar {
                id: tabs
                objectName: "aboutTabs"
                Layout.fillWidth: true
                TabButton {
                    text: qsTr("Version")
                }
                TabButton {
                    text: qsTr("Credits and Acknowledgments")
                }
            }

            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                currentIndex: tabs.currentIndex

                ColumnLayout {
                    spacing: 10

                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 20
                        source: "qrc:/assets/icons/appicon.svg"
                        sourceSize.width: 72
                        sourceSize.height: 72
                    }
                    Label {
                        objectName: "aboutVersionLabel"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 10
                        font.pointSize: content.font.pointSize * 1.4
                        font.bold: true
                        text: appcontext.applicationDisplayName + " " + about.versionText
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        visible: !customLogo.visible
                        text: qsTr("Made by WDX")
                    }

                    // Branded logo: filled in and shown by the application's branding. It is
                    // shown at its own size where that fits the page; a larger one is scaled
                    // down, so that it never pushes the buttons below out of the dialog.
                    Item {
                        id: logoFrame
                        readonly property real maximumLogoHeight: 120
                        readonly property real logoScale: customLogo.implicitWidth > 0 && customLogo.implicitHeight > 0
                            ? Math.min(1, (parent.width - 2) / customLogo.implicitWidth,
                                       maximumLogoHeight / customLogo.implicitHeight)
                            : 1
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: customLogo.visible ? customLogo.width + 2 : 0
                        implicitHeight: customLogo.visible ? customLogo.height + 2 : 0

                        Rectangle {
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 1
                            border.color: "#cccccc"
                            visible: customLogo.visible
                        }
                        Image {
                            id: customLogo
                            objectName: "about_dialog_custom_logo"
                            property bool clickable: false
                            x: 1
                            y: 1
                            width: Math.floor(implicitWidth * logoFrame.logoScale)
                            height: Math.floor(implicitHeight * logoFrame.logoScale)
                            fillMode: Image.PreserveAspectFit
                            visible: false

                            MouseArea {
                                anchors.fill: parent
                                cursorShape: customLogo.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
                                onClicked: appcontext.onCustomMenuClicked(customLogo.objectName)
                            }
                        }
                    }

                    Rectangle {
                        Layout.topMargin: 20
                        Layout.fillWidth: true
                        implicitHeight: 3
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#ffffff" }
                            GradientStop { position: 0.5; color: "#cccccc" }
                            GradientStop { position: 1; color: "#999999" }
                        }
                    }

                    Button {
                        objectName: "openLogfileLocationButton"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 20
                        Layout.bottomMargin: 20
                        // Wider where a translation needs it, never cut short.
                        Layout.preferredWidth: Math.max(180, implicitWidth)
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 10
                        bottomPadding: 10
                        text: qsTr("Open logfile location...")
                        onClicked: appcontext.openAppdataFolder()
                    }
                    Button {
                        objectName: "checkForUpdatesButton"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: Math.max(180, implicitWidth)
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 10
                        bottomPadding: 10
                        visible: !appcontext.isStorePackage
                        text: qsTr("Check for Updates")
                        onClicked: {
                            updateCheckDialog.open()
                            appcontext.checkForUpdates()
                        }
                    }
                    Item {
                        Layout.fillHeight: true
                    }
                }

                ColumnLayout {
                    spacing: 10

                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: qsTr("Built with Open Source:\nThis software uses the following open-source libraries. Their licenses are provided below for reference.")
                    }
                    ScrollView {
                        id: licencesView
                        objectName: "licencesView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.maximumWidth: 480
                        Layout.maximumHeight: 280
                        // A framed box, so the text visibly ends at the edge and scrolls on.
                        background: Rectangle {
                            color: licencesView.palette.base
                            border.width: 1
                            border.color: licencesView.palette.mid
                        }

                        TextArea {
                            objectName: "thirdPartyLicensesText"
                            readOnly: true
                            wrapMode: TextEdit.Wrap
                            font.pointSize: 10
                            text: appcontext.thirdPartyLicenses
                        }
                    }
                    Item {
                        Layout.fillHeight: true
                    }
                }
            }

            DialogButtonBox {
                id: closeButtonBox
                objectName: "aboutCloseButtonBox"
                Layout.fillWidth: true
                alignment: Qt.AlignHCenter
                standardButtons: Dialog.Close
                onRejected: about.close()
                // Qt names a standard button once, when it makes it; this follows a language switch.
                Component.onCompleted: closeButtonBox.standardButton(Dialog.Close).text =
                                       Qt.binding(() => qsTranslate("QPlatformTheme", "Close"))
            }
        }
    }

    NetworkRequestDialog {
        id: updateCheckDialog
        objectName: "updateCheckDialog"

        onAboutToShow: setBusyMessage(qsTr("Checking for Updates..."))
        onAccepted: Qt.openUrlExternally(appcontext.webServiceUrl + "/downloads")

        Connections {
            target: updateCheckDialog.visible ? updateChecker : null

            function onUpdateCheckFinished(updateAvailable, errorMessage) {
                if (errorMessage !== "")
                    updateCheckDialog.setErrorMessage(errorMessage)
                else if (updateAvailable)
                    updateCheckDialog.setStatusMessage(qsTr("A new update is available. Open the downloads page to get the installer?"), Dialog.Yes | Dialog.No)
                else
                    updateCheckDialog.setStatusMessage(qsTr("You're all set! The latest version is already installed."))
            }
        }
    }
}
