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
    <name>BPMChart</name>
    <message>
        <source>Blinks Per Minute (BPM)</source>
        <translation>Parpadeos por minuto (BPM)</translation>
    </message>
    <message>
        <source>Blinks per Minute: %1</source>
        <translation>Parpadeos por minuto: %1</translation>
    </message>
    <message>
        <source>LOW FRAME RATE - increase lighting, check camera</source>
        <translation>FRECUENCIA DE FOTOGRAMAS BAJA - más luz, revise la cámara</translation>
    </message>
    <message>
        <source>Blink detection sensitivity %1%2%</source>
        <translation>Sensibilidad de detección de parpadeo %1%2 %</translation>
    </message>
    <message>
        <source>Blinks: %1    Time on screen: %2:%3    fps:%4    Detection Confidence: %5%    %6</source>
        <translation>Parpadeos: %1    Tiempo de pantalla: %2:%3    fps: %4    Confianza de detección: %5 %    %6</translation>
    </message>
    <message>
        <source>ALERTS OFF</source>
        <translation>AVISOS DESACTIVADOS</translation>
    </message>
    <message>
        <source>BPM to be determined.</source>
        <translation>BPM aún sin determinar.</translation>
    </message>
    <message>
        <source>No face detected.</source>
        <translation>No se ha detectado ningún rostro.</translation>
    </message>
</context>
<context>
    <name>BlinkReport</name>
    <message>
        <source>Screen Time and Eye Blink Patterns</source>
        <translation>Tiempo de pantalla y patrones de parpadeo</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Timeframe:</source>
        <translation>Periodo:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Time on Screen</source>
        <translation>Tiempo de pantalla</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>Pausas</translation>
    </message>
    <message>
        <source>Blink Averages</source>
        <translation>Promedios de parpadeo</translation>
    </message>
    <message>
        <source>Time Below Threshold</source>
        <translation>Tiempo bajo el umbral</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sesiones</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx.</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>&amp;oslash; per minute</source>
        <translation>&amp;oslash; por minuto</translation>
    </message>
    <message>
        <source>Duration (ms)</source>
        <translation>Duración (ms)</translation>
    </message>
    <message>
        <source>Interval (sec)</source>
        <translation>Intervalo (s)</translation>
    </message>
    <message>
        <source>Stares/h</source>
        <translation>Miradas fijas/h</translation>
    </message>
    <message>
        <source>Alerts/h</source>
        <translation>Avisos/h</translation>
    </message>
    <message>
        <source>Daily Average:</source>
        <translation>Media diaria:</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>Leyenda:</translation>
    </message>
    <message>
        <source>BPM = blinks per minute, &amp;#8596; = interblink interval in seconds (IBI), @ = average blink duration in milliseconds.</source>
        <translation>BPM = parpadeos por minuto, &amp;#8596; = intervalo entre parpadeos en segundos (IBI), @ = duración media del parpadeo en milisegundos.</translation>
    </message>
    <message>
        <source>Report Configuration:</source>
        <translation>Configuración del informe:</translation>
    </message>
    <message>
        <source>Summaries are based on sessions with a detection confidence (CF) &gt;= %1%. Low confidence values that have not been omitted are marked with ~. Low confidence can result from unstable face detection, poor lighting, or low camera frame rate.</source>
        <translation>Los resúmenes se basan en sesiones con una confianza de detección (CF) &gt;= %1 %. Los valores de confianza bajos que no se han omitido se marcan con ~. Una confianza baja puede deberse a una detección facial inestable, a una iluminación deficiente o a una frecuencia de fotogramas baja de la cámara.</translation>
    </message>
    <message>
        <source>Sessions separated by less than %1 seconds have been merged into one.</source>
        <translation>Las sesiones separadas por menos de %1 segundos se han unido en una sola.</translation>
    </message>
    <message>
        <source>Blink rate periods below threshold are expressed as a percentage of total screen time when the blink rate stayed below the user-configured threshold. The periods are cumulative, calculated with approximately 5-second resolution and do not necessarily represent continuous timeframes.</source>
        <translation>Los periodos por debajo del umbral se expresan como porcentaje del tiempo total de pantalla durante el que la frecuencia de parpadeo se mantuvo por debajo del umbral configurado por el usuario. Los periodos son acumulativos, se calculan con una resolución aproximada de 5 segundos y no representan necesariamente intervalos continuos.</translation>
    </message>
    <message>
        <source>Two blinks with an interblink interval above %1 seconds are classified as a “stare” when the surrounding blink rate (computed over a rolling time window) is below %2 blinks per minute.</source>
        <translation>Dos parpadeos separados por más de %1 segundos se clasifican como «mirada fija» cuando la frecuencia de parpadeo circundante (calculada en una ventana de tiempo móvil) es inferior a %2 parpadeos por minuto.</translation>
    </message>
    <message>
        <source>Averages are time-weighted. For example, when averaging the blink rate across two days - one with 2 hours and the other with 1 hour of screen time - the 2-hour day contributes two-thirds of the result.</source>
        <translation>Los promedios están ponderados por tiempo. Por ejemplo, al promediar la frecuencia de parpadeo de dos días (uno con 2 horas y otro con 1 hora de tiempo de pantalla), el día de 2 horas aporta dos tercios del resultado.</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <translation>No hay datos registrados.</translation>
    </message>
    <message>
        <source>%1 were spent on screen in %2 %3 (%6 used for analysis). The average blink rate was %4 blinks per minute, with an average duration of %5 milliseconds.</source>
        <translation>Tiempo frente a la pantalla: %1 en %2 %3 (sesiones analizadas: %6). La frecuencia media de parpadeo fue de %4 parpadeos por minuto, con una duración media de %5 milisegundos.</translation>
    </message>
    <message>
        <source>session</source>
        <translation>sesión</translation>
    </message>
    <message>
        <source>sessions</source>
        <translation>sesiones</translation>
    </message>
    <message>
        <source>Stares:</source>
        <translation>Miradas fijas:</translation>
    </message>
    <message>
        <source>Alerts:</source>
        <translation>Avisos:</translation>
    </message>
    <message>
        <source>*silent*</source>
        <translation>*silencio*</translation>
    </message>
    <message>
        <source>%1 bpm</source>
        <translation>%1 bpm</translation>
    </message>
    <message>
        <source>%1 samples, CF %2%</source>
        <translation>%1 muestras, CF %2 %</translation>
    </message>
    <message>
        <source>second</source>
        <translation>segundo</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>%1 %2 and %3 %4</source>
        <translation>%1 %2 y %3 %4</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>minuto</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>hora</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>horas</translation>
    </message>
</context>
<context>
    <name>BlinkReportProducer</name>
    <message>
        <source>The report could not be saved as PDF:
%1</source>
        <translation>No se pudo guardar el informe como PDF:
%1</translation>
    </message>
    <message>
        <source>The report could not be prepared for printing.</source>
        <translation>No se pudo preparar el informe para imprimirlo.</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x1</source>
        <translation>Error al conectar con la impresora. 0x1</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x2</source>
        <translation>Error al conectar con la impresora. 0x2</translation>
    </message>
    <message>
        <source>Error initializing printer. 0x3</source>
        <translation>Error al inicializar la impresora. 0x3</translation>
    </message>
</context>
<context>
    <name>BlinkWatchdog</name>
    <message>
        <source>You have been on screen for %1 minutes.</source>
        <translation>Lleva %1 minutos frente a la pantalla.</translation>
    </message>
    <message>
        <source>Time for a break!</source>
        <translation>¡Es hora de hacer una pausa!</translation>
    </message>
    <message>
        <source>It is %1.</source>
        <translation>Son las %1.</translation>
    </message>
    <message>
        <source>Take a short break and look at something in the distance to relax your eyes.</source>
        <translation>Haga una pausa breve y mire algo lejano para relajar la vista.</translation>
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
        <translation>Cada minuto</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Cada %1 minutos</translation>
    </message>
</context>
<context>
    <name>CameraList</name>
    <message>
        <source>Recorded video: %1</source>
        <translation>Vídeo grabado: %1</translation>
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
    <message>
        <source>The recorded video %1 cannot be read.</source>
        <translation>No se puede leer el vídeo grabado %1.</translation>
    </message>
    <message>
        <source>The recorded video %1 does not exist.</source>
        <translation>El vídeo grabado %1 no existe.</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation>No se puede abrir el vídeo grabado %1.</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation>El vídeo grabado %1 no contiene ninguna imagen que se pueda decodificar.</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation>El vídeo grabado %1 cambia de tamaño de imagen.</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation type="vanished">Los gráficos en vivo aún no están disponibles.</translation>
    </message>
    <message>
        <source>Reset detection sensitivity</source>
        <translation>Restablecer la sensibilidad de detección</translation>
    </message>
    <message>
        <source>Blink detection sensitivity</source>
        <translation>Sensibilidad de detección de parpadeo</translation>
    </message>
    <message>
        <source>Target BPM:</source>
        <translation>BPM objetivo:</translation>
    </message>
    <message>
        <source>Alerts appear when your blink rate falls below this threshold.
Men blink around 10–15 times per minute; women around 13–18. Start with a lower threshold that feels comfortable to you, then increase it gradually.</source>
        <translation>Los avisos aparecen cuando su frecuencia de parpadeo baja de este umbral.
Los hombres parpadean unas 10–15 veces por minuto; las mujeres, unas 13–18. Empiece con un umbral más bajo que le resulte cómodo y auméntelo poco a poco.</translation>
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
        <source>Save</source>
        <translation>Guardar</translation>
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
    <name>RecordedVideoCamera</name>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation type="vanished">No se puede abrir el vídeo grabado %1.</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation type="vanished">El vídeo grabado %1 no contiene ninguna imagen que se pueda decodificar.</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation type="vanished">El vídeo grabado %1 cambia de tamaño de imagen.</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation type="vanished">Los informes aún no están disponibles.</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Crear informe</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>Opciones avanzadas</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Desde:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Hasta:</translation>
    </message>
    <message>
        <source>daily breakdown</source>
        <translation>desglose diario</translation>
    </message>
    <message>
        <source>Date Format:</source>
        <translation>Formato de fecha:</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>DD/MM/AAAA</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>DD.MM.AAAA</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/DD/AAAA</translation>
    </message>
    <message>
        <source>MM.DD.YYYY</source>
        <translation>MM.DD.AAAA</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>AAAA/MM/DD</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>AAAA.MM.DD</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>opcional</translation>
    </message>
    <message>
        <source>Track Breaks:</source>
        <translation>Registrar pausas:</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Track periods with a blink rate below:</source>
        <translation>Registrar periodos con una frecuencia de parpadeo inferior a:</translation>
    </message>
    <message>
        <source>Merge sessions with breaks shorter than:</source>
        <translation>Unir sesiones con pausas de menos de:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Exclude sessions with a confidence rating below:</source>
        <translation>Excluir sesiones con una confianza inferior a:</translation>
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
        <translation>Posición %1</translation>
    </message>
    <message>
        <source>Screen:</source>
        <translation>Pantalla:</translation>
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
        <translation type="vanished">Estos ajustes aún no están disponibles.</translation>
    </message>
    <message>
        <source>Play Sound:</source>
        <translation>Reproducir sonido:</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volumen:</translation>
    </message>
    <message>
        <source>Pause between alerts:</source>
        <translation>Pausa entre avisos:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Enable Visual Warnings:</source>
        <translation>Activar avisos visuales:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Posición:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Color Tint:</source>
        <translation>Tono de color:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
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
        <translation type="vanished">Estos ajustes aún no están disponibles.</translation>
    </message>
    <message>
        <source>Remind me to take breaks:</source>
        <translation>Recordarme hacer pausas:</translation>
    </message>
    <message>
        <source>After time spent on screen:</source>
        <translation>Tras este tiempo frente a la pantalla:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Custom timers:</source>
        <translation>Temporizadores personalizados:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Posición:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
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
        <translation type="vanished">Estos ajustes aún no están disponibles.</translation>
    </message>
    <message>
        <source>Automatic camera release:</source>
        <translation>Liberación automática de la cámara:</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Automatically release the camera for matching applications</source>
        <translation>Liberar automáticamente la cámara para las aplicaciones coincidentes</translation>
    </message>
    <message>
        <source>Application patterns:</source>
        <translation>Patrones de aplicación:</translation>
    </message>
    <message>
        <source>Application patterns for automatic camera release</source>
        <translation>Patrones de aplicación para la liberación automática de la cámara</translation>
    </message>
    <message>
        <source>When enabled, Palvento pauses tracking and releases the camera whenever an application matching any listed pattern is in the foreground.</source>
        <translation>Si está activado, Palvento pausa el seguimiento y libera la cámara siempre que una aplicación que coincida con alguno de los patrones de la lista esté en primer plano.</translation>
    </message>
    <message>
        <source>Separate patterns with commas. Matching is case-insensitive; * matches any characters and ? matches one character. Patterns are checked against executable names, bundle identifiers, and application names.</source>
        <translation>Separe los patrones con comas. No se distingue entre mayúsculas y minúsculas; * equivale a cualquier secuencia de caracteres y ? a un solo carácter. Los patrones se comparan con los nombres de los ejecutables, los identificadores de paquete y los nombres de las aplicaciones.</translation>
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
        <translation type="vanished">Estos ajustes aún no están disponibles.</translation>
    </message>
    <message>
        <source>When more than one 
face gets detected:</source>
        <translation>Si se detecta más de
un rostro:</translation>
    </message>
    <message>
        <source>Select largest face</source>
        <translation>Elegir el rostro más grande</translation>
    </message>
    <message>
        <source>Select most centered face</source>
        <translation>Elegir el rostro más centrado</translation>
    </message>
    <message>
        <source>Measure BPM over:</source>
        <translation>Medir BPM durante:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Limit Framerate:</source>
        <translation>Limitar fotogramas por segundo:</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>Capture Resolution:</source>
        <translation>Resolución de captura:</translation>
    </message>
    <message>
        <source>320x240 - low cpu usage</source>
        <translation>320x240 - uso de CPU bajo</translation>
    </message>
    <message>
        <source>640x480 - medium cpu usage</source>
        <translation>640x480 - uso de CPU medio</translation>
    </message>
    <message>
        <source>1280x720 - high cpu usage</source>
        <translation>1280x720 - uso de CPU alto</translation>
    </message>
    <message>
        <source>Low-light behavior:</source>
        <translation>Con poca luz:</translation>
    </message>
    <message>
        <source>Disable low-light compensation</source>
        <translation>Desactivar la compensación de poca luz</translation>
    </message>
    <message>
        <source>Disable low-light compensation (if supported)</source>
        <translation>Desactivar la compensación de poca luz (si es compatible)</translation>
    </message>
    <message>
        <source>Low-light compensation may lower the frame rate to allow longer exposures. If the camera and driver support it, this setting asks the driver to keep the frame rate constant.</source>
        <translation>La compensación de poca luz puede reducir la frecuencia de fotogramas para permitir exposiciones más largas. Si la cámara y el controlador lo admiten, este ajuste pide al controlador que mantenga constante la frecuencia de fotogramas.</translation>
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
    <name>SoundController</name>
    <message>
        <source>&lt;deactivated&gt;</source>
        <translation>&lt;desactivado&gt;</translation>
    </message>
</context>
<context>
    <name>TimestampList</name>
    <message>
        <source>Add Timer</source>
        <translation>Añadir temporizador</translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation>Cada día a las %1</translation>
    </message>
    <message>
        <source>Edit Timer</source>
        <translation>Editar temporizador</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Programación</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periódico</translation>
    </message>
    <message>
        <source>Once per Day</source>
        <translation>Una vez al día</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Cada</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>At</source>
        <translation>A las</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minuto</translation>
    </message>
    <message>
        <source>Alert Title</source>
        <translation>Título del aviso</translation>
    </message>
    <message>
        <source>(optional)</source>
        <translation>(opcional)</translation>
    </message>
    <message>
        <source>Alert Text</source>
        <translation>Texto del aviso</translation>
    </message>
    <message>
        <source>Delete this timer</source>
        <translation>Eliminar este temporizador</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Error while checking %1 for updates. Please check your internet connection.</source>
        <translation>Error al buscar actualizaciones en %1. Compruebe su conexión a Internet.</translation>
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
</TS>
