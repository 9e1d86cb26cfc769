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
        // The entry of the translation in use, not of the configured locale: a locale whose
        // translation does not load ("zh_TW" beside a "zh_CN" translation) shows English, as the
        // interface does; a regional variant ("de_CH") shows the language it was loaded for.
        Component.onCompleted: {
            const language = appcontext.translationLanguage.split("_")[0]
            currentIndex = Math.max(model.findIndex(entry => entry.value === language), 0)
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
        shownIndex: config.closeBehaviour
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
