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
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation>Les graphiques en direct ne sont pas encore disponibles.</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation>Les rapports ne sont pas encore disponibles.</translation>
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
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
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
        <translation>Ces paramètres ne sont pas encore disponibles.</translation>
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
        <translation>Ces paramètres ne sont pas encore disponibles.</translation>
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
        <translation>Ces paramètres ne sont pas encore disponibles.</translation>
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
        <translation>Ces paramètres ne sont pas encore disponibles.</translation>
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
</TS>
