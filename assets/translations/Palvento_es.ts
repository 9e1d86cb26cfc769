<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Credits and Acknowledgments</source>
        <translation>Créditos y agradecimientos</translation>
    </message>
    <message>
        <source>Made by WDX</source>
        <translation>Creado por WDX</translation>
    </message>
    <message>
        <source>Open logfile location...</source>
        <translation>Abrir carpeta de registros...</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Built with Open Source:
This software uses the following open-source libraries. Their licenses are provided below for reference.</source>
        <translation>Creado con código abierto:
Este software utiliza las siguientes bibliotecas de código abierto. Sus licencias se incluyen a continuación como referencia.</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Buscando actualizaciones...</translation>
    </message>
    <message>
        <source>A new update is available. Open the downloads page to get the installer?</source>
        <translation>Hay una nueva actualización disponible. ¿Abrir la página de descargas para obtener el instalador?</translation>
    </message>
    <message>
        <source>You&apos;re all set! The latest version is already installed.</source>
        <translation>¡Todo listo! Ya tiene instalada la versión más reciente.</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Launch minimized.</source>
        <translation>Iniciar minimizado.</translation>
    </message>
    <message>
        <source>Launch with the main window visible.</source>
        <translation>Iniciar con la ventana principal visible.</translation>
    </message>
    <message>
        <source>Launch maximized.</source>
        <translation>Iniciar maximizado.</translation>
    </message>
</context>
<context>
    <name>EyeTracker</name>
    <message>
        <source>Camera access denied. Please go to your System Settings / Privacy and allow Camera access.</source>
        <translation>Acceso a la cámara denegado. Vaya a Configuración del sistema / Privacidad y permita el acceso a la cámara.</translation>
    </message>
    <message>
        <source>No camera detected. Please connect a camera or check the current connection.</source>
        <translation>No se ha detectado ninguna cámara. Conecte una cámara o compruebe la conexión.</translation>
    </message>
    <message>
        <source>The selected camera is not available.</source>
        <translation>La cámara seleccionada no está disponible.</translation>
    </message>
    <message>
        <source>%1 %2 #%3</source>
        <translation>%1 %2 #%3</translation>
    </message>
    <message>
        <source>Make sure that the camera is not locked by another application.</source>
        <translation>Asegúrese de que la cámara no esté bloqueada por otra aplicación.</translation>
    </message>
    <message>
        <source>The camera records in an unsupported pixel format 0x%1</source>
        <translation>La cámara graba en un formato de píxel no compatible 0x%1</translation>
    </message>
    <message>
        <source>Fatal error: Unable to load file %1</source>
        <translation>Error grave: no se puede cargar el archivo %1</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation>Los gráficos en vivo aún no están disponibles.</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation>Los informes aún no están disponibles.</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>SettingsGroup</name>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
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
        <translation>Defina un punto de conexión de API que reciba solicitudes HTTP cuando se detecte un parpadeo.

Esta opción avanzada permite implementar registros y análisis personalizados o controlar dispositivos IoT, por ejemplo para ajustar la iluminación en un hogar inteligente.</translation>
    </message>
    <message>
        <source>See the documentation</source>
        <translation>Consulte la documentación</translation>
    </message>
    <message>
        <source>Configure API Endpoint</source>
        <translation>Configurar punto de conexión de API</translation>
    </message>
    <message>
        <source>Requests will be logged to:</source>
        <translation>Las solicitudes se registrarán en:</translation>
    </message>
    <message>
        <source>API Endpoint</source>
        <translation>Punto de conexión de API</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Preferred method:</source>
        <translation>Método preferido:</translation>
    </message>
    <message>
        <source>Custom HTTP parameters (key: value)</source>
        <translation>Parámetros HTTP personalizados (clave: valor)</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBlinkalert</name>
    <message>
        <source>Blink Reminder</source>
        <translation>Recordatorio de parpadeo</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Estos ajustes aún no están disponibles.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBreakreminder</name>
    <message>
        <source>Break Reminder</source>
        <translation>Recordatorio de pausas</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Estos ajustes aún no están disponibles.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupCameraSharing</name>
    <message>
        <source>Camera Sharing</source>
        <translation>Uso compartido de la cámara</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Estos ajustes aún no están disponibles.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupFacedetection</name>
    <message>
        <source>Face detection</source>
        <translation>Detección de rostros</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>Estos ajustes aún no están disponibles.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupGeneral</name>
    <message>
        <source>General Settings</source>
        <translation>Ajustes generales</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Launch when I start my computer:</source>
        <translation>Iniciar al encender el ordenador:</translation>
    </message>
    <message>
        <source>When clicking X (close window):</source>
        <translation>Al hacer clic en X (cerrar ventana):</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>Minimizar a la bandeja del sistema</translation>
    </message>
    <message>
        <source>Exit application completely</source>
        <translation>Salir completamente de la aplicación</translation>
    </message>
    <message>
        <source>Automatically check for updates on startup</source>
        <translation>Buscar actualizaciones automáticamente al iniciar</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Live</source>
        <translation>En vivo</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Stop Camera</source>
        <translation>Detener cámara</translation>
    </message>
    <message>
        <source>Start Camera</source>
        <translation>Iniciar cámara</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>A new update is available. Download the installer from our website.</source>
        <translation>Hay una nueva actualización disponible. Descargue el instalador desde nuestro sitio web.</translation>
    </message>
    <message>
        <source>Open downloads page</source>
        <translation>Abrir página de descargas</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>Producer</name>
    <message>
        <source>Blink tracking is paused while %1 is active.</source>
        <translation>El seguimiento del parpadeo está en pausa mientras %1 esté activo.</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>API endpoint: </source>
        <translation>Punto de conexión de API: </translation>
    </message>
</context>
</TS>
