<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>parlanote::AccountModule</name>
    <message>
        <source>Signing in did not finish: Parlanote could not save your session in %1. Check that the folder is yours and not full, then sign in again.</source>
        <translation>No se completó el inicio de sesión: Parlanote no pudo guardar tu sesión en %1. Comprueba que la carpeta es tuya y no está llena, y vuelve a iniciar sesión.</translation>
    </message>
</context>
<context>
    <name>parlanote::AddLanguageRow</name>
    <message>
        <source>Add %1</source>
        <translation>Añadir %1</translation>
    </message>
</context>
<context>
    <name>parlanote::ApiClientError</name>
    <message>
        <source>Your session was not accepted. Please sign in again.</source>
        <translation>No se aceptó tu sesión. Vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation>La respuesta del servidor no era válida.</translation>
    </message>
    <message>
        <source>The account deletion was not confirmed.</source>
        <translation>No se confirmó la eliminación de la cuenta.</translation>
    </message>
</context>
<context>
    <name>parlanote::AppDelegate</name>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Your settings could not be read. Parlanote started with its defaults and kept the old file as “%1”.</source>
        <translation>No se pudieron leer tus ajustes. Parlanote se inició con los valores predeterminados y guardó el archivo anterior como «%1».</translation>
    </message>
</context>
<context>
    <name>parlanote::AudioRecorder</name>
    <message>
        <source>Microphone permission is not granted.</source>
        <translation>No hay permiso para usar el micrófono.</translation>
    </message>
    <message>
        <source>AudioRecorder is already recording.</source>
        <translation>Ya se está grabando.</translation>
    </message>
    <message>
        <source>Failed to create audio converter for 16kHz mono PCM.</source>
        <translation>No se pudo crear el conversor de audio para PCM mono a 16 kHz.</translation>
    </message>
</context>
<context>
    <name>parlanote::AuthError</name>
    <message>
        <source>You&apos;re not signed in.</source>
        <translation>No has iniciado sesión.</translation>
    </message>
    <message>
        <source>You&apos;ve been signed out. Please sign in again.</source>
        <translation>Se ha cerrado tu sesión. Vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>Your session has ended. Please sign in again.</source>
        <translation>Tu sesión ha terminado. Vuelve a iniciar sesión.</translation>
    </message>
</context>
<context>
    <name>parlanote::CancellationError</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation>Se canceló la operación.</translation>
    </message>
</context>
<context>
    <name>parlanote::CloudError</name>
    <message>
        <source>Couldn&apos;t reach Parlanote. Check your internet connection.</source>
        <translation>No se pudo conectar con Parlanote. Comprueba tu conexión a internet.</translation>
    </message>
    <message>
        <source>The recording is too large to upload.</source>
        <translation>La grabación es demasiado grande para subirla.</translation>
    </message>
    <message>
        <source>The recording&apos;s audio format isn&apos;t supported.</source>
        <translation>El formato de audio de la grabación no es compatible.</translation>
    </message>
    <message>
        <source>The transcription provider is unavailable. Please try again.</source>
        <translation>El servicio de transcripción no está disponible. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the server&apos;s answer.</source>
        <translation>No se pudo leer la respuesta del servidor.</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare the request.</source>
        <translation>No se pudo preparar la solicitud.</translation>
    </message>
    <message>
        <source>You&apos;re signed out. Please sign in again.</source>
        <translation>Has cerrado sesión. Vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Tu sesión ha caducado. Vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation>La respuesta del servidor no era válida.</translation>
    </message>
    <message>
        <source>The recording could not be found.</source>
        <translation>No se encontró la grabación.</translation>
    </message>
</context>
<context>
    <name>parlanote::DictationModule</name>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>The microphone “%1” is not connected: Parlanote records from the system default.</source>
        <translation>El micrófono «%1» no está conectado: Parlanote graba con el predeterminado del sistema.</translation>
    </message>
    <message>
        <source>a modifier held alone cannot be a shortcut on Wayland</source>
        <translation>en Wayland una tecla modificadora sola no puede ser un atajo</translation>
    </message>
    <message>
        <source>this desktop offers no shortcuts to applications</source>
        <translation>este escritorio no ofrece atajos a las aplicaciones</translation>
    </message>
    <message>
        <source>Parlanote has no shortcut</source>
        <translation>Parlanote no tiene atajo</translation>
    </message>
    <message>
        <source>Parlanote could not set its shortcut: %1. Bind “parlanote --toggle” to a key in your desktop&apos;s keyboard settings (in sway: bindsym Alt+space exec parlanote --toggle).</source>
        <translation>Parlanote no pudo definir su atajo: %1. Asigna «parlanote --toggle» a una tecla en los ajustes de teclado de tu escritorio (en sway: bindsym Alt+space exec parlanote --toggle).</translation>
    </message>
    <message>
        <source>Nothing to retry: the last failed dictation was made under another account. Its text, where there is one, is on the Recent page.</source>
        <translation>Nada que reintentar: el último dictado fallido se hizo con otra cuenta. Su texto, si lo hay, está en la página Recientes.</translation>
    </message>
    <message>
        <source>Nothing to retry: the last dictation did not fail.</source>
        <translation>Nada que reintentar: el último dictado no falló.</translation>
    </message>
    <message>
        <source>Not now: a dictation is under way.</source>
        <translation>Ahora no: hay un dictado en curso.</translation>
    </message>
    <message>
        <source>Retrying the dictation of %1.</source>
        <translation>Reintentando el dictado de %1.</translation>
    </message>
</context>
<context>
    <name>parlanote::EnginesSection</name>
    <message>
        <source>no models</source>
        <translation>sin modelos</translation>
    </message>
    <message>
        <source>Engines</source>
        <translation>Motores</translation>
    </message>
    <message>
        <source>Speech to text</source>
        <translation>Voz a texto</translation>
    </message>
    <message>
        <source>Built in</source>
        <translation>Integrado</translation>
    </message>
    <message>
        <source>Clean-up and translation</source>
        <translation>Limpieza y traducción</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Built in: the local cloud on this computer does the work, offline. A server gets your recordings or text instead; when it does not answer, the built-in engine does.</source>
        <translation>Integrado: la nube local de este ordenador hace el trabajo, sin conexión. Con un servidor, tus grabaciones o textos van a él; si no responde, lo hace el motor integrado.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
    <message>
        <source>OpenAI-compatible server</source>
        <translation>Servidor compatible con OpenAI</translation>
    </message>
    <message>
        <source>Address, e.g. http://127.0.0.1:8080</source>
        <translation>Dirección, p. ej. http://127.0.0.1:8080</translation>
    </message>
    <message>
        <source>Model (%1)</source>
        <translation>Modelo (%1)</translation>
    </message>
    <message>
        <source>Key saved</source>
        <translation>Clave guardada</translation>
    </message>
    <message>
        <source>Key, if it needs one</source>
        <translation>Clave, si hace falta</translation>
    </message>
    <message>
        <source>Both engines are built in: there is no server to test.</source>
        <translation>Los dos motores son integrados: no hay servidor que probar.</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Probando…</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Guardando…</translation>
    </message>
    <message>
        <source>Couldn&apos;t save: check each server&apos;s address (http:// or https://).</source>
        <translation>No se pudo guardar: revisa la dirección de cada servidor (http:// o https://).</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the local cloud.</source>
        <translation>No se pudo conectar con la nube local.</translation>
    </message>
    <message>
        <source>Saved. The local cloud uses these engines from the next dictation.</source>
        <translation>Guardado. La nube local usará estos motores desde el próximo dictado.</translation>
    </message>
    <message>
        <source>%1: no answer (%2).</source>
        <translation>%1: sin respuesta (%2).</translation>
    </message>
    <message>
        <source>%1: answered, offers %2.</source>
        <translation>%1: responde, ofrece %2.</translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyDisplayFormatter</name>
    <message>
        <source>Key %1</source>
        <translation>Tecla %1</translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyManager</name>
    <message>
        <source>Failed to install hotkey event handler (OSStatus: %1).</source>
        <translation>No se pudo instalar el gestor de eventos del atajo (estado: %1).</translation>
    </message>
    <message>
        <source>Failed to register hotkey (OSStatus: %1).</source>
        <translation>No se pudo registrar el atajo (estado: %1).</translation>
    </message>
    <message>
        <source>Failed to unregister hotkey (OSStatus: %1).</source>
        <translation>No se pudo liberar el atajo (estado: %1).</translation>
    </message>
    <message>
        <source>Failed to read hotkey event payload (OSStatus: %1).</source>
        <translation>No se pudo leer el evento del atajo (estado: %1).</translation>
    </message>
</context>
<context>
    <name>parlanote::InfoIslandView</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Saved to clipboard — %1 if it didn&apos;t land</source>
        <translation>En el portapapeles — %1 si no llegó</translation>
    </message>
    <message>
        <source>Not typed into a password field — it&apos;s on the clipboard</source>
        <translation>No se escribe en contraseñas — está en el portapapeles</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconectando…</translation>
    </message>
    <message>
        <source>Signed out — recording not sent. Sign in to retry.</source>
        <translation>Sesión cerrada — no enviado. Inicia sesión para reintentar.</translation>
    </message>
</context>
<context>
    <name>parlanote::Keys</name>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Ctrl+Shift+V</source>
        <translation>Ctrl+Mayús+V</translation>
    </message>
    <message>
        <source>Shift+Insert</source>
        <translation>Mayús+Insert</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Mayús</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supr</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
</context>
<context>
    <name>parlanote::Languages</name>
    <message>
        <source>Albanian</source>
        <translation>Albanés</translation>
    </message>
    <message>
        <source>Amharic</source>
        <translation>Amárico</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Árabe</translation>
    </message>
    <message>
        <source>Armenian</source>
        <translation>Armenio</translation>
    </message>
    <message>
        <source>Azerbaijani</source>
        <translation>Azerí</translation>
    </message>
    <message>
        <source>Basque</source>
        <translation>Euskera</translation>
    </message>
    <message>
        <source>Belarusian</source>
        <translation>Bielorruso</translation>
    </message>
    <message>
        <source>Bengali</source>
        <translation>Bengalí</translation>
    </message>
    <message>
        <source>Bosnian</source>
        <translation>Bosnio</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Búlgaro</translation>
    </message>
    <message>
        <source>Burmese</source>
        <translation>Birmano</translation>
    </message>
    <message>
        <source>Catalan</source>
        <translation>Catalán</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chino</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Croata</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Checo</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Danés</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Neerlandés</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estonio</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finés</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message>
        <source>Galician</source>
        <translation>Gallego</translation>
    </message>
    <message>
        <source>Georgian</source>
        <translation>Georgiano</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griego</translation>
    </message>
    <message>
        <source>Gujarati</source>
        <translation>Guyaratí</translation>
    </message>
    <message>
        <source>Haitian Creole</source>
        <translation>Criollo haitiano</translation>
    </message>
    <message>
        <source>Hausa</source>
        <translation>Hausa</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebreo</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Húngaro</translation>
    </message>
    <message>
        <source>Icelandic</source>
        <translation>Islandés</translation>
    </message>
    <message>
        <source>Indonesian</source>
        <translation>Indonesio</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonés</translation>
    </message>
    <message>
        <source>Javanese</source>
        <translation>Javanés</translation>
    </message>
    <message>
        <source>Kannada</source>
        <translation>Canarés</translation>
    </message>
    <message>
        <source>Kazakh</source>
        <translation>Kazajo</translation>
    </message>
    <message>
        <source>Khmer</source>
        <translation>Jemer</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Coreano</translation>
    </message>
    <message>
        <source>Lao</source>
        <translation>Lao</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latín</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Letón</translation>
    </message>
    <message>
        <source>Lingala</source>
        <translation>Lingala</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Lituano</translation>
    </message>
    <message>
        <source>Luxembourgish</source>
        <translation>Luxemburgués</translation>
    </message>
    <message>
        <source>Macedonian</source>
        <translation>Macedonio</translation>
    </message>
    <message>
        <source>Malagasy</source>
        <translation>Malgache</translation>
    </message>
    <message>
        <source>Malay</source>
        <translation>Malayo</translation>
    </message>
    <message>
        <source>Malayalam</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>Maltese</source>
        <translation>Maltés</translation>
    </message>
    <message>
        <source>Maori</source>
        <translation>Maorí</translation>
    </message>
    <message>
        <source>Marathi</source>
        <translation>Maratí</translation>
    </message>
    <message>
        <source>Mongolian</source>
        <translation>Mongol</translation>
    </message>
    <message>
        <source>Nepali</source>
        <translation>Nepalí</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Noruego</translation>
    </message>
    <message>
        <source>Norwegian Nynorsk</source>
        <translation>Noruego (nynorsk)</translation>
    </message>
    <message>
        <source>Occitan</source>
        <translation>Occitano</translation>
    </message>
    <message>
        <source>Pashto</source>
        <translation>Pastún</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>Persa</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polaco</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugués</translation>
    </message>
    <message>
        <source>Punjabi</source>
        <translation>Panyabí</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Rumano</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Ruso</translation>
    </message>
    <message>
        <source>Sanskrit</source>
        <translation>Sánscrito</translation>
    </message>
    <message>
        <source>Sindhi</source>
        <translation>Sindi</translation>
    </message>
    <message>
        <source>Serbian</source>
        <translation>Serbio</translation>
    </message>
    <message>
        <source>Sinhala</source>
        <translation>Cingalés</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Eslovaco</translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation>Esloveno</translation>
    </message>
    <message>
        <source>Somali</source>
        <translation>Somalí</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Sundanese</source>
        <translation>Sundanés</translation>
    </message>
    <message>
        <source>Swahili</source>
        <translation>Suajili</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Sueco</translation>
    </message>
    <message>
        <source>Tagalog</source>
        <translation>Tagalo</translation>
    </message>
    <message>
        <source>Tajik</source>
        <translation>Tayiko</translation>
    </message>
    <message>
        <source>Tamil</source>
        <translation>Tamil</translation>
    </message>
    <message>
        <source>Tatar</source>
        <translation>Tártaro</translation>
    </message>
    <message>
        <source>Telugu</source>
        <translation>Telugu</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Tailandés</translation>
    </message>
    <message>
        <source>Tibetan</source>
        <translation>Tibetano</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turco</translation>
    </message>
    <message>
        <source>Turkmen</source>
        <translation>Turcomano</translation>
    </message>
    <message>
        <source>Ukrainian</source>
        <translation>Ucraniano</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>Urdu</translation>
    </message>
    <message>
        <source>Uzbek</source>
        <translation>Uzbeko</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamita</translation>
    </message>
    <message>
        <source>Welsh</source>
        <translation>Galés</translation>
    </message>
    <message>
        <source>Yiddish</source>
        <translation>Yidis</translation>
    </message>
    <message>
        <source>Yoruba</source>
        <translation>Yoruba</translation>
    </message>
</context>
<context>
    <name>parlanote::LanguagesPage</name>
    <message>
        <source>No languages added yet.</source>
        <translation>Aún no has añadido idiomas.</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Idiomas</translation>
    </message>
    <message>
        <source>Add the languages you speak. They&apos;ll show up under Raw, Cleanup, and Translate so you can pick instantly.</source>
        <translation>Añade los idiomas que hablas. Aparecerán en Tal cual, Limpiar y Traducir para elegirlos al instante.</translation>
    </message>
    <message>
        <source>Search languages…</source>
        <translation>Buscar idiomas…</translation>
    </message>
    <message>
        <source>Your languages</source>
        <translation>Tus idiomas</translation>
    </message>
    <message>
        <source>All languages</source>
        <translation>Todos los idiomas</translation>
    </message>
</context>
<context>
    <name>parlanote::MenuBarController</name>
    <message>
        <source>Retry last dictation</source>
        <translation>Reintentar el último dictado</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Quit Parlanote</source>
        <translation>Salir de Parlanote</translation>
    </message>
    <message>
        <source>Parlanote : recording</source>
        <translation>Parlanote: grabando</translation>
    </message>
    <message>
        <source>Parlanote : processing</source>
        <translation>Parlanote: procesando</translation>
    </message>
    <message>
        <source>Parlanote : %1</source>
        <translation>Parlanote: %1</translation>
    </message>
    <message>
        <source>Parlanote : Accessibility needed — click to fix</source>
        <translation>Parlanote: falta la accesibilidad — haz clic para arreglarlo</translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Parlanote — not signed in</source>
        <translation>Parlanote — sin sesión</translation>
    </message>
    <message>
        <source>Parlanote — auth failed (401)</source>
        <translation>Parlanote — error de autenticación (401)</translation>
    </message>
    <message>
        <source>Parlanote — %1</source>
        <translation>Parlanote — %1</translation>
    </message>
    <message>
        <source>record_start</source>
        <translation>inicio de la grabación</translation>
    </message>
    <message>
        <source>audio_missing</source>
        <translation>falta el audio</translation>
    </message>
    <message>
        <source>transcribe</source>
        <translation>transcripción</translation>
    </message>
    <message>
        <source>process</source>
        <translation>procesado</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>pegado</translation>
    </message>
</context>
<context>
    <name>parlanote::OBStepDots</name>
    <message>
        <source>Step %1 of %2</source>
        <translation>Paso %1 de %2</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardA11yView</name>
    <message>
        <source>Continue without it →</source>
        <translation>Seguir sin ella →</translation>
    </message>
    <message>
        <source>One more permission: Accessibility</source>
        <translation>Un permiso más: accesibilidad</translation>
    </message>
    <message>
        <source>What we use it for</source>
        <translation>Para qué la usamos</translation>
    </message>
    <message>
        <source>Insert dictated text at your cursor</source>
        <translation>Insertar el texto dictado en el cursor</translation>
    </message>
    <message>
        <source>What we never do</source>
        <translation>Lo que nunca hacemos</translation>
    </message>
    <message>
        <source>Read your screen, key-log, or transmit other apps&apos; content</source>
        <translation>Leer tu pantalla, registrar teclas ni enviar contenido de otras apps</translation>
    </message>
    <message>
        <source>Accessibility access granted</source>
        <translation>Accesibilidad permitida</translation>
    </message>
    <message>
        <source>Off — text arrives through the clipboard</source>
        <translation>Desactivada — el texto llega por el portapapeles</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Parlanote types into your app&apos;s text field. With the desktop&apos;s accessibility support on, it inserts the text directly and checks it landed — screen readers use the same support.</source>
        <translation>Parlanote escribe en el campo de texto de tu app. Con la accesibilidad del escritorio activada, inserta el texto directamente y comprueba que llegó — los lectores de pantalla usan lo mismo.</translation>
    </message>
    <message>
        <source>This display takes no typed text from other apps (its XTest extension is missing), so your dictations can only wait on the clipboard.</source>
        <translation>Esta pantalla no acepta texto escrito por otras apps (le falta la extensión XTest), así que tus dictados solo pueden esperar en el portapapeles.</translation>
    </message>
    <message>
        <source>Continue →</source>
        <translation>Continuar →</translation>
    </message>
    <message>
        <source>Turn on accessibility</source>
        <translation>Activar la accesibilidad</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardDoneView</name>
    <message>
        <source>Look for the mic icon in your tray — it&apos;s yours now.</source>
        <translation>Busca el icono del micrófono en la bandeja — ya es tuyo.</translation>
    </message>
    <message>
        <source>Parlanote lives in your tray. Click the icon anytime, or just hold the shortcut to dictate.</source>
        <translation>Parlanote vive en la bandeja del sistema. Haz clic en el icono cuando quieras, o mantén el atajo para dictar.</translation>
    </message>
    <message>
        <source>through the clipboard</source>
        <translation>por el portapapeles</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>no disponible</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>conectado</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>no conectado</translation>
    </message>
    <message>
        <source>Text insertion</source>
        <translation>Inserción de texto</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>Start dictating →</source>
        <translation>Empezar a dictar →</translation>
    </message>
    <message>
        <source>You&apos;re all set, %1.</source>
        <translation>Todo listo, %1.</translation>
    </message>
    <message>
        <source>You&apos;re all set.</source>
        <translation>Todo listo.</translation>
    </message>
    <message>
        <source>direct</source>
        <translation>directa</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardHotkeyView</name>
    <message>
        <source>Try it now</source>
        <translation>Pruébalo ahora</translation>
    </message>
    <message>
        <source>You can change this shortcut anytime from the tray icon.</source>
        <translation>Puedes cambiar este atajo cuando quieras desde el icono de la bandeja.</translation>
    </message>
    <message>
        <source>I&apos;ll try it</source>
        <translation>Lo pruebo</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Hold %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation>Mantén %1 en cualquier lugar del ordenador. Habla. Suelta. Listo.</translation>
    </message>
    <message>
        <source>Press %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation>Pulsa %1 en cualquier lugar del ordenador. Habla. Suelta. Listo.</translation>
    </message>
    <message>
        <source>Got it →</source>
        <translation>Entendido →</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardMicView</name>
    <message>
        <source>to the transcription service on this computer</source>
        <translation>al servicio de transcripción de este ordenador</translation>
    </message>
    <message>
        <source>to your transcription service at %1%2</source>
        <translation>a tu servicio de transcripción en %1%2</translation>
    </message>
    <message>
        <source>, encrypted</source>
        <translation>, cifrada</translation>
    </message>
    <message>
        <source>, unencrypted</source>
        <translation>, sin cifrar</translation>
    </message>
    <message>
        <source>To turn what you say into text, Parlanote listens while you dictate and sends the recording %1. A recording stays on this computer only when a dictation fails, for a day, so you can retry it.</source>
        <translation>Para convertir lo que dices en texto, Parlanote escucha mientras dictas y envía la grabación %1. Una grabación solo se queda en este ordenador si un dictado falla, durante un día, para que puedas reintentarlo.</translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation>Abrir ajustes de sonido</translation>
    </message>
    <message>
        <source>Parlanote needs your microphone</source>
        <translation>Parlanote necesita tu micrófono</translation>
    </message>
    <message>
        <source>Microphone access granted</source>
        <translation>Micrófono permitido</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>No hay micrófono disponible</translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation>Omitir por ahora</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Grant microphone access</source>
        <translation>Permitir el micrófono</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardRecordingModeView</name>
    <message>
        <source>How do you want to record?</source>
        <translation>¿Cómo quieres grabar?</translation>
    </message>
    <message>
        <source>Pick the style that feels natural. You can change it anytime from the tray icon.</source>
        <translation>Elige el estilo que te resulte natural. Puedes cambiarlo cuando quieras desde el icono de la bandeja.</translation>
    </message>
    <message>
        <source>Hold to talk</source>
        <translation>Mantener para hablar</translation>
    </message>
    <message>
        <source>Hold the key while you speak. Release to insert.</source>
        <translation>Mantén la tecla mientras hablas. Suéltala para insertar.</translation>
    </message>
    <message>
        <source>Tap to toggle</source>
        <translation>Pulsar para alternar</translation>
    </message>
    <message>
        <source>Press once to start · press again to stop.</source>
        <translation>Pulsa una vez para empezar · otra vez para parar.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>parlanote::OverviewPage</name>
    <message>
        <source>Auto-detect</source>
        <translation>Detectar</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Informal</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutro</translation>
    </message>
    <message>
        <source>Formal</source>
        <translation>Formal</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Tal cual</translation>
    </message>
    <message>
        <source>Clean-up</source>
        <translation>Limpiar</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Traducir</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Parlanote %1</source>
        <translation>Parlanote %1</translation>
    </message>
    <message>
        <source>Relaunch to update</source>
        <translation>Reiniciar para actualizar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Language
%1</source>
        <translation>Idioma
%1</translation>
    </message>
    <message>
        <source>Add languages →</source>
        <translation>Añadir idiomas →</translation>
    </message>
    <message numerus="yes">
        <source>Vocabulary
%n entries</source>
        <translation>
            <numerusform>Vocabulario
%n entrada</numerusform>
            <numerusform>Vocabulario
%n entradas</numerusform>
        </translation>
    </message>
    <message>
        <source>Recent
Retry last</source>
        <translation>Recientes
Reintentar</translation>
    </message>
    <message numerus="yes">
        <source>Recent
%n dictations</source>
        <translation>
            <numerusform>Recientes
%n dictado</numerusform>
            <numerusform>Recientes
%n dictados</numerusform>
        </translation>
    </message>
    <message>
        <source>Hold %1 to dictate</source>
        <translation>Mantén %1 para dictar</translation>
    </message>
    <message>
        <source>Manage languages</source>
        <translation>Gestionar idiomas</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteCuePreview</name>
    <message>
        <source>Preview of the paste hint</source>
        <translation>Vista previa del aviso de pegado</translation>
    </message>
    <message>
        <source>Saved to clipboard</source>
        <translation>En el portapapeles</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteError</name>
    <message>
        <source>Parlanote needs Accessibility access to insert text.</source>
        <translation>Parlanote necesita acceso a la accesibilidad para insertar texto.</translation>
    </message>
    <message>
        <source>Couldn&apos;t put the text on the clipboard.</source>
        <translation>No se pudo poner el texto en el portapapeles.</translation>
    </message>
    <message>
        <source>Couldn&apos;t paste the text; it is on the clipboard.</source>
        <translation>No se pudo pegar el texto; está en el portapapeles.</translation>
    </message>
    <message>
        <source>Not typed into a password field.</source>
        <translation>No se escribe en campos de contraseña.</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteKeys</name>
    <message>
        <source>Type the text</source>
        <translation>Escribir el texto</translation>
    </message>
</context>
<context>
    <name>parlanote::RecentPage</name>
    <message>
        <source>on the clipboard</source>
        <translation>en el portapapeles</translation>
    </message>
    <message>
        <source>failed · another account&apos;s</source>
        <translation>falló · de otra cuenta</translation>
    </message>
    <message>
        <source>failed · nothing kept</source>
        <translation>falló · no se guardó nada</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Your last dictations. A failed one keeps its recording for a day, so you can retry it.</source>
        <translation>Tus últimos dictados. Uno fallido conserva su grabación un día para que puedas reintentarlo.</translation>
    </message>
    <message>
        <source>Keep history</source>
        <translation>Guardar historial</translation>
    </message>
    <message>
        <source>Saves these texts on this computer. Off: they are forgotten when Parlanote quits.</source>
        <translation>Guarda estos textos en este ordenador. Desactivado: se olvidan al salir de Parlanote.</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Borrar historial</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Nada todavía.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>inserted</source>
        <translation>insertado</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>falló</translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingFlowCoordinator</name>
    <message>
        <source>The recording could not be found.</source>
        <translation>No se encontró la grabación.</translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingHUDView</name>
    <message>
        <source>Listening</source>
        <translation>Escuchando</translation>
    </message>
    <message>
        <source>Hearing you</source>
        <translation>Te oye</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Procesando</translation>
    </message>
    <message>
        <source>Dictation failed</source>
        <translation>El dictado falló</translation>
    </message>
    <message>
        <source>Saved to the clipboard</source>
        <translation>En el portapapeles</translation>
    </message>
</context>
<context>
    <name>parlanote::SettingsPage</name>
    <message>
        <source>Updates: through your package manager</source>
        <translation>Actualizaciones: con tu gestor de paquetes</translation>
    </message>
    <message>
        <source>Updates  Off</source>
        <translation>Actualizaciones  No</translation>
    </message>
    <message>
        <source>Updates  %1</source>
        <translation>Actualizaciones  %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation>Dictado</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Pegado</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Activation &amp; Shortcut</source>
        <translation>Activación y atajo</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Mantener</translation>
    </message>
    <message>
        <source>Speak while you hold the shortcut</source>
        <translation>Habla mientras mantienes el atajo</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Alternar</translation>
    </message>
    <message>
        <source>Press to start, again to stop</source>
        <translation>Pulsa para empezar y otra vez para parar</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Recognise while I speak</source>
        <translation>Reconocer mientras hablo</translation>
    </message>
    <message>
        <source>The text is ready a moment after you stop. Off: the recording is sent when you stop.</source>
        <translation>El texto está listo al poco de parar. Desactivado: la grabación se envía al parar.</translation>
    </message>
    <message>
        <source>Show words while I speak</source>
        <translation>Mostrar las palabras mientras hablo</translation>
    </message>
    <message>
        <source>Pause media while dictating</source>
        <translation>Pausar el audio al dictar</translation>
    </message>
    <message>
        <source>Music and videos that are playing pause when you start, and play again when you are done.</source>
        <translation>La música y los vídeos que suenan se pausan al empezar y siguen cuando terminas.</translation>
    </message>
    <message>
        <source>HUD Position</source>
        <translation>Posición del HUD</translation>
    </message>
    <message>
        <source>Near cursor</source>
        <translation>Junto al cursor</translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation>Abajo, centrado</translation>
    </message>
    <message>
        <source>Paste Hints</source>
        <translation>Avisos de pegado</translation>
    </message>
    <message>
        <source>Show paste hints</source>
        <translation>Mostrar avisos de pegado</translation>
    </message>
    <message>
        <source>A reminder when text lands on the clipboard instead of the field.</source>
        <translation>Un aviso cuando el texto acaba en el portapapeles en vez de en el campo.</translation>
    </message>
    <message>
        <source>Paste Keys</source>
        <translation>Teclas para pegar</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Historial del portapapeles</translation>
    </message>
    <message>
        <source>Keep dictations out of clipboard history</source>
        <translation>Dictados fuera del historial</translation>
    </message>
    <message>
        <source>Clipboard managers such as Klipper and CopyQ are asked not to keep them. The text stays on the clipboard until you copy something else.</source>
        <translation>Se pide a los gestores de portapapeles como Klipper y CopyQ que no los guarden. El texto sigue en el portapapeles hasta que copies otra cosa.</translation>
    </message>
    <message>
        <source>Dictate into an application once to choose how text is pasted there.</source>
        <translation>Dicta una vez en una aplicación para elegir cómo se pega allí el texto.</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automático (%1)</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation>Idioma de la interfaz</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Parlanote speaks it from its next start.</source>
        <translation>Se aplica la próxima vez que se inicie Parlanote.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Start Parlanote automatically when you log in.</source>
        <translation>Inicia Parlanote automáticamente al iniciar sesión.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version  %1</source>
        <translation>Versión  %1</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <translation>Sistema (%1)</translation>
    </message>
    <message>
        <source>Signed In</source>
        <translation>Sesión iniciada</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sesión</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Zona de peligro</translation>
    </message>
    <message>
        <source>Delete account…</source>
        <translation>Eliminar cuenta…</translation>
    </message>
    <message>
        <source>Permanently removes your account and data. You&apos;ll confirm on the next step.</source>
        <translation>Elimina para siempre tu cuenta y tus datos. Lo confirmarás en el siguiente paso.</translation>
    </message>
    <message>
        <source>Delete account?</source>
        <translation>¿Eliminar la cuenta?</translation>
    </message>
    <message>
        <source>This permanently erases your account, history, and saved data on every device. It can&apos;t be undone.</source>
        <translation>Esto borra para siempre tu cuenta, tu historial y los datos guardados en todos los dispositivos. No se puede deshacer.</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Eliminar cuenta</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>Eliminando…</translation>
    </message>
    <message>
        <source>Keep account</source>
        <translation>Conservar cuenta</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (no conectado)</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete your account. Please try again.</source>
        <translation>No se pudo eliminar tu cuenta. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
</context>
<context>
    <name>parlanote::Shell</name>
    <message>
        <source>Desktop  X11</source>
        <translation>Escritorio  X11</translation>
    </message>
    <message>
        <source>bind “parlanote --toggle” in your desktop&apos;s settings</source>
        <translation>asigna «parlanote --toggle» en los ajustes de tu escritorio</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut: %1</source>
        <translation>Escritorio  Wayland, atajo: %1</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut %1 (set by the desktop)</source>
        <translation>Escritorio  Wayland, atajo %1 (definido por el escritorio)</translation>
    </message>
    <message>
        <source>Desktop  Wayland, no shortcut (%1): %2</source>
        <translation>Escritorio  Wayland, sin atajo (%1): %2</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut through the desktop portal</source>
        <translation>Escritorio  Wayland, atajo por el portal del escritorio</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInCallbackGate</name>
    <message>
        <source>Sign in as %1?</source>
        <translation>¿Iniciar sesión como %1?</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInQuestion</name>
    <message>
        <source>A sign-in link that Parlanote did not open asks to sign you in to this account. Your dictations would then go to it.</source>
        <translation>Un enlace de inicio de sesión que Parlanote no abrió quiere iniciar tu sesión en esta cuenta. Tus dictados irían entonces a ella.</translation>
    </message>
    <message>
        <source>&amp;Sign In</source>
        <translation>&amp;Iniciar sesión</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInView</name>
    <message>
        <source>Continue with email →</source>
        <translation>Continuar con correo →</translation>
    </message>
    <message>
        <source>Stop typing what
you&apos;ve already said.</source>
        <translation>Deja de teclear
lo que ya has dicho.</translation>
    </message>
    <message>
        <source>Sign in to start dictating in any app on your computer.</source>
        <translation>Inicia sesión para dictar en cualquier app de tu ordenador.</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>CORREO</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo</translation>
    </message>
    <message>
        <source>By continuing you agree to our Terms and Privacy Policy.</source>
        <translation>Al continuar aceptas nuestros Términos y la Política de privacidad.</translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>Continuar con Google</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>Continuar con Apple</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Coming soon — Google/Apple sign-in is on the way.</source>
        <translation>Próximamente — el inicio de sesión con Google/Apple está en camino.</translation>
    </message>
</context>
<context>
    <name>parlanote::StoreError</name>
    <message>
        <source>Couldn&apos;t save your sign-in (%1).</source>
        <translation>No se pudo guardar tu inicio de sesión (%1).</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove your sign-in (%1).</source>
        <translation>No se pudo quitar tu inicio de sesión (%1).</translation>
    </message>
</context>
<context>
    <name>parlanote::SwapButton</name>
    <message>
        <source>Swap languages</source>
        <translation>Intercambiar idiomas</translation>
    </message>
</context>
<context>
    <name>parlanote::TagChip</name>
    <message>
        <source>Remove %1</source>
        <translation>Quitar %1</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
</context>
<context>
    <name>parlanote::UpdateController</name>
    <message>
        <source>Update ready · relaunch</source>
        <translation>Actualización lista · reiniciar</translation>
    </message>
    <message>
        <source>Through your package manager</source>
        <translation>Con tu gestor de paquetes</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Al día</translation>
    </message>
    <message>
        <source>Updates off</source>
        <translation>Actualizaciones desactivadas</translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyInputValidator</name>
    <message>
        <source>Too long — max %1 characters</source>
        <translation>Demasiado largo — máx. %1 caracteres</translation>
    </message>
    <message>
        <source>Too many words — max %1 words</source>
        <translation>Demasiadas palabras — máx. %1 palabras</translation>
    </message>
    <message>
        <source>Already in your vocabulary</source>
        <translation>Ya está en tu vocabulario</translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyPage</name>
    <message>
        <source>Vocabulary</source>
        <translation>Vocabulario</translation>
    </message>
    <message>
        <source>Words Parlanote should always recognize</source>
        <translation>Palabras que Parlanote siempre debe reconocer</translation>
    </message>
    <message>
        <source>Add a word, name, or term…</source>
        <translation>Añade una palabra, un nombre o un término…</translation>
    </message>
    <message>
        <source>All vocabulary</source>
        <translation>Todo el vocabulario</translation>
    </message>
</context>
</TS>
