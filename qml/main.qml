import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import QtQuick.Dialogs
import Qt.labs.platform as Platform

// The main window: update notice, tool bar and the three pages "Live", "History" and
// "Settings"; besides it the About dialog, the error dialog and the tray icon with its menu.
ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"

    readonly property bool trayAvailable: trayIcon.available
    // The platform plugin's name cannot change during a run; read once, as it has no change signal.
    property bool windowsPlatform: false

    // The preview is produced only while the "Live" page is seen in a shown, not minimised window.
    readonly property bool disableVideoFeed: !visible || visibility === Window.Hidden
                                             || visibility === Window.Minimized || pages.currentIndex !== 0
    // The state to return to when the window is brought back from the task bar.
    property int visibilityBeforeMinimize: Window.Windowed

    width: 860
    height: 640
    minimumWidth: Math.max(toolbarRow.implicitWidth + 40, 840)
    minimumHeight: 520
    visible: false
    title: appcontext.mainWindowTitle

    onDisableVideoFeedChanged: applyPreviewSwitch()

    function applyPreviewSwitch() {
        eyetracker.producePreview = !disableVideoFeed
    }

    function helpUrl() {
        return appcontext.webServiceUrl + "/help?page=" + pages.currentIndex + "&lang=" + config.language
    }

    function showMainWindow() {
        if (visibility === Window.Minimized) {
            // Restore from the task bar into the state the window had before.
            if (visibilityBeforeMinimize === Window.Maximized)
                showMaximized()
            else
                showNormal()
        } else if (visibility !== Window.Maximized) {
            show()
        }
        raise()
        requestActivate()
    }

    // Hiding without a tray icon would leave no way back: the window is minimised instead.
    function hideMainWindow() {
        if (trayAvailable)
            hide()
        else
            showMinimized()
    }

    function restoreWindowState() {
        const geometry = appcontext.initialMainWindowGeometry()
        x = geometry.x
        y = geometry.y
        width = geometry.width
        height = geometry.height
        switch (appcontext.initialMainWindowVisibility()) {
        case Window.Maximized:
            showAction.trigger()
            showMaximized()
            break
        case Window.Minimized:
            showMinimized()
            break
        case Window.Hidden:
            hideMainWindow()
            break
        default:
            showAction.trigger()
            break
        }
    }

    Component.onCompleted: {
        windowsPlatform = appcontext.platformName === "windows"
        appcontext.errorMessageIssued.connect(showError)
        appcontext.mainWindowActivationRequested.connect(showAction.trigger)
        restoreWindowState()
        applyPreviewSwitch()
    }

    function showError(msg) {
        errorDialog.text = msg
        errorDialog.open()
    }

    onClosing: close => {
        if (visibility === Window.FullScreen)
            showMinimized()
        if (!appcontext.isShuttingDown && config.closeBehaviour !== 0)
            appcontext.shutdown()
        if (!appcontext.isShuttingDown && !trayAvailable) {
            // Nothing would bring a hidden window back: keep it in the task bar instead.
            close.accepted = false
            showMinimized()
            return
        }
        close.accepted = true
        hide()
    }

    onVisibilityChanged: {
        if (mainWindow.visibility !== Window.Minimized && mainWindow.visibility !== Window.Hidden)
            visibilityBeforeMinimize = mainWindow.visibility
        saveStateTimer.restart()
    }
    onVisibleChanged: saveStateTimer.restart()
    onXChanged: saveStateTimer.restart()
    onYChanged: saveStateTimer.restart()
    onWidthChanged: saveStateTimer.restart()
    onHeightChanged: saveStateTimer.restart()

    // One save a second after the last move, resize or change of state.
    Timer {
        id: saveStateTimer
        interval: 1000
        repeat: false
        onTriggered: appcontext.saveMainWindowState()
    }

    Action {
        id: showLiveAction
        text: qsTr("Live")
        icon.source: "qrc:/assets/icons/ic_fluent_camera_24_regular.svg"
        icon.color: pages.currentIndex === 0 ? mainWindow.palette.highlight : toolbar.palette.windowText
        onTriggered: pages.currentIndex = 0
    }
    Action {
        id: showHistoryAction
        text: qsTr("History")
        icon.source: "qrc:/assets/icons/ic_fluent_data_histogram_24_regular.svg"
        icon.color: pages.currentIndex === 1 ? mainWindow.palette.highlight : toolbar.palette.windowText
        onTriggered: pages.currentIndex = 1
    }
    Action {
        id: showSettingsAction
        text: qsTr("Settings")
        icon.source: "qrc:/assets/icons/ic_fluent_wrench_24_regular.svg"
        icon.color: pages.currentIndex === 2 ? mainWindow.palette.highlight : toolbar.palette.windowText
        onTriggered: pages.currentIndex = 2
    }
    Action {
        id: cameraAction
        readonly property bool cameraRequested: eyetracker.requestedRunning
        text: cameraRequested ? qsTr("Stop Camera") : qsTr("Start Camera")
        icon.source: cameraRequested ? "qrc:/assets/icons/ic_fluent_record_stop_24_regular.svg"
                                     : "qrc:/assets/icons/ic_fluent_play_circle_24_regular.svg"
        icon.color: enabled ? toolbar.palette.windowText : toolbar.palette.disabled.windowText
        enabled: cameraRequested || cameraBox.count > 0
        onTriggered: {
            if (cameraRequested) {
                eyetracker.stop()
            } else {
                eyetracker.start(cameraBox.currentValue === undefined ? "" : cameraBox.currentValue)
                pages.currentIndex = 0
            }
        }
    }
    Action {
        id: showAction
        text: qsTr("Show")
        onTriggered: mainWindow.showMainWindow()
    }
    Action {
        id: helpAction
        text: qsTr("Help")
        onTriggered: Qt.openUrlExternally(mainWindow.helpUrl())
    }
    Action {
        id: aboutAction
        text: qsTr("About")
        onTriggered: aboutDialog.open()
    }
    Action {
        id: exitAction
        text: mainWindow.windowsPlatform ? qsTr("Exit") : qsTr("Quit")
        // The platform's Quit keys (Ctrl+Q here) while the window has the focus.
        shortcut: StandardKey.Quit
        onTriggered: appcontext.shutdown()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            id: updateNotice
            objectName: "updateNotice"
            property bool handled: false

            Layout.fillWidth: true
            visible: false
            padding: 10
            palette.window: "#FFFFF0"
            palette.base: "#FFFFFF"
            palette.button: "#aaaaaa"
            palette.link: "blue"
            palette.text: "#222222"
            palette.buttonText: "#222222"
            palette.windowText: "#222222"

            RowLayout {
                anchors.fill: parent

                Label {
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTr("A new update is available. Download the installer from our website.")
                }
                Button {
                    topPadding: 5
                    bottomPadding: 5
                    leftPadding: 10
                    rightPadding: 10
                    text: qsTr("Open downloads page")
                    onClicked: Qt.openUrlExternally(appcontext.webServiceUrl + "/downloads")
                }
                Button {
                    objectName: "remindLaterButton"
                    topPadding: 5
                    bottomPadding: 5
                    leftPadding: 10
                    rightPadding: 10
                    text: qsTr("Remind me later")
                    onClicked: {
                        updateNotice.visible = false
                        updateChecker.skipUpdate()
                    }
                }
            }

            // Only the first finished check of a run (the one at start) may show the notice.
            Connections {
                target: updateChecker

                function onUpdateCheckFinished(updateAvailable, errorMessage) {
                    if (updateNotice.handled)
                        return
                    updateNotice.visible = updateAvailable
                    updateNotice.handled = true
                }
            }
        }

        Pane {
            id: toolbar
            objectName: "toolbar"
            Layout.fillWidth: true
            leftPadding: 4
            rightPadding: 4
            topPadding: 2
            bottomPadding: 2

            background: Rectangle {
                implicitHeight: 32
                color: toolbar.palette.window

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: toolbar.palette.windowText
                    opacity: 0.16
                }
            }

            RowLayout {
                id: toolbarRow
                anchors.fill: parent
                spacing: 0

                ComboBoxEx {
                    id: cameraBox
                    objectName: "cameraBox"
                    Layout.leftMargin: 4
                    Layout.maximumWidth: 260
                    textRole: "text"
                    valueRole: "value"
                    // The tracker's own camera list: the system's cameras, or the recorded video
                    // that stands in for them.
                    model: {
                        const entries = []
                        const inputs = eyetracker.videoInputs
                        for (let i = 0; i < inputs.length; ++i)
                            entries.push({ text: inputs[i].description, value: inputs[i].id })
                        return entries
                    }
                    // A new camera list keeps the camera in use selected.
                    onModelChanged: {
                        if (eyetracker.cameraId !== "")
                            selectByValue(eyetracker.cameraId)
                    }
                    onActivated: {
                        eyetracker.start(currentValue)
                        pages.currentIndex = 0
                    }

                    Connections {
                        target: eyetracker

                        function onCameraIdChanged() {
                            cameraBox.selectByValue(eyetracker.cameraId)
                        }
                    }
                }
                ToolbarButton {
                    objectName: "cameraButton"
                    action: cameraAction
                }

                Item {
                    Layout.fillWidth: true
                }

                ToolbarSeparator {}
                ToolbarButton {
                    objectName: "liveButton"
                    action: showLiveAction
                    Accessible.role: Accessible.PageTab
                    Accessible.selectable: true
                    Accessible.selected: pages.currentIndex === 0
                }
                ToolbarSeparator {}
                ToolbarButton {
                    objectName: "historyButton"
                    action: showHistoryAction
                    Accessible.role: Accessible.PageTab
                    Accessible.selectable: true
                    Accessible.selected: pages.currentIndex === 1
                }
                ToolbarSeparator {}
                ToolbarButton {
                    objectName: "settingsButton"
                    action: showSettingsAction
                    Accessible.role: Accessible.PageTab
                    Accessible.selectable: true
                    Accessible.selected: pages.currentIndex === 2
                }

                // Filled in by the application's branding.
                ToolbarSeparator {
                    objectName: "custom_toolbar_separator"
                    visible: false
                }
                BrandedToolbarButton {
                    objectName: "custom_toolbar_button0"
                }

                ToolbarSeparator {}
                ToolbarButton {
                    id: menuButton
                    objectName: "menuButton"
                    icon.source: "qrc:/assets/icons/ic_fluent_apps_list_24_regular.svg"
                    icon.color: toolbar.palette.windowText
                    Accessible.name: qsTr("Menu")
                    onClicked: mainMenu.popup(menuButton, menuButton.width - mainMenu.width, menuButton.height)
                }
            }
        }

        StackLayout {
            id: pages
            objectName: "pages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: 0

            LivePage {
                objectName: "livePage"
            }
            ReportPage {
                objectName: "reportPage"
            }
            SettingsPage {
                objectName: "settingsPage"
            }
        }
    }

    MenuEx {
        id: mainMenu
        objectName: "mainMenu"

        MenuExItem {
            action: helpAction
        }
        MenuExItem {
            action: aboutAction
        }
        MenuSeparator {
            objectName: "custom_menu_separator"
            visible: false
            height: 0
        }
        BrandedMenuItem {
            objectName: "custom_menu_entry0"
        }
        BrandedMenuItem {
            objectName: "custom_menu_entry1"
        }
        BrandedMenuItem {
            objectName: "custom_menu_entry2"
        }
        BrandedMenuItem {
            objectName: "custom_menu_entry3"
        }
        BrandedMenuItem {
            objectName: "custom_menu_entry4"
        }
        MenuSeparator {}
        MenuExItem {
            action: exitAction
        }
    }

    AboutDialog {
        id: aboutDialog
    }

    MessageDialog {
        id: errorDialog
        objectName: "errorDialog"
        title: qsTr("Error")
        // The linter of Qt 6.4 does not see the dialogs' button enumeration.
        buttons: MessageDialog.Ok // qmllint disable
        onAccepted: close()
    }

    Platform.SystemTrayIcon {
        id: trayIcon
        objectName: "trayIcon"
        // Shown only once it has its icon. An icon set while the tray icon is being created is
        // loaded only after the tray icon has been made visible (Qt.labs.platform starts loading
        // it then), whatever the order of the lines: every start made the platform's tray icon
        // visible without an icon, which logged "No Icon set". Set after creation, it loads at once.
        Component.onCompleted: {
            icon.source = "qrc:/assets/icons/trayicon.png"
            visible = true
        }

        onActivated: reason => {
            if (reason === Platform.SystemTrayIcon.Trigger || reason === Platform.SystemTrayIcon.DoubleClick
                    || reason === Platform.SystemTrayIcon.MiddleClick)
                showAction.trigger()
        }

        menu: Platform.Menu {
            Platform.MenuItem {
                text: showAction.text
                onTriggered: showAction.trigger()
            }
            Platform.MenuItem {
                text: cameraAction.text
                icon.source: cameraAction.icon.source
                enabled: cameraAction.enabled
                onTriggered: cameraAction.trigger()
            }
            Platform.MenuSeparator {
                objectName: "custom_tray_separator"
                visible: false
            }
            Platform.MenuItem {
                objectName: "custom_tray_entry0"
                visible: false
                onTriggered: appcontext.onCustomMenuClicked(objectName)
            }
            Platform.MenuItem {
                objectName: "custom_tray_entry1"
                visible: false
                onTriggered: appcontext.onCustomMenuClicked(objectName)
            }
            Platform.MenuItem {
                objectName: "custom_tray_entry2"
                visible: false
                onTriggered: appcontext.onCustomMenuClicked(objectName)
            }
            Platform.MenuItem {
                objectName: "custom_tray_entry3"
                visible: false
                onTriggered: appcontext.onCustomMenuClicked(objectName)
            }
            Platform.MenuItem {
                objectName: "custom_tray_entry4"
                visible: false
                onTriggered: appcontext.onCustomMenuClicked(objectName)
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: exitAction.text
                onTriggered: exitAction.trigger()
            }
        }
    }
}
