import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// General settings: interface language, start at login, close behaviour and update check.
SettingsGroup {
    id: group
    title: qsTr("General Settings")

    // The language is deliberately not reset.
    onResetConfig: {
        config.setLaunchAtStartup(config.defaultLaunchAtStartup())
        config.setCloseBehaviour(config.defaultCloseBehaviour())
        config.setCheckForUpdatesAtStartup(config.defaultCheckForUpdatesAtStartup())
    }

    SettingsLabel {
        text: qsTr("Language:")
    }
    ComboBoxEx {
        id: languageBox
        objectName: "languageBox"
        Layout.leftMargin: group.marginAdjust
        textRole: "text"
        valueRole: "value"
        // Each language is named in its own language, so it is never translated.
        model: [
            { text: "English", value: "en" },
            { text: "Deutsch", value: "de" },
            { text: "Español", value: "es" },
            { text: "Français", value: "fr" },
            { text: "简体中文", value: "zh" },
            { text: "日本語", value: "ja" }
        ]
        onActivated: config.setLanguage(currentValue)
        // The entry of the configured language, by the locale's interface languages; a regional
        // variant without an entry of its own ("de-CH") shows its language ("de"), as the
        // translation that is loaded for it is that language's too.
        Component.onCompleted: {
            const uiLanguages = Qt.locale(config.language).uiLanguages
            const values = model.map(entry => entry.value)
            let index = values.findIndex(value => uiLanguages.indexOf(value) >= 0)
            if (index < 0)
                index = values.findIndex(value => uiLanguages.some(name => name.split("-")[0] === value))
            currentIndex = Math.max(index, 0)
        }
    }

    SettingsLabel {
        text: qsTr("Launch when I start my computer:")
    }
    CheckBox {
        objectName: "launchAtStartupBox"
        checked: config.launchAtStartup
        onToggled: config.setLaunchAtStartup(checked)
    }

    SettingsLabel {
        text: qsTr("When clicking X (close window):")
    }
    ComboBoxEx {
        objectName: "closeBehaviourBox"
        Layout.leftMargin: group.marginAdjust
        model: [qsTr("Minimize to system tray"), qsTr("Exit application completely")]
        currentIndex: config.closeBehaviour
        onActivated: index => config.setCloseBehaviour(index)
    }

    SettingsLabel {
        text: qsTr("Automatically check for updates on startup")
    }
    CheckBox {
        objectName: "checkForUpdatesBox"
        checked: config.checkForUpdatesAtStartup
        onToggled: config.setCheckForUpdatesAtStartup(checked)
    }
}
