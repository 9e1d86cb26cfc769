<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Credits and Acknowledgments</source>
        <translation>Crédits et remerciements</translation>
    </message>
    <message>
        <source>Made by WDX</source>
        <translation>Conçu par WDX</translation>
    </message>
    <message>
        <source>Open logfile location...</source>
        <translation>Ouvrir le dossier des journaux...</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Built with Open Source:
This software uses the following open-source libraries. Their licenses are provided below for reference.</source>
        <translation>Conçu avec des logiciels libres :
Ce logiciel utilise les bibliothèques open source suivantes. Leurs licences figurent ci-dessous à titre de référence.</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Recherche de mises à jour...</translation>
    </message>
    <message>
        <source>A new update is available. Open the downloads page to get the installer?</source>
        <translation>Une nouvelle mise à jour est disponible. Ouvrir la page de téléchargement pour obtenir le programme d&apos;installation ?</translation>
    </message>
    <message>
        <source>You&apos;re all set! The latest version is already installed.</source>
        <translation>Tout est en ordre ! La dernière version est déjà installée.</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Launch minimized.</source>
        <translation>Démarrer réduit.</translation>
    </message>
    <message>
        <source>Launch with the main window visible.</source>
        <translation>Démarrer avec la fenêtre principale visible.</translation>
    </message>
    <message>
        <source>Launch maximized.</source>
        <translation>Démarrer agrandi.</translation>
    </message>
</context>
<context>
    <name>BPMChart</name>
    <message>
        <source>Blinks Per Minute (BPM)</source>
        <translation>Clignements par minute (BPM)</translation>
    </message>
    <message>
        <source>Blinks per Minute: %1</source>
        <translation>Clignements par minute : %1</translation>
    </message>
    <message>
        <source>LOW FRAME RATE - increase lighting, check camera</source>
        <translation>FRÉQUENCE D&apos;IMAGES FAIBLE - plus de lumière, vérifiez la caméra</translation>
    </message>
    <message>
        <source>Blink detection sensitivity %1%2%</source>
        <translation>Sensibilité de détection des clignements %1%2 %</translation>
    </message>
    <message>
        <source>Blinks: %1    Time on screen: %2:%3    fps:%4    Detection Confidence: %5%    %6</source>
        <translation>Clignements : %1    Temps d&apos;écran : %2:%3    i/s : %4    Fiabilité de détection : %5 %    %6</translation>
    </message>
    <message>
        <source>ALERTS OFF</source>
        <translation>ALERTES DÉSACTIVÉES</translation>
    </message>
    <message>
        <source>BPM to be determined.</source>
        <translation>BPM pas encore déterminé.</translation>
    </message>
    <message>
        <source>No face detected.</source>
        <translation>Aucun visage détecté.</translation>
    </message>
</context>
<context>
    <name>BlinkReport</name>
    <message>
        <source>Screen Time and Eye Blink Patterns</source>
        <translation>Temps d&apos;écran et profils de clignement</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Timeframe:</source>
        <translation>Période :</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time on Screen</source>
        <translation>Temps d&apos;écran</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>Pauses</translation>
    </message>
    <message>
        <source>Blink Averages</source>
        <translation>Moyennes de clignement</translation>
    </message>
    <message>
        <source>Time Below Threshold</source>
        <translation>Temps sous le seuil</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>Moy.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>&amp;oslash; per minute</source>
        <translation>&amp;oslash; par minute</translation>
    </message>
    <message>
        <source>Duration (ms)</source>
        <translation>Durée (ms)</translation>
    </message>
    <message>
        <source>Interval (sec)</source>
        <translation>Intervalle (s)</translation>
    </message>
    <message>
        <source>Stares/h</source>
        <translation>Regards fixes/h</translation>
    </message>
    <message>
        <source>Alerts/h</source>
        <translation>Alertes/h</translation>
    </message>
    <message>
        <source>Daily Average:</source>
        <translation>Moyenne quotidienne :</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>Légende :</translation>
    </message>
    <message>
        <source>BPM = blinks per minute, &amp;#8596; = interblink interval in seconds (IBI), @ = average blink duration in milliseconds.</source>
        <translation>BPM = clignements par minute, &amp;#8596; = intervalle entre clignements en secondes (IBI), @ = durée moyenne d&apos;un clignement en millisecondes.</translation>
    </message>
    <message>
        <source>Report Configuration:</source>
        <translation>Configuration du rapport :</translation>
    </message>
    <message>
        <source>Summaries are based on sessions with a detection confidence (CF) &gt;= %1%. Low confidence values that have not been omitted are marked with ~. Low confidence can result from unstable face detection, poor lighting, or low camera frame rate.</source>
        <translation>Les synthèses reposent sur les sessions dont la fiabilité de détection (CF) est &gt;= %1 %. Les valeurs de fiabilité faibles qui n&apos;ont pas été écartées sont marquées d&apos;un ~. Une fiabilité faible peut venir d&apos;une détection du visage instable, d&apos;un mauvais éclairage ou d&apos;une fréquence d&apos;images trop basse de la caméra.</translation>
    </message>
    <message>
        <source>Sessions separated by less than %1 seconds have been merged into one.</source>
        <translation>Les sessions séparées de moins de %1 secondes ont été fusionnées en une seule.</translation>
    </message>
    <message>
        <source>Blink rate periods below threshold are expressed as a percentage of total screen time when the blink rate stayed below the user-configured threshold. The periods are cumulative, calculated with approximately 5-second resolution and do not necessarily represent continuous timeframes.</source>
        <translation>Les périodes sous le seuil indiquent, en pourcentage du temps d&apos;écran total, le temps pendant lequel la fréquence de clignement est restée sous le seuil choisi par l&apos;utilisateur. Ces périodes sont cumulées, calculées avec une résolution d&apos;environ 5 secondes et ne correspondent pas forcément à des intervalles continus.</translation>
    </message>
    <message>
        <source>Two blinks with an interblink interval above %1 seconds are classified as a “stare” when the surrounding blink rate (computed over a rolling time window) is below %2 blinks per minute.</source>
        <translation>Deux clignements séparés de plus de %1 secondes sont classés comme « regard fixe » lorsque la fréquence de clignement environnante (calculée sur une fenêtre glissante) est inférieure à %2 clignements par minute.</translation>
    </message>
    <message>
        <source>Averages are time-weighted. For example, when averaging the blink rate across two days - one with 2 hours and the other with 1 hour of screen time - the 2-hour day contributes two-thirds of the result.</source>
        <translation>Les moyennes sont pondérées par la durée. Par exemple, pour la moyenne de la fréquence de clignement sur deux jours, l&apos;un avec 2 heures et l&apos;autre avec 1 heure de temps d&apos;écran, le jour de 2 heures compte pour les deux tiers du résultat.</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <translation>Aucune donnée enregistrée.</translation>
    </message>
    <message>
        <source>%1 were spent on screen in %2 %3 (%6 used for analysis). The average blink rate was %4 blinks per minute, with an average duration of %5 milliseconds.</source>
        <translation>Temps passé devant l&apos;écran : %1 en %2 %3 (sessions analysées : %6). La fréquence moyenne de clignement était de %4 clignements par minute, pour une durée moyenne de %5 millisecondes.</translation>
    </message>
    <message>
        <source>session</source>
        <translation>session</translation>
    </message>
    <message>
        <source>sessions</source>
        <translation>sessions</translation>
    </message>
    <message>
        <source>Stares:</source>
        <translation>Regards fixes :</translation>
    </message>
    <message>
        <source>Alerts:</source>
        <translation>Alertes :</translation>
    </message>
    <message>
        <source>*silent*</source>
        <translation>*muet*</translation>
    </message>
    <message>
        <source>%1 bpm</source>
        <translation>%1 bpm</translation>
    </message>
    <message>
        <source>%1 samples, CF %2%</source>
        <translation>%1 échantillons, CF %2 %</translation>
    </message>
    <message>
        <source>second</source>
        <translation>seconde</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>%1 %2 and %3 %4</source>
        <translation>%1 %2 et %3 %4</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>heure</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>heures</translation>
    </message>
</context>
<context>
    <name>BlinkReportProducer</name>
    <message>
        <source>The report could not be saved as PDF:
%1</source>
        <translation>Le rapport n&apos;a pas pu être enregistré en PDF :
%1</translation>
    </message>
    <message>
        <source>The report could not be prepared for printing.</source>
        <translation>Le rapport n&apos;a pas pu être préparé pour l&apos;impression.</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x1</source>
        <translation>Erreur de connexion à l&apos;imprimante. 0x1</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x2</source>
        <translation>Erreur de connexion à l&apos;imprimante. 0x2</translation>
    </message>
    <message>
        <source>Error initializing printer. 0x3</source>
        <translation>Erreur d&apos;initialisation de l&apos;imprimante. 0x3</translation>
    </message>
</context>
<context>
    <name>BlinkWatchdog</name>
    <message>
        <source>You have been on screen for %1 minutes.</source>
        <translation>Vous êtes devant l&apos;écran depuis %1 minutes.</translation>
    </message>
    <message>
        <source>Time for a break!</source>
        <translation>C&apos;est l&apos;heure de faire une pause !</translation>
    </message>
    <message>
        <source>It is %1.</source>
        <translation>Il est %1.</translation>
    </message>
    <message>
        <source>Take a short break and look at something in the distance to relax your eyes.</source>
        <translation>Faites une courte pause et regardez au loin pour reposer vos yeux.</translation>
    </message>
    <message>
        <source> (primary)</source>
        <translation> (principal)</translation>
    </message>
</context>
<context>
    <name>BreakReminderModel</name>
    <message>
        <source>Every minute</source>
        <translation>Toutes les minutes</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Toutes les %1 minutes</translation>
    </message>
</context>
<context>
    <name>CameraList</name>
    <message>
        <source>Recorded video: %1</source>
        <translation>Vidéo enregistrée : %1</translation>
    </message>
</context>
<context>
    <name>EyeTracker</name>
    <message>
        <source>Camera access denied. Please go to your System Settings / Privacy and allow Camera access.</source>
        <translation>Accès à la caméra refusé. Ouvrez les Réglages du système / Confidentialité et autorisez l&apos;accès à la caméra.</translation>
    </message>
    <message>
        <source>No camera detected. Please connect a camera or check the current connection.</source>
        <translation>Aucune caméra détectée. Branchez une caméra ou vérifiez la connexion.</translation>
    </message>
    <message>
        <source>The selected camera is not available.</source>
        <translation>La caméra sélectionnée n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>%1 %2 #%3</source>
        <translation>%1 %2 #%3</translation>
    </message>
    <message>
        <source>Make sure that the camera is not locked by another application.</source>
        <translation>Vérifiez que la caméra n&apos;est pas utilisée par une autre application.</translation>
    </message>
    <message>
        <source>The camera records in an unsupported pixel format 0x%1</source>
        <translation>La caméra enregistre dans un format de pixel non pris en charge 0x%1</translation>
    </message>
    <message>
        <source>Fatal error: Unable to load file %1</source>
        <translation>Erreur fatale : impossible de charger le fichier %1</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be read.</source>
        <translation>Impossible de lire la vidéo enregistrée %1.</translation>
    </message>
    <message>
        <source>The recorded video %1 does not exist.</source>
        <translation>La vidéo enregistrée %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation>Impossible d&apos;ouvrir la vidéo enregistrée %1.</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation>La vidéo enregistrée %1 ne contient aucune image décodable.</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation>La vidéo enregistrée %1 change de taille d&apos;image.</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation type="vanished">Les graphiques en direct ne sont pas encore disponibles.</translation>
    </message>
    <message>
        <source>Reset detection sensitivity</source>
        <translation>Réinitialiser la sensibilité de détection</translation>
    </message>
    <message>
        <source>Blink detection sensitivity</source>
        <translation>Sensibilité de détection des clignements</translation>
    </message>
    <message>
        <source>Target BPM:</source>
        <translation>BPM cible :</translation>
    </message>
    <message>
        <source>Alerts appear when your blink rate falls below this threshold.
Men blink around 10–15 times per minute; women around 13–18. Start with a lower threshold that feels comfortable to you, then increase it gradually.</source>
        <translation>Les alertes apparaissent lorsque votre fréquence de clignement passe sous ce seuil.
Les hommes clignent des yeux environ 10 à 15 fois par minute, les femmes environ 13 à 18. Commencez par un seuil plus bas qui vous semble confortable, puis augmentez-le progressivement.</translation>
    </message>
</context>
<context>
    <name>Producer</name>
    <message>
        <source>Blink tracking is paused while %1 is active.</source>
        <translation>Le suivi des clignements est suspendu tant que %1 est actif.</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>API endpoint: </source>
        <translation>Point de terminaison d&apos;API : </translation>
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
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>RecordedVideoCamera</name>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation type="vanished">Impossible d&apos;ouvrir la vidéo enregistrée %1.</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation type="vanished">La vidéo enregistrée %1 ne contient aucune image décodable.</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation type="vanished">La vidéo enregistrée %1 change de taille d&apos;image.</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation type="vanished">Les rapports ne sont pas encore disponibles.</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Créer le rapport</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>Options avancées</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Du :</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Au :</translation>
    </message>
    <message>
        <source>daily breakdown</source>
        <translation>détail par jour</translation>
    </message>
    <message>
        <source>Date Format:</source>
        <translation>Format de date :</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>JJ/MM/AAAA</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>JJ.MM.AAAA</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/JJ/AAAA</translation>
    </message>
    <message>
        <source>MM.DD.YYYY</source>
        <translation>MM.JJ.AAAA</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>AAAA/MM/JJ</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>AAAA.MM.JJ</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>facultatif</translation>
    </message>
    <message>
        <source>Track Breaks:</source>
        <translation>Suivre les pauses :</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Track periods with a blink rate below:</source>
        <translation>Suivre les périodes où la fréquence de clignement est inférieure à :</translation>
    </message>
    <message>
        <source>Merge sessions with breaks shorter than:</source>
        <translation>Fusionner les sessions séparées par moins de :</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Exclude sessions with a confidence rating below:</source>
        <translation>Exclure les sessions dont la fiabilité est inférieure à :</translation>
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
        <translation>Écran :</translation>
    </message>
</context>
<context>
    <name>SettingsGroup</name>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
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
        <translation>Définissez un point de terminaison d&apos;API qui reçoit des requêtes HTTP lorsqu&apos;un clignement est détecté.

Cette option avancée permet de mettre en place une journalisation et des analyses personnalisées ou de piloter des appareils connectés, par exemple pour ajuster l&apos;éclairage d&apos;une maison intelligente.</translation>
    </message>
    <message>
        <source>See the documentation</source>
        <translation>Voir la documentation</translation>
    </message>
    <message>
        <source>Configure API Endpoint</source>
        <translation>Configurer le point de terminaison</translation>
    </message>
    <message>
        <source>Requests will be logged to:</source>
        <translation>Les requêtes sont journalisées dans :</translation>
    </message>
    <message>
        <source>API Endpoint</source>
        <translation>Point de terminaison d&apos;API</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL :</translation>
    </message>
    <message>
        <source>Preferred method:</source>
        <translation>Méthode préférée :</translation>
    </message>
    <message>
        <source>Custom HTTP parameters (key: value)</source>
        <translation>Paramètres HTTP personnalisés (clé : valeur)</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBlinkalert</name>
    <message>
        <source>Blink Reminder</source>
        <translation>Rappel de clignement</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">Ces paramètres ne sont pas encore disponibles.</translation>
    </message>
    <message>
        <source>Play Sound:</source>
        <translation>Jouer un son :</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volume :</translation>
    </message>
    <message>
        <source>Pause between alerts:</source>
        <translation>Pause entre les alertes :</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Enable Visual Warnings:</source>
        <translation>Activer les alertes visuelles :</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Color Tint:</source>
        <translation>Teinte :</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBreakreminder</name>
    <message>
        <source>Break Reminder</source>
        <translation>Rappel de pause</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">Ces paramètres ne sont pas encore disponibles.</translation>
    </message>
    <message>
        <source>Remind me to take breaks:</source>
        <translation>Me rappeler de faire des pauses :</translation>
    </message>
    <message>
        <source>After time spent on screen:</source>
        <translation>Après un temps d&apos;écran de :</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Custom timers:</source>
        <translation>Minuteurs personnalisés :</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
</context>
<context>
    <name>SettingsGroupCameraSharing</name>
    <message>
        <source>Camera Sharing</source>
        <translation>Partage de la caméra</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">Ces paramètres ne sont pas encore disponibles.</translation>
    </message>
    <message>
        <source>Automatic camera release:</source>
        <translation>Libération automatique de la caméra :</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Automatically release the camera for matching applications</source>
        <translation>Libérer automatiquement la caméra pour les applications correspondantes</translation>
    </message>
    <message>
        <source>Application patterns:</source>
        <translation>Modèles d&apos;application :</translation>
    </message>
    <message>
        <source>Application patterns for automatic camera release</source>
        <translation>Modèles d&apos;application pour la libération automatique de la caméra</translation>
    </message>
    <message>
        <source>When enabled, Palvento pauses tracking and releases the camera whenever an application matching any listed pattern is in the foreground.</source>
        <translation>Lorsque cette option est activée, Palvento suspend le suivi et libère la caméra chaque fois qu&apos;une application correspondant à l&apos;un des modèles listés est au premier plan.</translation>
    </message>
    <message>
        <source>Separate patterns with commas. Matching is case-insensitive; * matches any characters and ? matches one character. Patterns are checked against executable names, bundle identifiers, and application names.</source>
        <translation>Séparez les modèles par des virgules. La casse n&apos;est pas prise en compte ; * remplace n&apos;importe quelle suite de caractères et ? un seul caractère. Les modèles sont comparés aux noms des exécutables, aux identifiants de bundle et aux noms des applications.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupFacedetection</name>
    <message>
        <source>Face detection</source>
        <translation>Détection du visage</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">Ces paramètres ne sont pas encore disponibles.</translation>
    </message>
    <message>
        <source>When more than one 
face gets detected:</source>
        <translation>Si plusieurs visages
sont détectés :</translation>
    </message>
    <message>
        <source>Select largest face</source>
        <translation>Choisir le plus grand visage</translation>
    </message>
    <message>
        <source>Select most centered face</source>
        <translation>Choisir le visage le plus centré</translation>
    </message>
    <message>
        <source>Measure BPM over:</source>
        <translation>Mesurer le BPM sur :</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Limit Framerate:</source>
        <translation>Limiter la fréquence d&apos;images :</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>i/s</translation>
    </message>
    <message>
        <source>Capture Resolution:</source>
        <translation>Résolution de capture :</translation>
    </message>
    <message>
        <source>320x240 - low cpu usage</source>
        <translation>320x240 - charge CPU faible</translation>
    </message>
    <message>
        <source>640x480 - medium cpu usage</source>
        <translation>640x480 - charge CPU moyenne</translation>
    </message>
    <message>
        <source>1280x720 - high cpu usage</source>
        <translation>1280x720 - charge CPU élevée</translation>
    </message>
    <message>
        <source>Low-light behavior:</source>
        <translation>En faible luminosité :</translation>
    </message>
    <message>
        <source>Disable low-light compensation</source>
        <translation>Désactiver la compensation de faible luminosité</translation>
    </message>
    <message>
        <source>Disable low-light compensation (if supported)</source>
        <translation>Désactiver la compensation de faible luminosité (si prise en charge)</translation>
    </message>
    <message>
        <source>Low-light compensation may lower the frame rate to allow longer exposures. If the camera and driver support it, this setting asks the driver to keep the frame rate constant.</source>
        <translation>La compensation de faible luminosité peut réduire la fréquence d&apos;images pour allonger le temps d&apos;exposition. Si la caméra et le pilote le permettent, ce réglage demande au pilote de maintenir une fréquence d&apos;images constante.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupGeneral</name>
    <message>
        <source>General Settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Launch when I start my computer:</source>
        <translation>Lancer au démarrage de l&apos;ordinateur :</translation>
    </message>
    <message>
        <source>When clicking X (close window):</source>
        <translation>En cliquant sur X (fermer la fenêtre) :</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>Exit application completely</source>
        <translation>Quitter complètement l&apos;application</translation>
    </message>
    <message>
        <source>Automatically check for updates on startup</source>
        <translation>Rechercher automatiquement les mises à jour au démarrage</translation>
    </message>
</context>
<context>
    <name>SoundController</name>
    <message>
        <source>&lt;deactivated&gt;</source>
        <translation>&lt;désactivé&gt;</translation>
    </message>
</context>
<context>
    <name>TimestampList</name>
    <message>
        <source>Add Timer</source>
        <translation>Ajouter un minuteur</translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation>Tous les jours à %1</translation>
    </message>
    <message>
        <source>Edit Timer</source>
        <translation>Modifier le minuteur</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Planification</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Périodique</translation>
    </message>
    <message>
        <source>Once per Day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Toutes les</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>At</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Alert Title</source>
        <translation>Titre de l&apos;alerte</translation>
    </message>
    <message>
        <source>(optional)</source>
        <translation>(facultatif)</translation>
    </message>
    <message>
        <source>Alert Text</source>
        <translation>Texte de l&apos;alerte</translation>
    </message>
    <message>
        <source>Delete this timer</source>
        <translation>Supprimer ce minuteur</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Error while checking %1 for updates. Please check your internet connection.</source>
        <translation>Erreur lors de la recherche de mises à jour sur %1. Vérifiez votre connexion Internet.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Live</source>
        <translation>En direct</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Stop Camera</source>
        <translation>Arrêter la caméra</translation>
    </message>
    <message>
        <source>Start Camera</source>
        <translation>Démarrer la caméra</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>A new update is available. Download the installer from our website.</source>
        <translation>Une nouvelle mise à jour est disponible. Téléchargez le programme d&apos;installation sur notre site web.</translation>
    </message>
    <message>
        <source>Open downloads page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
</TS>
