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
    <name>BPMChart</name>
    <message>
        <source>Blinks Per Minute (BPM)</source>
        <translation>Lidschläge pro Minute (BPM)</translation>
    </message>
    <message>
        <source>Blinks per Minute: %1</source>
        <translation>Lidschläge pro Minute: %1</translation>
    </message>
    <message>
        <source>LOW FRAME RATE - increase lighting, check camera</source>
        <translation>NIEDRIGE BILDRATE - mehr Licht, Kamera prüfen</translation>
    </message>
    <message>
        <source>Blink detection sensitivity %1%2%</source>
        <translation>Empfindlichkeit der Lidschlagerkennung %1%2 %</translation>
    </message>
    <message>
        <source>Blinks: %1    Time on screen: %2:%3    fps:%4    Detection Confidence: %5%    %6</source>
        <translation>Lidschläge: %1    Bildschirmzeit: %2:%3    fps: %4    Erkennungssicherheit: %5 %    %6</translation>
    </message>
    <message>
        <source>ALERTS OFF</source>
        <translation>ERINNERUNGEN AUS</translation>
    </message>
    <message>
        <source>BPM to be determined.</source>
        <translation>BPM noch nicht ermittelt.</translation>
    </message>
    <message>
        <source>No face detected.</source>
        <translation>Kein Gesicht erkannt.</translation>
    </message>
</context>
<context>
    <name>BlinkReport</name>
    <message>
        <source>Screen Time and Eye Blink Patterns</source>
        <translation>Bildschirmzeit und Lidschlagmuster</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Timeframe:</source>
        <translation>Zeitraum:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time on Screen</source>
        <translation>Bildschirmzeit</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>Pausen</translation>
    </message>
    <message>
        <source>Blink Averages</source>
        <translation>Lidschlag-Mittelwerte</translation>
    </message>
    <message>
        <source>Time Below Threshold</source>
        <translation>Zeit unter Schwellenwert</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sitzungen</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>&amp;oslash; per minute</source>
        <translation>&amp;oslash; pro Minute</translation>
    </message>
    <message>
        <source>Duration (ms)</source>
        <translation>Dauer (ms)</translation>
    </message>
    <message>
        <source>Interval (sec)</source>
        <translation>Intervall (s)</translation>
    </message>
    <message>
        <source>Stares/h</source>
        <translation>Starren/h</translation>
    </message>
    <message>
        <source>Alerts/h</source>
        <translation>Alarme/h</translation>
    </message>
    <message>
        <source>Daily Average:</source>
        <translation>Tagesdurchschnitt:</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>Legende:</translation>
    </message>
    <message>
        <source>BPM = blinks per minute, &amp;#8596; = interblink interval in seconds (IBI), @ = average blink duration in milliseconds.</source>
        <translation>BPM = Lidschläge pro Minute, &amp;#8596; = Abstand zwischen zwei Lidschlägen in Sekunden (IBI), @ = durchschnittliche Lidschlagdauer in Millisekunden.</translation>
    </message>
    <message>
        <source>Report Configuration:</source>
        <translation>Berichtseinstellungen:</translation>
    </message>
    <message>
        <source>Summaries are based on sessions with a detection confidence (CF) &gt;= %1%. Low confidence values that have not been omitted are marked with ~. Low confidence can result from unstable face detection, poor lighting, or low camera frame rate.</source>
        <translation>Die Zusammenfassungen beruhen auf Sitzungen mit einer Erkennungssicherheit (CF) &gt;= %1 %. Niedrige Werte, die nicht ausgelassen wurden, sind mit ~ gekennzeichnet. Eine niedrige Erkennungssicherheit kann von instabiler Gesichtserkennung, schlechter Beleuchtung oder einer niedrigen Bildrate der Kamera herrühren.</translation>
    </message>
    <message>
        <source>Sessions separated by less than %1 seconds have been merged into one.</source>
        <translation>Sitzungen, zwischen denen weniger als %1 Sekunden lagen, wurden zu einer zusammengefasst.</translation>
    </message>
    <message>
        <source>Blink rate periods below threshold are expressed as a percentage of total screen time when the blink rate stayed below the user-configured threshold. The periods are cumulative, calculated with approximately 5-second resolution and do not necessarily represent continuous timeframes.</source>
        <translation>Die Zeiten unter dem Schwellenwert geben an, welchen Anteil der gesamten Bildschirmzeit die Lidschlagrate unter dem vom Benutzer eingestellten Schwellenwert blieb. Die Zeiten sind kumuliert, mit einer Auflösung von etwa 5 Sekunden berechnet und stellen nicht unbedingt zusammenhängende Zeiträume dar.</translation>
    </message>
    <message>
        <source>Two blinks with an interblink interval above %1 seconds are classified as a “stare” when the surrounding blink rate (computed over a rolling time window) is below %2 blinks per minute.</source>
        <translation>Zwei Lidschläge mit einem Abstand von mehr als %1 Sekunden gelten als „Starren“, wenn die umgebende Lidschlagrate (über ein gleitendes Zeitfenster berechnet) unter %2 Lidschlägen pro Minute liegt.</translation>
    </message>
    <message>
        <source>Averages are time-weighted. For example, when averaging the blink rate across two days - one with 2 hours and the other with 1 hour of screen time - the 2-hour day contributes two-thirds of the result.</source>
        <translation>Mittelwerte sind zeitgewichtet. Wird zum Beispiel die Lidschlagrate über zwei Tage gemittelt – einen mit 2 Stunden und einen mit 1 Stunde Bildschirmzeit –, trägt der Tag mit 2 Stunden zwei Drittel zum Ergebnis bei.</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <translation>Keine Daten aufgezeichnet.</translation>
    </message>
    <message>
        <source>%1 were spent on screen in %2 %3 (%6 used for analysis). The average blink rate was %4 blinks per minute, with an average duration of %5 milliseconds.</source>
        <translation>Bildschirmzeit: %1 in %2 %3 (davon %6 ausgewertet). Die durchschnittliche Lidschlagrate betrug %4 Lidschläge pro Minute bei einer durchschnittlichen Dauer von %5 Millisekunden.</translation>
    </message>
    <message>
        <source>session</source>
        <translation>Sitzung</translation>
    </message>
    <message>
        <source>sessions</source>
        <translation>Sitzungen</translation>
    </message>
    <message>
        <source>Stares:</source>
        <translation>Starren:</translation>
    </message>
    <message>
        <source>Alerts:</source>
        <translation>Alarme:</translation>
    </message>
    <message>
        <source>*silent*</source>
        <translation>*stumm*</translation>
    </message>
    <message>
        <source>%1 bpm</source>
        <translation>%1 bpm</translation>
    </message>
    <message>
        <source>%1 samples, CF %2%</source>
        <translation>%1 Messwerte, CF %2 %</translation>
    </message>
    <message>
        <source>second</source>
        <translation>Sekunde</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>%1 %2 and %3 %4</source>
        <translation>%1 %2 und %3 %4</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
</context>
<context>
    <name>BlinkReportProducer</name>
    <message>
        <source>The report could not be saved as PDF:
%1</source>
        <translation>Der Bericht konnte nicht als PDF gespeichert werden:
%1</translation>
    </message>
    <message>
        <source>The report could not be prepared for printing.</source>
        <translation>Der Bericht konnte nicht für den Druck vorbereitet werden.</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x1</source>
        <translation>Fehler beim Verbinden mit dem Drucker. 0x1</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x2</source>
        <translation>Fehler beim Verbinden mit dem Drucker. 0x2</translation>
    </message>
    <message>
        <source>Error initializing printer. 0x3</source>
        <translation>Fehler beim Initialisieren des Druckers. 0x3</translation>
    </message>
</context>
<context>
    <name>BlinkWatchdog</name>
    <message>
        <source>You have been on screen for %1 minutes.</source>
        <translation>Sie sind seit %1 Minuten am Bildschirm.</translation>
    </message>
    <message>
        <source>Time for a break!</source>
        <translation>Zeit für eine Pause!</translation>
    </message>
    <message>
        <source>It is %1.</source>
        <translation>Es ist %1 Uhr.</translation>
    </message>
    <message>
        <source>Take a short break and look at something in the distance to relax your eyes.</source>
        <translation>Machen Sie eine kurze Pause und schauen Sie in die Ferne, um Ihre Augen zu entspannen.</translation>
    </message>
    <message>
        <source> (primary)</source>
        <translation> (Hauptbildschirm)</translation>
    </message>
</context>
<context>
    <name>BreakReminderModel</name>
    <message>
        <source>Every minute</source>
        <translation>Jede Minute</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Alle %1 Minuten</translation>
    </message>
</context>
<context>
    <name>CameraList</name>
    <message>
        <source>Recorded video: %1</source>
        <translation>Aufgezeichnetes Video: %1</translation>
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
    <message>
        <source>The recorded video %1 cannot be read.</source>
        <translation>Das aufgezeichnete Video %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The recorded video %1 does not exist.</source>
        <translation>Das aufgezeichnete Video %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation>Das aufgezeichnete Video %1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation>Das aufgezeichnete Video %1 enthält kein Bild, das sich dekodieren lässt.</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation>Das aufgezeichnete Video %1 ändert seine Bildgröße.</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation type="vanished">Live-Diagramme sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Reset detection sensitivity</source>
        <translation>Erkennungsempfindlichkeit zurücksetzen</translation>
    </message>
    <message>
        <source>Blink detection sensitivity</source>
        <translation>Empfindlichkeit der Lidschlagerkennung</translation>
    </message>
    <message>
        <source>Target BPM:</source>
        <translation>Ziel-BPM:</translation>
    </message>
    <message>
        <source>Alerts appear when your blink rate falls below this threshold.
Men blink around 10–15 times per minute; women around 13–18. Start with a lower threshold that feels comfortable to you, then increase it gradually.</source>
        <translation>Erinnerungen erscheinen, wenn Ihre Lidschlagrate unter diesen Schwellenwert fällt.
Männer blinzeln etwa 10–15-mal pro Minute, Frauen etwa 13–18-mal. Beginnen Sie mit einem niedrigeren Schwellenwert, der sich für Sie angenehm anfühlt, und erhöhen Sie ihn dann nach und nach.</translation>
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
        <source>Save</source>
        <translation>Speichern</translation>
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
    <name>RecordedVideoCamera</name>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation type="vanished">Das aufgezeichnete Video %1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation type="vanished">Das aufgezeichnete Video %1 enthält kein Bild, das sich dekodieren lässt.</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation type="vanished">Das aufgezeichnete Video %1 ändert seine Bildgröße.</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation type="vanished">Berichte sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF speichern</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>daily breakdown</source>
        <translation>Aufschlüsselung nach Tagen</translation>
    </message>
    <message>
        <source>Date Format:</source>
        <translation>Datumsformat:</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>TT/MM/JJJJ</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>TT.MM.JJJJ</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/TT/JJJJ</translation>
    </message>
    <message>
        <source>MM.DD.YYYY</source>
        <translation>MM.TT.JJJJ</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>JJJJ/MM/TT</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>JJJJ.MM.TT</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>Track Breaks:</source>
        <translation>Pausen erfassen:</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Track periods with a blink rate below:</source>
        <translation>Zeiten erfassen mit einer Lidschlagrate unter:</translation>
    </message>
    <message>
        <source>Merge sessions with breaks shorter than:</source>
        <translation>Sitzungen zusammenfassen bei Pausen unter:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Exclude sessions with a confidence rating below:</source>
        <translation>Sitzungen ausschließen mit einer Erkennungssicherheit unter:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>ScreenPositionPicker</name>
    <message>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>Screen:</source>
        <translation>Bildschirm:</translation>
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
        <translation type="vanished">Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Play Sound:</source>
        <translation>Ton abspielen:</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Pause between alerts:</source>
        <translation>Pause zwischen Erinnerungen:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Enable Visual Warnings:</source>
        <translation>Visuelle Warnungen aktivieren:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Color Tint:</source>
        <translation>Farbton:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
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
        <translation type="vanished">Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Remind me to take breaks:</source>
        <translation>An Pausen erinnern:</translation>
    </message>
    <message>
        <source>After time spent on screen:</source>
        <translation>Nach Bildschirmzeit von:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Custom timers:</source>
        <translation>Eigene Timer:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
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
        <translation type="vanished">Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Automatic camera release:</source>
        <translation>Kamera automatisch freigeben:</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Automatically release the camera for matching applications</source>
        <translation>Kamera für passende Anwendungen automatisch freigeben</translation>
    </message>
    <message>
        <source>Application patterns:</source>
        <translation>Anwendungsmuster:</translation>
    </message>
    <message>
        <source>Application patterns for automatic camera release</source>
        <translation>Anwendungsmuster für die automatische Kamerafreigabe</translation>
    </message>
    <message>
        <source>When enabled, Palvento pauses tracking and releases the camera whenever an application matching any listed pattern is in the foreground.</source>
        <translation>Wenn aktiviert, pausiert Palvento die Lidschlagerkennung und gibt die Kamera frei, sobald eine Anwendung im Vordergrund ist, die einem der aufgeführten Muster entspricht.</translation>
    </message>
    <message>
        <source>Separate patterns with commas. Matching is case-insensitive; * matches any characters and ? matches one character. Patterns are checked against executable names, bundle identifiers, and application names.</source>
        <translation>Trennen Sie Muster durch Kommas. Groß- und Kleinschreibung wird nicht beachtet; * steht für beliebig viele Zeichen, ? für genau ein Zeichen. Die Muster werden mit Programmdateinamen, Bundle-Kennungen und Anwendungsnamen verglichen.</translation>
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
        <translation type="vanished">Diese Einstellungen sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>When more than one 
face gets detected:</source>
        <translation>Wenn mehr als ein
Gesicht erkannt wird:</translation>
    </message>
    <message>
        <source>Select largest face</source>
        <translation>Größtes Gesicht wählen</translation>
    </message>
    <message>
        <source>Select most centered face</source>
        <translation>Gesicht in der Bildmitte wählen</translation>
    </message>
    <message>
        <source>Measure BPM over:</source>
        <translation>BPM messen über:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Limit Framerate:</source>
        <translation>Bildrate begrenzen:</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>Capture Resolution:</source>
        <translation>Aufnahmeauflösung:</translation>
    </message>
    <message>
        <source>320x240 - low cpu usage</source>
        <translation>320x240 - geringe CPU-Last</translation>
    </message>
    <message>
        <source>640x480 - medium cpu usage</source>
        <translation>640x480 - mittlere CPU-Last</translation>
    </message>
    <message>
        <source>1280x720 - high cpu usage</source>
        <translation>1280x720 - hohe CPU-Last</translation>
    </message>
    <message>
        <source>Low-light behavior:</source>
        <translation>Bei wenig Licht:</translation>
    </message>
    <message>
        <source>Disable low-light compensation</source>
        <translation>Schwachlichtausgleich deaktivieren</translation>
    </message>
    <message>
        <source>Disable low-light compensation (if supported)</source>
        <translation>Schwachlichtausgleich deaktivieren (falls unterstützt)</translation>
    </message>
    <message>
        <source>Low-light compensation may lower the frame rate to allow longer exposures. If the camera and driver support it, this setting asks the driver to keep the frame rate constant.</source>
        <translation>Der Schwachlichtausgleich kann die Bildrate senken, um längere Belichtungszeiten zu ermöglichen. Wenn Kamera und Treiber es unterstützen, bittet diese Einstellung den Treiber, die Bildrate konstant zu halten.</translation>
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
    <name>SoundController</name>
    <message>
        <source>&lt;deactivated&gt;</source>
        <translation>&lt;deaktiviert&gt;</translation>
    </message>
</context>
<context>
    <name>TimestampList</name>
    <message>
        <source>Add Timer</source>
        <translation>Timer hinzufügen</translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation>Täglich um %1</translation>
    </message>
    <message>
        <source>Edit Timer</source>
        <translation>Timer bearbeiten</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Regelmäßig</translation>
    </message>
    <message>
        <source>Once per Day</source>
        <translation>Einmal täglich</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>At</source>
        <translation>Um</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Alert Title</source>
        <translation>Titel der Erinnerung</translation>
    </message>
    <message>
        <source>(optional)</source>
        <translation>(optional)</translation>
    </message>
    <message>
        <source>Alert Text</source>
        <translation>Text der Erinnerung</translation>
    </message>
    <message>
        <source>Delete this timer</source>
        <translation>Diesen Timer löschen</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Error while checking %1 for updates. Please check your internet connection.</source>
        <translation>Fehler bei der Suche nach Updates auf %1. Bitte prüfen Sie Ihre Internetverbindung.</translation>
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
</TS>
