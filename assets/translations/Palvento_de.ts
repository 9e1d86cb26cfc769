<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Credits and Acknowledgments</source>
        <translation>Mitwirkende und Danksagungen</translation>
    </message>
    <message>
        <source>Made by WDX</source>
        <translation>Entwickelt von WDX</translation>
    </message>
    <message>
        <source>Open logfile location...</source>
        <translation>Protokollordner öffnen...</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Built with Open Source:
This software uses the following open-source libraries. Their licenses are provided below for reference.</source>
        <translation>Mit Open Source entwickelt:
Diese Software verwendet die folgenden Open-Source-Bibliotheken. Ihre Lizenzen sind unten zur Information aufgeführt.</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Suche nach Updates...</translation>
    </message>
    <message>
        <source>A new update is available. Open the downloads page to get the installer?</source>
        <translation>Ein neues Update ist verfügbar. Die Downloadseite öffnen, um das Installationsprogramm zu laden?</translation>
    </message>
    <message>
        <source>You&apos;re all set! The latest version is already installed.</source>
        <translation>Alles bestens! Die neueste Version ist bereits installiert.</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Launch minimized.</source>
        <translation>Minimiert starten.</translation>
    </message>
    <message>
        <source>Launch with the main window visible.</source>
        <translation>Mit sichtbarem Hauptfenster starten.</translation>
    </message>
    <message>
        <source>Launch maximized.</source>
        <translation>Maximiert starten.</translation>
    </message>
</context>
<context>
    <name>EyeTracker</name>
    <message>
        <source>Camera access denied. Please go to your System Settings / Privacy and allow Camera access.</source>
        <translation>Kamerazugriff verweigert. Bitte erlauben Sie den Kamerazugriff in den Systemeinstellungen unter Datenschutz.</translation>
    </message>
    <message>
        <source>No camera detected. Please connect a camera or check the current connection.</source>
        <translation>Keine Kamera gefunden. Bitte schließen Sie eine Kamera an oder prüfen Sie die Verbindung.</translation>
    </message>
    <message>
        <source>The selected camera is not available.</source>
        <translation>Die ausgewählte Kamera ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>%1 %2 #%3</source>
        <translation>%1 %2 #%3</translation>
    </message>
    <message>
        <source>Make sure that the camera is not locked by another application.</source>
        <translation>Stellen Sie sicher, dass die Kamera nicht von einer anderen Anwendung belegt ist.</translation>
    </message>
    <message>
        <source>The camera records in an unsupported pixel format 0x%1</source>
        <translation>Die Kamera liefert ein nicht unterstütztes Pixelformat 0x%1</translation>
    </message>
    <message>
        <source>Fatal error: Unable to load file %1</source>
        <translation>Schwerwiegender Fehler: Die Datei %1 kann nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation>Live-Diagramme sind noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation>Berichte sind noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>SettingsGroup</name>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
</context>
<context>
    <name>SettingsGroupApi</name>
    <message>
        <source>API</source>
        <translation>API</translation>
    </message>
    <message>
        <source>Define an API endpoint to receive HTTP requests when a blink is detected.

This advanced option can be used to implement custom logging and analytics or to control IoT-devices. For example to adjust lighting in a smart home scenario.</source>
        <translation>Legen Sie einen API-Endpunkt fest, der bei jedem erkannten Lidschlag eine HTTP-Anfrage erhält.

Mit dieser erweiterten Option lassen sich eigene Protokollierung und Auswertungen umsetzen oder IoT-Geräte steuern, zum Beispiel um im Smart Home die Beleuchtung anzupassen.</translation>
    </message>
    <message>
        <source>See the documentation</source>
        <translation>Siehe Dokumentation</translation>
    </message>
    <message>
        <source>Configure API Endpoint</source>
        <translation>API-Endpunkt konfigurieren</translation>
    </message>
    <message>
        <source>Requests will be logged to:</source>
        <translation>Anfragen werden protokolliert in:</translation>
    </message>
    <message>
        <source>API Endpoint</source>
        <translation>API-Endpunkt</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Preferred method:</source>
        <translation>Bevorzugte Methode:</translation>
    </message>
    <message>
        <source>Custom HTTP parameters (key: value)</source>
        <translation>Eigene HTTP-Parameter (Schlüssel: Wert)</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBlinkalert</name>
    <message>
        <source>Blink Reminder</source>
        <translation>Blinzel-Erinnerung</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBreakreminder</name>
    <message>
        <source>Break Reminder</source>
        <translation>Pausen-Erinnerung</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupCameraSharing</name>
    <message>
        <source>Camera Sharing</source>
        <translation>Kamerafreigabe</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupFacedetection</name>
    <message>
        <source>Face detection</source>
        <translation>Gesichtserkennung</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupGeneral</name>
    <message>
        <source>General Settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Launch when I start my computer:</source>
        <translation>Beim Start des Computers starten:</translation>
    </message>
    <message>
        <source>When clicking X (close window):</source>
        <translation>Beim Klick auf X (Fenster schließen):</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Exit application completely</source>
        <translation>Anwendung vollständig beenden</translation>
    </message>
    <message>
        <source>Automatically check for updates on startup</source>
        <translation>Beim Start automatisch nach Updates suchen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Stop Camera</source>
        <translation>Kamera stoppen</translation>
    </message>
    <message>
        <source>Start Camera</source>
        <translation>Kamera starten</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>A new update is available. Download the installer from our website.</source>
        <translation>Ein neues Update ist verfügbar. Laden Sie das Installationsprogramm von unserer Website herunter.</translation>
    </message>
    <message>
        <source>Open downloads page</source>
        <translation>Downloadseite öffnen</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>Producer</name>
    <message>
        <source>Blink tracking is paused while %1 is active.</source>
        <translation>Die Lidschlagerkennung ist pausiert, solange %1 aktiv ist.</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>API endpoint: </source>
        <translation>API-Endpunkt: </translation>
    </message>
</context>
</TS>
