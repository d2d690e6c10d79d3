<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>parlanote::AccountModule</name>
    <message>
        <source>Signing in did not finish: Parlanote could not save your session in %1. Check that the folder is yours and not full, then sign in again.</source>
        <translation>Die Anmeldung wurde nicht abgeschlossen: Parlanote konnte Ihre Sitzung nicht in %1 speichern. Prüfen Sie, ob der Ordner Ihnen gehört und nicht voll ist, und melden Sie sich erneut an.</translation>
    </message>
</context>
<context>
    <name>parlanote::AddLanguageRow</name>
    <message>
        <source>Add %1</source>
        <translation>%1 hinzufügen</translation>
    </message>
</context>
<context>
    <name>parlanote::ApiClientError</name>
    <message>
        <source>Your session was not accepted. Please sign in again.</source>
        <translation>Ihre Sitzung wurde nicht angenommen. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation>Die Antwort des Servers war ungültig.</translation>
    </message>
    <message>
        <source>The account deletion was not confirmed.</source>
        <translation>Die Löschung des Kontos wurde nicht bestätigt.</translation>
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
        <translation>Ihre Einstellungen konnten nicht gelesen werden. Parlanote wurde mit den Standardwerten gestartet und hat die alte Datei als „%1“ aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>parlanote::AudioRecorder</name>
    <message>
        <source>Microphone permission is not granted.</source>
        <translation>Der Zugriff auf das Mikrofon ist nicht erlaubt.</translation>
    </message>
    <message>
        <source>AudioRecorder is already recording.</source>
        <translation>Es läuft bereits eine Aufnahme.</translation>
    </message>
    <message>
        <source>Failed to create audio converter for 16kHz mono PCM.</source>
        <translation>Der Audiokonverter für 16 kHz Mono-PCM konnte nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>parlanote::AuthError</name>
    <message>
        <source>You&apos;re not signed in.</source>
        <translation>Sie sind nicht angemeldet.</translation>
    </message>
    <message>
        <source>You&apos;ve been signed out. Please sign in again.</source>
        <translation>Sie wurden abgemeldet. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Your session has ended. Please sign in again.</source>
        <translation>Ihre Sitzung ist beendet. Bitte melden Sie sich erneut an.</translation>
    </message>
</context>
<context>
    <name>parlanote::CancellationError</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation>Der Vorgang wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>parlanote::CloudError</name>
    <message>
        <source>Couldn&apos;t reach Parlanote. Check your internet connection.</source>
        <translation>Parlanote ist nicht erreichbar. Prüfen Sie Ihre Internetverbindung.</translation>
    </message>
    <message>
        <source>The recording is too large to upload.</source>
        <translation>Die Aufnahme ist zu groß zum Hochladen.</translation>
    </message>
    <message>
        <source>The recording&apos;s audio format isn&apos;t supported.</source>
        <translation>Das Audioformat der Aufnahme wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>The transcription provider is unavailable. Please try again.</source>
        <translation>Der Transkriptionsdienst ist nicht verfügbar. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the server&apos;s answer.</source>
        <translation>Die Antwort des Servers konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare the request.</source>
        <translation>Die Anfrage konnte nicht vorbereitet werden.</translation>
    </message>
    <message>
        <source>You&apos;re signed out. Please sign in again.</source>
        <translation>Sie sind abgemeldet. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Ihre Sitzung ist abgelaufen. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation>Die Antwort des Servers war ungültig.</translation>
    </message>
    <message>
        <source>The recording could not be found.</source>
        <translation>Die Aufnahme wurde nicht gefunden.</translation>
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
        <translation>Das Mikrofon „%1“ ist nicht angeschlossen: Parlanote nimmt vom Standardgerät des Systems auf.</translation>
    </message>
    <message>
        <source>a modifier held alone cannot be a shortcut on Wayland</source>
        <translation>unter Wayland kann eine allein gehaltene Sondertaste kein Tastenkürzel sein</translation>
    </message>
    <message>
        <source>this desktop offers no shortcuts to applications</source>
        <translation>diese Arbeitsumgebung bietet Anwendungen keine Tastenkürzel an</translation>
    </message>
    <message>
        <source>Parlanote has no shortcut</source>
        <translation>Parlanote hat kein Tastenkürzel</translation>
    </message>
    <message>
        <source>Parlanote could not set its shortcut: %1. Bind “parlanote --toggle” to a key in your desktop&apos;s keyboard settings (in sway: bindsym Alt+space exec parlanote --toggle).</source>
        <translation>Parlanote konnte sein Tastenkürzel nicht festlegen: %1. Legen Sie „parlanote --toggle“ in den Tastatureinstellungen Ihrer Arbeitsumgebung auf eine Taste (in sway: bindsym Alt+space exec parlanote --toggle).</translation>
    </message>
    <message>
        <source>Nothing to retry: the last failed dictation was made under another account. Its text, where there is one, is on the Recent page.</source>
        <translation>Nichts zu wiederholen: Das letzte fehlgeschlagene Diktat stammt aus einem anderen Konto. Sein Text, falls vorhanden, steht auf der Seite „Verlauf“.</translation>
    </message>
    <message>
        <source>Nothing to retry: the last dictation did not fail.</source>
        <translation>Nichts zu wiederholen: Das letzte Diktat ist nicht fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Not now: a dictation is under way.</source>
        <translation>Jetzt nicht: Ein Diktat läuft gerade.</translation>
    </message>
    <message>
        <source>Retrying the dictation of %1.</source>
        <translation>Das Diktat von %1 wird wiederholt.</translation>
    </message>
</context>
<context>
    <name>parlanote::EnginesSection</name>
    <message>
        <source>no models</source>
        <translation>keine Modelle</translation>
    </message>
    <message>
        <source>Engines</source>
        <translation>Engines</translation>
    </message>
    <message>
        <source>Speech to text</source>
        <translation>Sprache zu Text</translation>
    </message>
    <message>
        <source>Built in</source>
        <translation>Eingebaut</translation>
    </message>
    <message>
        <source>Clean-up and translation</source>
        <translation>Bereinigen und Übersetzen</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Built in: the local cloud on this computer does the work, offline. A server gets your recordings or text instead; when it does not answer, the built-in engine does.</source>
        <translation>Eingebaut: Die lokale Cloud auf diesem Computer erledigt die Arbeit, offline. Ein Server erhält stattdessen Ihre Aufnahmen oder Texte; antwortet er nicht, übernimmt die eingebaute Engine.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen …</translation>
    </message>
    <message>
        <source>OpenAI-compatible server</source>
        <translation>OpenAI-kompatibler Server</translation>
    </message>
    <message>
        <source>Address, e.g. http://127.0.0.1:8080</source>
        <translation>Adresse, z. B. http://127.0.0.1:8080</translation>
    </message>
    <message>
        <source>Model (%1)</source>
        <translation>Modell (%1)</translation>
    </message>
    <message>
        <source>Key saved</source>
        <translation>Schlüssel gespeichert</translation>
    </message>
    <message>
        <source>Key, if it needs one</source>
        <translation>Schlüssel, falls nötig</translation>
    </message>
    <message>
        <source>Both engines are built in: there is no server to test.</source>
        <translation>Beide Engines sind eingebaut: Es gibt keinen Server zu testen.</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Wird getestet …</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Wird gespeichert …</translation>
    </message>
    <message>
        <source>Couldn&apos;t save: check each server&apos;s address (http:// or https://).</source>
        <translation>Speichern fehlgeschlagen: Prüfen Sie die Adresse jedes Servers (http:// oder https://).</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the local cloud.</source>
        <translation>Die lokale Cloud ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Saved. The local cloud uses these engines from the next dictation.</source>
        <translation>Gespeichert. Die lokale Cloud nutzt diese Engines ab dem nächsten Diktat.</translation>
    </message>
    <message>
        <source>%1: no answer (%2).</source>
        <translation>%1: keine Antwort (%2).</translation>
    </message>
    <message>
        <source>%1: answered, offers %2.</source>
        <translation>%1: antwortet, bietet %2.</translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyDisplayFormatter</name>
    <message>
        <source>Key %1</source>
        <translation>Taste %1</translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyManager</name>
    <message>
        <source>Failed to install hotkey event handler (OSStatus: %1).</source>
        <translation>Der Ereignis-Handler für das Tastenkürzel konnte nicht eingerichtet werden (Status: %1).</translation>
    </message>
    <message>
        <source>Failed to register hotkey (OSStatus: %1).</source>
        <translation>Das Tastenkürzel konnte nicht registriert werden (Status: %1).</translation>
    </message>
    <message>
        <source>Failed to unregister hotkey (OSStatus: %1).</source>
        <translation>Das Tastenkürzel konnte nicht freigegeben werden (Status: %1).</translation>
    </message>
    <message>
        <source>Failed to read hotkey event payload (OSStatus: %1).</source>
        <translation>Das Tastenkürzel-Ereignis konnte nicht gelesen werden (Status: %1).</translation>
    </message>
</context>
<context>
    <name>parlanote::InfoIslandView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Saved to clipboard — %1 if it didn&apos;t land</source>
        <translation>Kopiert — %1, falls nichts ankam</translation>
    </message>
    <message>
        <source>Not typed into a password field — it&apos;s on the clipboard</source>
        <translation>Nicht in ein Passwortfeld getippt — in der Zwischenablage</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Verbindung wird wiederhergestellt …</translation>
    </message>
    <message>
        <source>Signed out — recording not sent. Sign in to retry.</source>
        <translation>Abgemeldet — nicht gesendet. Zum Wiederholen anmelden.</translation>
    </message>
</context>
<context>
    <name>parlanote::Keys</name>
    <message>
        <source>Ctrl+V</source>
        <translation>Strg+V</translation>
    </message>
    <message>
        <source>Ctrl+Shift+V</source>
        <translation>Strg+Umschalt+V</translation>
    </message>
    <message>
        <source>Shift+Insert</source>
        <translation>Umschalt+Einfg</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
</context>
<context>
    <name>parlanote::Languages</name>
    <message>
        <source>Albanian</source>
        <translation>Albanisch</translation>
    </message>
    <message>
        <source>Amharic</source>
        <translation>Amharisch</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Armenian</source>
        <translation>Armenisch</translation>
    </message>
    <message>
        <source>Azerbaijani</source>
        <translation>Aserbaidschanisch</translation>
    </message>
    <message>
        <source>Basque</source>
        <translation>Baskisch</translation>
    </message>
    <message>
        <source>Belarusian</source>
        <translation>Belarussisch</translation>
    </message>
    <message>
        <source>Bengali</source>
        <translation>Bengalisch</translation>
    </message>
    <message>
        <source>Bosnian</source>
        <translation>Bosnisch</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Bulgarisch</translation>
    </message>
    <message>
        <source>Burmese</source>
        <translation>Birmanisch</translation>
    </message>
    <message>
        <source>Catalan</source>
        <translation>Katalanisch</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinesisch</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Kroatisch</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Dänisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estnisch</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Galician</source>
        <translation>Galicisch</translation>
    </message>
    <message>
        <source>Georgian</source>
        <translation>Georgisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Gujarati</source>
        <translation>Gujarati</translation>
    </message>
    <message>
        <source>Haitian Creole</source>
        <translation>Haitianisch</translation>
    </message>
    <message>
        <source>Hausa</source>
        <translation>Hausa</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Ungarisch</translation>
    </message>
    <message>
        <source>Icelandic</source>
        <translation>Isländisch</translation>
    </message>
    <message>
        <source>Indonesian</source>
        <translation>Indonesisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Javanese</source>
        <translation>Javanisch</translation>
    </message>
    <message>
        <source>Kannada</source>
        <translation>Kannada</translation>
    </message>
    <message>
        <source>Kazakh</source>
        <translation>Kasachisch</translation>
    </message>
    <message>
        <source>Khmer</source>
        <translation>Khmer</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Lao</source>
        <translation>Laotisch</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latein</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Lettisch</translation>
    </message>
    <message>
        <source>Lingala</source>
        <translation>Lingala</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Litauisch</translation>
    </message>
    <message>
        <source>Luxembourgish</source>
        <translation>Luxemburgisch</translation>
    </message>
    <message>
        <source>Macedonian</source>
        <translation>Mazedonisch</translation>
    </message>
    <message>
        <source>Malagasy</source>
        <translation>Malagasy</translation>
    </message>
    <message>
        <source>Malay</source>
        <translation>Malaiisch</translation>
    </message>
    <message>
        <source>Malayalam</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>Maltese</source>
        <translation>Maltesisch</translation>
    </message>
    <message>
        <source>Maori</source>
        <translation>Maori</translation>
    </message>
    <message>
        <source>Marathi</source>
        <translation>Marathi</translation>
    </message>
    <message>
        <source>Mongolian</source>
        <translation>Mongolisch</translation>
    </message>
    <message>
        <source>Nepali</source>
        <translation>Nepalesisch</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norwegisch</translation>
    </message>
    <message>
        <source>Norwegian Nynorsk</source>
        <translation>Norwegisch (Nynorsk)</translation>
    </message>
    <message>
        <source>Occitan</source>
        <translation>Okzitanisch</translation>
    </message>
    <message>
        <source>Pashto</source>
        <translation>Paschtu</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>Persisch</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Punjabi</source>
        <translation>Panjabi</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Rumänisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Sanskrit</source>
        <translation>Sanskrit</translation>
    </message>
    <message>
        <source>Sindhi</source>
        <translation>Sindhi</translation>
    </message>
    <message>
        <source>Serbian</source>
        <translation>Serbisch</translation>
    </message>
    <message>
        <source>Sinhala</source>
        <translation>Singhalesisch</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Slowakisch</translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation>Slowenisch</translation>
    </message>
    <message>
        <source>Somali</source>
        <translation>Somali</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Sundanese</source>
        <translation>Sundanesisch</translation>
    </message>
    <message>
        <source>Swahili</source>
        <translation>Suaheli</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <source>Tagalog</source>
        <translation>Tagalog</translation>
    </message>
    <message>
        <source>Tajik</source>
        <translation>Tadschikisch</translation>
    </message>
    <message>
        <source>Tamil</source>
        <translation>Tamil</translation>
    </message>
    <message>
        <source>Tatar</source>
        <translation>Tatarisch</translation>
    </message>
    <message>
        <source>Telugu</source>
        <translation>Telugu</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>Tibetan</source>
        <translation>Tibetisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Turkmen</source>
        <translation>Turkmenisch</translation>
    </message>
    <message>
        <source>Ukrainian</source>
        <translation>Ukrainisch</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>Urdu</translation>
    </message>
    <message>
        <source>Uzbek</source>
        <translation>Usbekisch</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamesisch</translation>
    </message>
    <message>
        <source>Welsh</source>
        <translation>Walisisch</translation>
    </message>
    <message>
        <source>Yiddish</source>
        <translation>Jiddisch</translation>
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
        <translation>Noch keine Sprachen hinzugefügt.</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Add the languages you speak. They&apos;ll show up under Raw, Cleanup, and Translate so you can pick instantly.</source>
        <translation>Fügen Sie die Sprachen hinzu, die Sie sprechen. Sie erscheinen dann unter Roh, Bereinigen und Übersetzen zur schnellen Auswahl.</translation>
    </message>
    <message>
        <source>Search languages…</source>
        <translation>Sprachen suchen …</translation>
    </message>
    <message>
        <source>Your languages</source>
        <translation>Ihre Sprachen</translation>
    </message>
    <message>
        <source>All languages</source>
        <translation>Alle Sprachen</translation>
    </message>
</context>
<context>
    <name>parlanote::MenuBarController</name>
    <message>
        <source>Retry last dictation</source>
        <translation>Letztes Diktat wiederholen</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Quit Parlanote</source>
        <translation>Parlanote beenden</translation>
    </message>
    <message>
        <source>Parlanote : recording</source>
        <translation>Parlanote: Aufnahme</translation>
    </message>
    <message>
        <source>Parlanote : processing</source>
        <translation>Parlanote: Verarbeitung</translation>
    </message>
    <message>
        <source>Parlanote : %1</source>
        <translation>Parlanote: %1</translation>
    </message>
    <message>
        <source>Parlanote : Accessibility needed — click to fix</source>
        <translation>Parlanote: Barrierefreiheit nötig — zum Beheben klicken</translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Parlanote — not signed in</source>
        <translation>Parlanote — nicht angemeldet</translation>
    </message>
    <message>
        <source>Parlanote — auth failed (401)</source>
        <translation>Parlanote — Anmeldung fehlgeschlagen (401)</translation>
    </message>
    <message>
        <source>Parlanote — %1</source>
        <translation>Parlanote — %1</translation>
    </message>
    <message>
        <source>record_start</source>
        <translation>Aufnahmestart</translation>
    </message>
    <message>
        <source>audio_missing</source>
        <translation>Aufnahme fehlt</translation>
    </message>
    <message>
        <source>transcribe</source>
        <translation>Transkription</translation>
    </message>
    <message>
        <source>process</source>
        <translation>Verarbeitung</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>parlanote::OBStepDots</name>
    <message>
        <source>Step %1 of %2</source>
        <translation>Schritt %1 von %2</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardA11yView</name>
    <message>
        <source>Continue without it →</source>
        <translation>Ohne fortfahren →</translation>
    </message>
    <message>
        <source>One more permission: Accessibility</source>
        <translation>Noch eine Berechtigung: Barrierefreiheit</translation>
    </message>
    <message>
        <source>What we use it for</source>
        <translation>Wofür wir sie nutzen</translation>
    </message>
    <message>
        <source>Insert dictated text at your cursor</source>
        <translation>Diktierten Text an der Cursorposition einfügen</translation>
    </message>
    <message>
        <source>What we never do</source>
        <translation>Was wir nie tun</translation>
    </message>
    <message>
        <source>Read your screen, key-log, or transmit other apps&apos; content</source>
        <translation>Ihren Bildschirm lesen, Tastatureingaben mitschneiden oder Inhalte anderer Apps übertragen</translation>
    </message>
    <message>
        <source>Accessibility access granted</source>
        <translation>Zugriff auf Barrierefreiheit erlaubt</translation>
    </message>
    <message>
        <source>Off — text arrives through the clipboard</source>
        <translation>Aus — Text kommt über die Zwischenablage</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Parlanote types into your app&apos;s text field. With the desktop&apos;s accessibility support on, it inserts the text directly and checks it landed — screen readers use the same support.</source>
        <translation>Parlanote schreibt in das Textfeld Ihrer App. Ist die Barrierefreiheit der Arbeitsumgebung eingeschaltet, fügt es den Text direkt ein und prüft, ob er angekommen ist — Bildschirmleser nutzen dieselbe Schnittstelle.</translation>
    </message>
    <message>
        <source>This display takes no typed text from other apps (its XTest extension is missing), so your dictations can only wait on the clipboard.</source>
        <translation>Dieser Bildschirm nimmt keinen getippten Text von anderen Apps an (die XTest-Erweiterung fehlt), daher können Ihre Diktate nur in der Zwischenablage warten.</translation>
    </message>
    <message>
        <source>Continue →</source>
        <translation>Weiter →</translation>
    </message>
    <message>
        <source>Turn on accessibility</source>
        <translation>Barrierefreiheit einschalten</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardDoneView</name>
    <message>
        <source>Look for the mic icon in your tray — it&apos;s yours now.</source>
        <translation>Das Mikrofonsymbol finden Sie im Systembereich — es gehört jetzt Ihnen.</translation>
    </message>
    <message>
        <source>Parlanote lives in your tray. Click the icon anytime, or just hold the shortcut to dictate.</source>
        <translation>Parlanote wohnt im Systembereich. Klicken Sie jederzeit auf das Symbol oder halten Sie einfach das Tastenkürzel zum Diktieren.</translation>
    </message>
    <message>
        <source>through the clipboard</source>
        <translation>über die Zwischenablage</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>Text insertion</source>
        <translation>Texteinfügung</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Start dictating →</source>
        <translation>Diktieren starten →</translation>
    </message>
    <message>
        <source>You&apos;re all set, %1.</source>
        <translation>Alles bereit, %1.</translation>
    </message>
    <message>
        <source>You&apos;re all set.</source>
        <translation>Alles bereit.</translation>
    </message>
    <message>
        <source>direct</source>
        <translation>direkt</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardHotkeyView</name>
    <message>
        <source>Try it now</source>
        <translation>Probieren Sie es aus</translation>
    </message>
    <message>
        <source>You can change this shortcut anytime from the tray icon.</source>
        <translation>Sie können das Tastenkürzel jederzeit über das Symbol im Systembereich ändern.</translation>
    </message>
    <message>
        <source>I&apos;ll try it</source>
        <translation>Ich probiere es</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Hold %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation>Halten Sie %1 – überall auf Ihrem Computer. Sprechen. Loslassen. Fertig.</translation>
    </message>
    <message>
        <source>Press %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation>Drücken Sie %1 – überall auf Ihrem Computer. Sprechen. Loslassen. Fertig.</translation>
    </message>
    <message>
        <source>Got it →</source>
        <translation>Verstanden →</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardMicView</name>
    <message>
        <source>to the transcription service on this computer</source>
        <translation>an den Transkriptionsdienst auf diesem Computer</translation>
    </message>
    <message>
        <source>to your transcription service at %1%2</source>
        <translation>an Ihren Transkriptionsdienst unter %1%2</translation>
    </message>
    <message>
        <source>, encrypted</source>
        <translation>, verschlüsselt</translation>
    </message>
    <message>
        <source>, unencrypted</source>
        <translation>, unverschlüsselt</translation>
    </message>
    <message>
        <source>To turn what you say into text, Parlanote listens while you dictate and sends the recording %1. A recording stays on this computer only when a dictation fails, for a day, so you can retry it.</source>
        <translation>Um Gesprochenes in Text zu verwandeln, hört Parlanote während des Diktierens zu und sendet die Aufnahme %1. Eine Aufnahme bleibt nur dann auf diesem Computer, wenn ein Diktat fehlschlägt — einen Tag lang, damit Sie es wiederholen können.</translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation>Toneinstellungen öffnen</translation>
    </message>
    <message>
        <source>Parlanote needs your microphone</source>
        <translation>Parlanote braucht Ihr Mikrofon</translation>
    </message>
    <message>
        <source>Microphone access granted</source>
        <translation>Zugriff auf das Mikrofon erlaubt</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>Kein Mikrofon verfügbar</translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation>Vorerst überspringen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Grant microphone access</source>
        <translation>Mikrofon erlauben</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardRecordingModeView</name>
    <message>
        <source>How do you want to record?</source>
        <translation>Wie möchten Sie aufnehmen?</translation>
    </message>
    <message>
        <source>Pick the style that feels natural. You can change it anytime from the tray icon.</source>
        <translation>Wählen Sie, was sich natürlich anfühlt. Sie können es jederzeit über das Symbol im Systembereich ändern.</translation>
    </message>
    <message>
        <source>Hold to talk</source>
        <translation>Halten zum Sprechen</translation>
    </message>
    <message>
        <source>Hold the key while you speak. Release to insert.</source>
        <translation>Halten Sie die Taste, während Sie sprechen. Loslassen fügt ein.</translation>
    </message>
    <message>
        <source>Tap to toggle</source>
        <translation>Tippen zum Umschalten</translation>
    </message>
    <message>
        <source>Press once to start · press again to stop.</source>
        <translation>Einmal drücken zum Starten · erneut zum Beenden.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>parlanote::OverviewPage</name>
    <message>
        <source>Auto-detect</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Locker</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Formal</source>
        <translation>Förmlich</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Roh</translation>
    </message>
    <message>
        <source>Clean-up</source>
        <translation>Bereinigen</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Übersetzen</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Parlanote %1</source>
        <translation>Parlanote %1</translation>
    </message>
    <message>
        <source>Relaunch to update</source>
        <translation>Zum Aktualisieren neu starten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language
%1</source>
        <translation>Sprache
%1</translation>
    </message>
    <message>
        <source>Add languages →</source>
        <translation>Sprachen hinzufügen →</translation>
    </message>
    <message numerus="yes">
        <source>Vocabulary
%n entries</source>
        <translation>
            <numerusform>Wortschatz
%n Eintrag</numerusform>
            <numerusform>Wortschatz
%n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>Recent
Retry last</source>
        <translation>Verlauf
Wiederholen</translation>
    </message>
    <message numerus="yes">
        <source>Recent
%n dictations</source>
        <translation>
            <numerusform>Verlauf
%n Diktat</numerusform>
            <numerusform>Verlauf
%n Diktate</numerusform>
        </translation>
    </message>
    <message>
        <source>Hold %1 to dictate</source>
        <translation>%1 halten zum Diktieren</translation>
    </message>
    <message>
        <source>Manage languages</source>
        <translation>Sprachen verwalten</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteCuePreview</name>
    <message>
        <source>Preview of the paste hint</source>
        <translation>Vorschau des Einfügehinweises</translation>
    </message>
    <message>
        <source>Saved to clipboard</source>
        <translation>In der Zwischenablage</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteError</name>
    <message>
        <source>Parlanote needs Accessibility access to insert text.</source>
        <translation>Parlanote braucht Zugriff auf die Barrierefreiheit, um Text einzufügen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t put the text on the clipboard.</source>
        <translation>Der Text konnte nicht in die Zwischenablage gelegt werden.</translation>
    </message>
    <message>
        <source>Couldn&apos;t paste the text; it is on the clipboard.</source>
        <translation>Der Text konnte nicht eingefügt werden; er liegt in der Zwischenablage.</translation>
    </message>
    <message>
        <source>Not typed into a password field.</source>
        <translation>Nicht in ein Passwortfeld getippt.</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteKeys</name>
    <message>
        <source>Type the text</source>
        <translation>Text tippen</translation>
    </message>
</context>
<context>
    <name>parlanote::RecentPage</name>
    <message>
        <source>on the clipboard</source>
        <translation>in der Zwischenablage</translation>
    </message>
    <message>
        <source>failed · another account&apos;s</source>
        <translation>fehlgeschlagen · anderes Konto</translation>
    </message>
    <message>
        <source>failed · nothing kept</source>
        <translation>fehlgeschlagen · nichts aufbewahrt</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Your last dictations. A failed one keeps its recording for a day, so you can retry it.</source>
        <translation>Ihre letzten Diktate. Ein fehlgeschlagenes behält seine Aufnahme einen Tag lang, damit Sie es wiederholen können.</translation>
    </message>
    <message>
        <source>Keep history</source>
        <translation>Verlauf behalten</translation>
    </message>
    <message>
        <source>Saves these texts on this computer. Off: they are forgotten when Parlanote quits.</source>
        <translation>Speichert diese Texte auf diesem Computer. Aus: Sie werden beim Beenden von Parlanote vergessen.</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Verlauf leeren</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Noch nichts.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>inserted</source>
        <translation>eingefügt</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingFlowCoordinator</name>
    <message>
        <source>The recording could not be found.</source>
        <translation>Die Aufnahme wurde nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingHUDView</name>
    <message>
        <source>Listening</source>
        <translation>Hört zu</translation>
    </message>
    <message>
        <source>Hearing you</source>
        <translation>Hört Sie</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Wird verarbeitet</translation>
    </message>
    <message>
        <source>Dictation failed</source>
        <translation>Diktat fehlgeschlagen</translation>
    </message>
    <message>
        <source>Saved to the clipboard</source>
        <translation>In der Zwischenablage</translation>
    </message>
</context>
<context>
    <name>parlanote::SettingsPage</name>
    <message>
        <source>Updates: through your package manager</source>
        <translation>Updates: über Ihre Paketverwaltung</translation>
    </message>
    <message>
        <source>Updates  Off</source>
        <translation>Updates  Aus</translation>
    </message>
    <message>
        <source>Updates  %1</source>
        <translation>Updates  %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation>Diktat</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Activation &amp; Shortcut</source>
        <translation>Aktivierung &amp; Tastenkürzel</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Halten</translation>
    </message>
    <message>
        <source>Speak while you hold the shortcut</source>
        <translation>Sprechen, solange Sie das Kürzel halten</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalten</translation>
    </message>
    <message>
        <source>Press to start, again to stop</source>
        <translation>Drücken zum Starten, erneut zum Beenden</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Recognise while I speak</source>
        <translation>Beim Sprechen erkennen</translation>
    </message>
    <message>
        <source>The text is ready a moment after you stop. Off: the recording is sent when you stop.</source>
        <translation>Der Text ist kurz nach dem Aufhören fertig. Aus: Die Aufnahme wird beim Aufhören gesendet.</translation>
    </message>
    <message>
        <source>Show words while I speak</source>
        <translation>Wörter beim Sprechen zeigen</translation>
    </message>
    <message>
        <source>Pause media while dictating</source>
        <translation>Medien beim Diktieren pausieren</translation>
    </message>
    <message>
        <source>Music and videos that are playing pause when you start, and play again when you are done.</source>
        <translation>Laufende Musik und Videos pausieren beim Start und spielen weiter, wenn Sie fertig sind.</translation>
    </message>
    <message>
        <source>HUD Position</source>
        <translation>HUD-Position</translation>
    </message>
    <message>
        <source>Near cursor</source>
        <translation>Am Cursor</translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation>Unten mittig</translation>
    </message>
    <message>
        <source>Paste Hints</source>
        <translation>Einfügehinweise</translation>
    </message>
    <message>
        <source>Show paste hints</source>
        <translation>Einfügehinweise zeigen</translation>
    </message>
    <message>
        <source>A reminder when text lands on the clipboard instead of the field.</source>
        <translation>Ein Hinweis, wenn Text in der Zwischenablage statt im Feld landet.</translation>
    </message>
    <message>
        <source>Paste Keys</source>
        <translation>Einfügetasten</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Zwischenablage-Verlauf</translation>
    </message>
    <message>
        <source>Keep dictations out of clipboard history</source>
        <translation>Diktate nicht im Zwischenablage-Verlauf</translation>
    </message>
    <message>
        <source>Clipboard managers such as Klipper and CopyQ are asked not to keep them. The text stays on the clipboard until you copy something else.</source>
        <translation>Zwischenablage-Verwaltungen wie Klipper und CopyQ werden gebeten, sie nicht zu behalten. Der Text bleibt in der Zwischenablage, bis Sie etwas anderes kopieren.</translation>
    </message>
    <message>
        <source>Dictate into an application once to choose how text is pasted there.</source>
        <translation>Diktieren Sie einmal in eine Anwendung, um zu wählen, wie dort eingefügt wird.</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatisch (%1)</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation>Sprache der Oberfläche</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Parlanote speaks it from its next start.</source>
        <translation>Gilt ab dem nächsten Start von Parlanote.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Start Parlanote automatically when you log in.</source>
        <translation>Parlanote automatisch starten, wenn Sie sich anmelden.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version  %1</source>
        <translation>Version  %1</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <translation>System (%1)</translation>
    </message>
    <message>
        <source>Signed In</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sitzung</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Gefahrenbereich</translation>
    </message>
    <message>
        <source>Delete account…</source>
        <translation>Konto löschen …</translation>
    </message>
    <message>
        <source>Permanently removes your account and data. You&apos;ll confirm on the next step.</source>
        <translation>Entfernt Ihr Konto und Ihre Daten dauerhaft. Sie bestätigen im nächsten Schritt.</translation>
    </message>
    <message>
        <source>Delete account?</source>
        <translation>Konto löschen?</translation>
    </message>
    <message>
        <source>This permanently erases your account, history, and saved data on every device. It can&apos;t be undone.</source>
        <translation>Damit werden Ihr Konto, Ihr Verlauf und gespeicherte Daten auf allen Geräten dauerhaft gelöscht. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>Wird gelöscht …</translation>
    </message>
    <message>
        <source>Keep account</source>
        <translation>Konto behalten</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht verbunden)</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete your account. Please try again.</source>
        <translation>Ihr Konto konnte nicht gelöscht werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
</context>
<context>
    <name>parlanote::Shell</name>
    <message>
        <source>Desktop  X11</source>
        <translation>Arbeitsumgebung  X11</translation>
    </message>
    <message>
        <source>bind “parlanote --toggle” in your desktop&apos;s settings</source>
        <translation>legen Sie „parlanote --toggle“ in den Einstellungen Ihrer Arbeitsumgebung fest</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut: %1</source>
        <translation>Arbeitsumgebung  Wayland, Tastenkürzel: %1</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut %1 (set by the desktop)</source>
        <translation>Arbeitsumgebung  Wayland, Tastenkürzel %1 (von der Arbeitsumgebung gesetzt)</translation>
    </message>
    <message>
        <source>Desktop  Wayland, no shortcut (%1): %2</source>
        <translation>Arbeitsumgebung  Wayland, kein Tastenkürzel (%1): %2</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut through the desktop portal</source>
        <translation>Arbeitsumgebung  Wayland, Tastenkürzel über das Desktop-Portal</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInCallbackGate</name>
    <message>
        <source>Sign in as %1?</source>
        <translation>Als %1 anmelden?</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInQuestion</name>
    <message>
        <source>A sign-in link that Parlanote did not open asks to sign you in to this account. Your dictations would then go to it.</source>
        <translation>Ein Anmeldelink, den Parlanote nicht geöffnet hat, möchte Sie bei diesem Konto anmelden. Ihre Diktate gingen dann dorthin.</translation>
    </message>
    <message>
        <source>&amp;Sign In</source>
        <translation>&amp;Anmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInView</name>
    <message>
        <source>Continue with email →</source>
        <translation>Weiter mit E-Mail →</translation>
    </message>
    <message>
        <source>Stop typing what
you&apos;ve already said.</source>
        <translation>Nie mehr abtippen,
was Sie schon sagten.</translation>
    </message>
    <message>
        <source>Sign in to start dictating in any app on your computer.</source>
        <translation>Melden Sie sich an, um in jeder App auf Ihrem Computer zu diktieren.</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>E-MAIL</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>By continuing you agree to our Terms and Privacy Policy.</source>
        <translation>Mit dem Fortfahren stimmen Sie unseren Bedingungen und der Datenschutzerklärung zu.</translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>Weiter mit Google</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>Weiter mit Apple</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>ODER</translation>
    </message>
    <message>
        <source>Coming soon — Google/Apple sign-in is on the way.</source>
        <translation>Demnächst — die Anmeldung mit Google/Apple ist unterwegs.</translation>
    </message>
</context>
<context>
    <name>parlanote::StoreError</name>
    <message>
        <source>Couldn&apos;t save your sign-in (%1).</source>
        <translation>Ihre Anmeldung konnte nicht gespeichert werden (%1).</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove your sign-in (%1).</source>
        <translation>Ihre Anmeldung konnte nicht entfernt werden (%1).</translation>
    </message>
</context>
<context>
    <name>parlanote::SwapButton</name>
    <message>
        <source>Swap languages</source>
        <translation>Sprachen tauschen</translation>
    </message>
</context>
<context>
    <name>parlanote::TagChip</name>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>parlanote::UpdateController</name>
    <message>
        <source>Update ready · relaunch</source>
        <translation>Update bereit · neu starten</translation>
    </message>
    <message>
        <source>Through your package manager</source>
        <translation>Über Ihre Paketverwaltung</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Updates off</source>
        <translation>Updates aus</translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyInputValidator</name>
    <message>
        <source>Too long — max %1 characters</source>
        <translation>Zu lang — höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>Too many words — max %1 words</source>
        <translation>Zu viele Wörter — höchstens %1 Wörter</translation>
    </message>
    <message>
        <source>Already in your vocabulary</source>
        <translation>Schon in Ihrem Wortschatz</translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyPage</name>
    <message>
        <source>Vocabulary</source>
        <translation>Wortschatz</translation>
    </message>
    <message>
        <source>Words Parlanote should always recognize</source>
        <translation>Wörter, die Parlanote immer erkennen soll</translation>
    </message>
    <message>
        <source>Add a word, name, or term…</source>
        <translation>Wort, Namen oder Begriff hinzufügen …</translation>
    </message>
    <message>
        <source>All vocabulary</source>
        <translation>Gesamter Wortschatz</translation>
    </message>
</context>
</TS>
