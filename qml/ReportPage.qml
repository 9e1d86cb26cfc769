import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import QtWebEngine
import Qt.labs.platform as Platform
import com.palvento.gui

// The "History" page: the current report (or an introduction while there is none) beside a side
// bar with the report's date range, its options, "Create Report" and "Save PDF". Everything
// goes through reportProducer, whose properties save themselves.
//
// Dates pass to and from the producer as local year, month and day.
Pane {
    id: root

    property int optionSpacing: 15

    topPadding: 0

    // One of the report's three blink-rate thresholds (index 0, 1 or 2).
    component ThresholdSpinBox: DoubleSpinBox {
        required property int index

        Layout.preferredWidth: 75
        decimals: 1
        realFrom: 0
        realTo: 100
        realStepSize: 0.1
        editable: true
        // The wheel changes the threshold only once the user is at the box (a click into its
        // text, or Tab); turned while the pointer merely passes over it, it scrolls the options.
        wheelEnabled: activeFocus
        realValue: [reportProducer.lowBlinkrateToTrack1, reportProducer.lowBlinkrateToTrack2,
                    reportProducer.lowBlinkrateToTrack3][index]
        onRealValueModified: function(newValue) {
            reportProducer.setLowBlinkrateToTrack(newValue, index)
        }
    }

    function localDate(ymd) {
        return new Date(ymd[0], ymd[1] - 1, ymd[2])
    }

    // The end date can never lie after today, also when the application has run past midnight.
    function limitEndDate() {
        reportTo.maximumDate = new Date()
    }

    function pageShown() {
        limitEndDate()
        if (visible)
            webViewLoader.active = true
    }

    Component.onCompleted: pageShown()
    onVisibleChanged: pageShown()

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ToolBar {
                Layout.fillWidth: true

                RowLayout {
                    anchors.centerIn: parent

                    Image {
                        source: "qrc:/assets/icons/ic_fluent_zoom_24_filled.svg"
                        sourceSize.width: 16
                        sourceSize.height: 16
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                    }
                    SpinBox {
                        id: zoomBox
                        objectName: "zoomBox"
                        from: 25
                        to: 500
                        stepSize: 25
                        value: 100
                        editable: true
                    }
                    Label {
                        text: "%"
                    }
                }
            }

            SplitView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Horizontal

                // The web engine starts when the page is first shown, not with the window: a run in
                // which History is never opened starts none of its processes.
                Loader {
                    id: webViewLoader
                    SplitView.minimumWidth: 400
                    SplitView.fillWidth: true
                    active: false

                    sourceComponent: WebEngineView {
                        id: webView
                        objectName: "reportView"

                        zoomFactor: zoomBox.value * 0.01

                        // The introduction exists in these languages; any other shows the
                        // English one rather than an empty view.
                        readonly property var introLanguages: ["de", "en", "es", "fr", "ja", "zh"]

                        function setDefaultPage() {
                            if (reportProducer.reportReady)
                                return
                            const language = config.languageShort()
                            url = "qrc:/assets/html/reportintro-"
                                    + (introLanguages.indexOf(language) >= 0 ? language : "en") + ".html"
                        }

                        function onHtmlReportChanged() {
                            url = reportProducer.reportUrl
                        }

                        // Widens the main window, where needed, so that reportWidth (in the view's
                        // pixels) fits in the view beside the side bar; only while it is a normal
                        // window. The window stays on its screen: its right edge stays where there
                        // is room, else it moves right, and it grows no wider than the screen
                        // allows; a report wider than that keeps the view's scroll bar.
                        function adjustMainWindow(reportWidth) {
                            const window = root.Window.window
                            if (!reportProducer.reportReady || !window || window.visibility !== Window.Windowed)
                                return
                            // All that is not the view: the side bar, the split handle and the
                            // page's padding.
                            const besideView = window.width - width
                            const newWidth = Math.ceil(Math.max(reportWidth, width) + besideView)
                            appcontext.widenMainWindow(Math.floor(Math.max(3 * sideBar.width, newWidth)))
                        }

                        // When a load ends, contentsSize is not yet the new document's (it reads 0,
                        // or the previous page's size, until the document's first frame), so the
                        // loaded page measures itself: its width and that of its vertical scroll
                        // bar, which takes its room from the report. Both are CSS pixels.
                        function fitMainWindowToReport() {
                            runJavaScript("[document.documentElement.scrollWidth,"
                                          + " window.innerWidth - document.documentElement.clientWidth]",
                                          function(size) {
                                              // Nothing comes back from a page that is gone.
                                              if (Array.isArray(size))
                                                  adjustMainWindow((size[0] + size[1]) * zoomFactor)
                                          })
                        }

                        Component.onCompleted: {
                            // The reports reach this view through the application's own URL scheme.
                            reportProducer.serveReportsTo(profile)
                            setDefaultPage()
                        }

                        onLoadingChanged: function(loadRequest) {
                            if (loadRequest.status === WebEngineView.LoadSucceededStatus && reportProducer.reportReady)
                                fitMainWindowToReport()
                            if (loadRequest.status !== WebEngineView.LoadStartedStatus)
                                reportBusyIndicator.close()
                        }

                        // Reports run no scripts; what the engine's own pages print (a missing
                        // introduction, for instance) is diagnostics, not a warning.
                        onJavaScriptConsoleMessage: function(level, message, lineNumber, sourceID) {
                            console.debug("report view:", message, sourceID + ":" + lineNumber)
                        }

                        // A clicked link opens in the system's browser; the view keeps its report.
                        onNavigationRequested: function(request) {
                            if (request.navigationType !== WebEngineNavigationRequest.LinkClickedNavigation)
                                return
                            const scheme = request.url.toString().split(":")[0]
                            if (scheme === "palvento" || scheme === "qrc")
                                return
                            Qt.openUrlExternally(request.url)
                            request.reject()
                        }

                        Connections {
                            target: config
                            function onLanguageChanged() {
                                webView.setDefaultPage()
                            }
                        }

                        Connections {
                            target: reportProducer
                            function onHtmlreportChanged() {
                                webView.onHtmlReportChanged()
                            }
                        }
                    }
                }

                Pane {
                    id: sideBar
                    objectName: "reportSideBar"

                    padding: 10
                    SplitView.preferredWidth: 300
                    SplitView.minimumWidth: 160
                    SplitView.fillHeight: true

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 10

                        Button {
                            objectName: "createReportButton"
                            Layout.topMargin: 10
                            Layout.preferredWidth: 180
                            padding: 10
                            text: qsTr("Create Report")
                            icon.source: "qrc:/assets/icons/ic_fluent_document_arrow_right_24_regular.svg"
                            icon.color: palette.buttonText
                            display: AbstractButton.TextUnderIcon
                            onClicked: {
                                reportBusyIndicator.open()
                                reportProducer.generateReport()
                            }
                        }

                        Button {
                            objectName: "savePdfButton"
                            Layout.preferredWidth: 180
                            Layout.alignment: Qt.AlignLeft
                            padding: 10
                            enabled: reportProducer.reportReady
                            text: qsTr("Save PDF")
                            icon.source: "qrc:/assets/icons/ic_fluent_document_pdf_24_regular.svg"
                            icon.color: palette.buttonText
                            display: AbstractButton.TextUnderIcon
                            onClicked: {
                                // A folder that exists, so that what the dialog lists is where it saves.
                                const folder = reportProducer.pdfSaveFolder()
                                const proposal = folder + "/" + reportProducer.filename()
                                // Qt's widget dialog ignores a file given before it first shows
                                // (its name field stays empty): the proposal is given again once
                                // it shows. A desktop's dialog may take it only before.
                                exportPdfDialog.folder = folder
                                exportPdfDialog.currentFile = proposal
                                exportPdfDialog.open()
                                exportPdfDialog.currentFile = proposal
                            }
                        }

                        // The desktop's own file dialog, or Qt's widget dialog where the desktop
                        // offers none: both show file names as plain text (a name may come from
                        // anywhere) and hand over the chosen file as a file URL made from its path.
                        Platform.FileDialog {
                            id: exportPdfDialog
                            objectName: "exportPdfDialog"
                            title: qsTr("Save PDF")
                            fileMode: Platform.FileDialog.SaveFile
                            // Qt's widget dialog would show its own "Save", which the program
                            // does not translate.
                            acceptLabel: qsTranslate("QPlatformTheme", "Save")

                            onAccepted: reportProducer.exportToPdf(file)
                        }

                        TabBar {
                            id: reportTabBar
                            objectName: "reportTabBar"
                            Layout.topMargin: 15
                            Layout.fillWidth: true
                            position: TabBar.Header

                            TabButton {
                                text: qsTr("Date")
                                width: Math.max(95, implicitWidth)
                                height: 30
                            }
                            TabButton {
                                text: qsTr("Advanced Options")
                                width: Math.max(130, implicitWidth)
                                height: 30
                            }
                        }

                        StackLayout {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            currentIndex: reportTabBar.currentIndex

                            Pane {
                                id: page1
                                padding: 15

                                ColumnLayout {
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    spacing: 0

                                    Label {
                                        text: qsTr("From:")
                                    }
                                    DatePicker {
                                        id: reportFrom
                                        objectName: "reportFrom"
                                        Layout.preferredWidth: 240
                                        Layout.maximumWidth: parent.width
                                        icon.source: "qrc:/assets/icons/ic_fluent_calendar_ltr_24_regular.svg"
                                        icon.color: palette.buttonText
                                        maximumDate: reportTo.currentDate
                                        // The picker's own first date (now) must not reach the
                                        // producer: only dates after it took the producer's.
                                        property bool loaded: false
                                        Component.onCompleted: {
                                            currentDate = root.localDate(reportProducer.startdateYmd)
                                            loaded = true
                                        }
                                        onCurrentDateChanged: {
                                            if (loaded)
                                                reportProducer.setStartdateYmd(currentDate.getFullYear(),
                                                                               currentDate.getMonth() + 1,
                                                                               currentDate.getDate())
                                        }
                                    }
                                    Label {
                                        Layout.topMargin: root.optionSpacing
                                        text: qsTr("To:")
                                    }
                                    DatePicker {
                                        id: reportTo
                                        objectName: "reportTo"
                                        Layout.preferredWidth: 240
                                        Layout.maximumWidth: parent.width
                                        icon.source: "qrc:/assets/icons/ic_fluent_calendar_ltr_24_regular.svg"
                                        icon.color: palette.buttonText
                                        property bool loaded: false
                                        Component.onCompleted: {
                                            currentDate = root.localDate(reportProducer.enddateYmd)
                                            loaded = true
                                        }
                                        onCurrentDateChanged: {
                                            if (loaded)
                                                reportProducer.setEnddateYmd(currentDate.getFullYear(),
                                                                             currentDate.getMonth() + 1,
                                                                             currentDate.getDate())
                                        }
                                    }
                                    CheckBox {
                                        objectName: "dailyBreakdownCheckBox"
                                        Layout.topMargin: 20
                                        text: qsTr("daily breakdown")
                                        checked: reportProducer.includeDailyBreakdown
                                        onClicked: reportProducer.setIncludeDailyBreakdown(checked)
                                    }
                                }
                            }

                            // The options may be taller than the window: they scroll. As on the
                            // settings page, the bar stays in sight: a bar shown only while the
                            // page scrolls would not tell that more options lie below.
                            ScrollView {
                                id: page2Scroll
                                objectName: "reportOptionsScrollView"
                                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                                contentWidth: availableWidth

                                Pane {
                                    id: page2
                                    width: page2Scroll.availableWidth
                                    padding: 15

                                    ColumnLayout {
                                        anchors.left: parent.left
                                        anchors.right: parent.right
                                        spacing: 0

                                        Label {
                                            Layout.bottomMargin: 8
                                            text: qsTr("Date Format:")
                                        }
                                        ComboBoxEx {
                                            objectName: "dateFormatComboBox"
                                            textRole: "format"
                                            valueRole: "key"
                                            model: [
                                                { format: qsTr("DD/MM/YYYY"), key: ReportSetting.DateFormat_DMY_SLASHES },
                                                { format: qsTr("DD.MM.YYYY"), key: ReportSetting.DateFormat_DMY_DOTS },
                                                { format: qsTr("MM/DD/YYYY"), key: ReportSetting.DateFormat_MDY_SLASHES },
                                                { format: qsTr("MM.DD.YYYY"), key: ReportSetting.DateFormat_MDY_DOTS },
                                                { format: qsTr("YYYY/MM/DD"), key: ReportSetting.DateFormat_YMD_SLASHES },
                                                { format: qsTr("YYYY.MM.DD"), key: ReportSetting.DateFormat_YMD_DOTS }
                                            ]
                                            shownIndex: count > 0 ? indexOfValue(reportProducer.dateFormat) : -1
                                            onActivated: reportProducer.setDateFormat(currentValue)
                                        }

                                        Label {
                                            Layout.topMargin: root.optionSpacing
                                            Layout.bottomMargin: 8
                                            text: qsTr("Name:")
                                        }
                                        TextField {
                                            id: patientNameTextField
                                            objectName: "patientNameTextField"
                                            Layout.preferredWidth: 160
                                            placeholderText: qsTr("optional")
                                            text: reportProducer.patientName
                                            onTextEdited: reportProducer.patientName = text
                                        }

                                        Label {
                                            Layout.topMargin: root.optionSpacing
                                            Layout.bottomMargin: 8
                                            text: qsTr("Track Breaks:")
                                        }
                                        RowLayout {
                                            spacing: 5

                                            SpinBox {
                                                id: breaktimeShortSpinBox
                                                objectName: "breaktimeShortSpinBox"
                                                Layout.preferredWidth: 75
                                                from: 1
                                                to: 6000
                                                editable: true
                                                value: reportProducer.breaktimeShort
                                                onValueModified: reportProducer.breaktimeShort = value
                                            }
                                            Label {
                                                text: qsTr("min")
                                            }
                                            SpinBox {
                                                id: breaktimeLongSpinBox
                                                objectName: "breaktimeLongSpinBox"
                                                Layout.leftMargin: 5
                                                Layout.preferredWidth: 75
                                                from: 1
                                                to: 6000
                                                editable: true
                                                value: reportProducer.breaktimeLong
                                                onValueModified: reportProducer.breaktimeLong = value
                                            }
                                            Label {
                                                text: qsTr("min")
                                            }
                                        }

                                        Label {
                                            Layout.topMargin: root.optionSpacing
                                            Layout.bottomMargin: 8
                                            Layout.fillWidth: true
                                            wrapMode: Text.WordWrap
                                            text: qsTr("Track periods with a blink rate below:")
                                        }
                                        RowLayout {
                                            spacing: 15

                                            ThresholdSpinBox {
                                                objectName: "lowBlinkrateSpinBox1"
                                                index: 0
                                            }
                                            ThresholdSpinBox {
                                                objectName: "lowBlinkrateSpinBox2"
                                                index: 1
                                            }
                                            ThresholdSpinBox {
                                                objectName: "lowBlinkrateSpinBox3"
                                                index: 2
                                            }
                                        }

                                        Label {
                                            Layout.topMargin: root.optionSpacing
                                            Layout.bottomMargin: 8
                                            Layout.fillWidth: true
                                            wrapMode: Text.WordWrap
                                            text: qsTr("Merge sessions with breaks shorter than:")
                                        }
                                        RowLayout {
                                            SpinBox {
                                                id: mergeSessionsWithBreakBelowSpinbox
                                                objectName: "mergeSessionsWithBreakBelowSpinbox"
                                                Layout.preferredWidth: 75
                                                from: 0
                                                to: 600
                                                editable: true
                                                value: reportProducer.mergeSessionsWithBreakBelow
                                                onValueModified: reportProducer.mergeSessionsWithBreakBelow = value
                                            }
                                            Label {
                                                text: qsTr("seconds")
                                            }
                                        }

                                        Label {
                                            Layout.topMargin: root.optionSpacing
                                            Layout.bottomMargin: 8
                                            Layout.fillWidth: true
                                            wrapMode: Text.WordWrap
                                            text: qsTr("Exclude sessions with a confidence rating below:")
                                        }
                                        RowLayout {
                                            SpinBox {
                                                id: minimumConfidenceSpinbox
                                                objectName: "minimumConfidenceSpinbox"
                                                Layout.preferredWidth: 75
                                                from: 0
                                                to: 90
                                                editable: true
                                                value: reportProducer.minimumConfidence
                                                onValueModified: reportProducer.minimumConfidence = value
                                            }
                                            Label {
                                                text: qsTr("%")
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Up from "Create Report" until the view has loaded the new document.
    Popup {
        id: reportBusyIndicator
        objectName: "reportBusyIndicator"

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose

        BusyIndicator {
            running: reportBusyIndicator.opened
        }
    }
}
