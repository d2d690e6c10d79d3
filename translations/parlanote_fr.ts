<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>parlanote::AccountModule</name>
    <message>
        <source>Signing in did not finish: Parlanote could not save your session in %1. Check that the folder is yours and not full, then sign in again.</source>
        <translation>La connexion n’a pas abouti : Parlanote n’a pas pu enregistrer votre session dans %1. Vérifiez que le dossier vous appartient et n’est pas plein, puis reconnectez-vous.</translation>
    </message>
</context>
<context>
    <name>parlanote::AddLanguageRow</name>
    <message>
        <source>Add %1</source>
        <translation>Ajouter %1</translation>
    </message>
</context>
<context>
    <name>parlanote::ApiClientError</name>
    <message>
        <source>Your session was not accepted. Please sign in again.</source>
        <translation>Votre session n’a pas été acceptée. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation>La réponse du serveur n’était pas valide.</translation>
    </message>
    <message>
        <source>The account deletion was not confirmed.</source>
        <translation>La suppression du compte n’a pas été confirmée.</translation>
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
        <translation>Vos réglages n’ont pas pu être lus. Parlanote a démarré avec ses valeurs par défaut et a conservé l’ancien fichier sous « %1 ».</translation>
    </message>
</context>
<context>
    <name>parlanote::AudioRecorder</name>
    <message>
        <source>Microphone permission is not granted.</source>
        <translation>L’accès au micro n’est pas autorisé.</translation>
    </message>
    <message>
        <source>AudioRecorder is already recording.</source>
        <translation>Un enregistrement est déjà en cours.</translation>
    </message>
    <message>
        <source>Failed to create audio converter for 16kHz mono PCM.</source>
        <translation>Impossible de créer le convertisseur audio pour le PCM mono 16 kHz.</translation>
    </message>
</context>
<context>
    <name>parlanote::AuthError</name>
    <message>
        <source>You&apos;re not signed in.</source>
        <translation>Vous n’êtes pas connecté.</translation>
    </message>
    <message>
        <source>You&apos;ve been signed out. Please sign in again.</source>
        <translation>Vous avez été déconnecté. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>Your session has ended. Please sign in again.</source>
        <translation>Votre session est terminée. Veuillez vous reconnecter.</translation>
    </message>
</context>
<context>
    <name>parlanote::CancellationError</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation>L’opération a été annulée.</translation>
    </message>
</context>
<context>
    <name>parlanote::CloudError</name>
    <message>
        <source>Couldn&apos;t reach Parlanote. Check your internet connection.</source>
        <translation>Impossible de joindre Parlanote. Vérifiez votre connexion internet.</translation>
    </message>
    <message>
        <source>The recording is too large to upload.</source>
        <translation>L’enregistrement est trop volumineux pour être envoyé.</translation>
    </message>
    <message>
        <source>The recording&apos;s audio format isn&apos;t supported.</source>
        <translation>Le format audio de l’enregistrement n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>The transcription provider is unavailable. Please try again.</source>
        <translation>Le service de transcription est indisponible. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the server&apos;s answer.</source>
        <translation>Impossible de lire la réponse du serveur.</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare the request.</source>
        <translation>Impossible de préparer la requête.</translation>
    </message>
    <message>
        <source>You&apos;re signed out. Please sign in again.</source>
        <translation>Vous êtes déconnecté. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Votre session a expiré. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation>La réponse du serveur n’était pas valide.</translation>
    </message>
    <message>
        <source>The recording could not be found.</source>
        <translation>L’enregistrement est introuvable.</translation>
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
        <translation>Le micro « %1 » n’est pas branché : Parlanote enregistre depuis celui du système.</translation>
    </message>
    <message>
        <source>a modifier held alone cannot be a shortcut on Wayland</source>
        <translation>sous Wayland, une touche de modification seule ne peut pas être un raccourci</translation>
    </message>
    <message>
        <source>this desktop offers no shortcuts to applications</source>
        <translation>ce bureau n’offre pas de raccourcis aux applications</translation>
    </message>
    <message>
        <source>Parlanote has no shortcut</source>
        <translation>Parlanote n’a pas de raccourci</translation>
    </message>
    <message>
        <source>Parlanote could not set its shortcut: %1. Bind “parlanote --toggle” to a key in your desktop&apos;s keyboard settings (in sway: bindsym Alt+space exec parlanote --toggle).</source>
        <translation>Parlanote n’a pas pu définir son raccourci : %1. Associez « parlanote --toggle » à une touche dans les réglages du clavier de votre bureau (dans sway : bindsym Alt+space exec parlanote --toggle).</translation>
    </message>
    <message>
        <source>Nothing to retry: the last failed dictation was made under another account. Its text, where there is one, is on the Recent page.</source>
        <translation>Rien à réessayer : la dernière dictée échouée a été faite avec un autre compte. Son texte, s’il existe, se trouve sur la page Récents.</translation>
    </message>
    <message>
        <source>Nothing to retry: the last dictation did not fail.</source>
        <translation>Rien à réessayer : la dernière dictée n’a pas échoué.</translation>
    </message>
    <message>
        <source>Not now: a dictation is under way.</source>
        <translation>Pas maintenant : une dictée est en cours.</translation>
    </message>
    <message>
        <source>Retrying the dictation of %1.</source>
        <translation>Nouvel essai de la dictée de %1.</translation>
    </message>
</context>
<context>
    <name>parlanote::EnginesSection</name>
    <message>
        <source>no models</source>
        <translation>aucun modèle</translation>
    </message>
    <message>
        <source>Engines</source>
        <translation>Moteurs</translation>
    </message>
    <message>
        <source>Speech to text</source>
        <translation>Parole en texte</translation>
    </message>
    <message>
        <source>Built in</source>
        <translation>Intégré</translation>
    </message>
    <message>
        <source>Clean-up and translation</source>
        <translation>Nettoyage et traduction</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Built in: the local cloud on this computer does the work, offline. A server gets your recordings or text instead; when it does not answer, the built-in engine does.</source>
        <translation>Intégré : le cloud local de cet ordinateur fait le travail, hors ligne. Avec un serveur, vos enregistrements ou textes lui sont envoyés ; s’il ne répond pas, le moteur intégré prend le relais.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>OpenAI-compatible server</source>
        <translation>Serveur compatible OpenAI</translation>
    </message>
    <message>
        <source>Address, e.g. http://127.0.0.1:8080</source>
        <translation>Adresse, p. ex. http://127.0.0.1:8080</translation>
    </message>
    <message>
        <source>Model (%1)</source>
        <translation>Modèle (%1)</translation>
    </message>
    <message>
        <source>Key saved</source>
        <translation>Clé enregistrée</translation>
    </message>
    <message>
        <source>Key, if it needs one</source>
        <translation>Clé, si nécessaire</translation>
    </message>
    <message>
        <source>Both engines are built in: there is no server to test.</source>
        <translation>Les deux moteurs sont intégrés : aucun serveur à tester.</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Test en cours…</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Enregistrement…</translation>
    </message>
    <message>
        <source>Couldn&apos;t save: check each server&apos;s address (http:// or https://).</source>
        <translation>Échec de l’enregistrement : vérifiez l’adresse de chaque serveur (http:// ou https://).</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the local cloud.</source>
        <translation>Impossible de joindre le cloud local.</translation>
    </message>
    <message>
        <source>Saved. The local cloud uses these engines from the next dictation.</source>
        <translation>Enregistré. Le cloud local utilisera ces moteurs dès la prochaine dictée.</translation>
    </message>
    <message>
        <source>%1: no answer (%2).</source>
        <translation>%1 : pas de réponse (%2).</translation>
    </message>
    <message>
        <source>%1: answered, offers %2.</source>
        <translation>%1 : répond, propose %2.</translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyDisplayFormatter</name>
    <message>
        <source>Key %1</source>
        <translation>Touche %1</translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyManager</name>
    <message>
        <source>Failed to install hotkey event handler (OSStatus: %1).</source>
        <translation>Impossible d’installer le gestionnaire d’événements du raccourci (état : %1).</translation>
    </message>
    <message>
        <source>Failed to register hotkey (OSStatus: %1).</source>
        <translation>Impossible d’enregistrer le raccourci (état : %1).</translation>
    </message>
    <message>
        <source>Failed to unregister hotkey (OSStatus: %1).</source>
        <translation>Impossible de libérer le raccourci (état : %1).</translation>
    </message>
    <message>
        <source>Failed to read hotkey event payload (OSStatus: %1).</source>
        <translation>Impossible de lire l’événement du raccourci (état : %1).</translation>
    </message>
</context>
<context>
    <name>parlanote::InfoIslandView</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Saved to clipboard — %1 if it didn&apos;t land</source>
        <translation>Copié — %1 si rien n’est arrivé</translation>
    </message>
    <message>
        <source>Not typed into a password field — it&apos;s on the clipboard</source>
        <translation>Pas de saisie dans un mot de passe — c’est copié</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconnexion…</translation>
    </message>
    <message>
        <source>Signed out — recording not sent. Sign in to retry.</source>
        <translation>Déconnecté — non envoyé. Connectez-vous pour réessayer.</translation>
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
        <translation>Ctrl+Maj+V</translation>
    </message>
    <message>
        <source>Shift+Insert</source>
        <translation>Maj+Inser</translation>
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
        <translation>Maj</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
</context>
<context>
    <name>parlanote::Languages</name>
    <message>
        <source>Albanian</source>
        <translation>Albanais</translation>
    </message>
    <message>
        <source>Amharic</source>
        <translation>Amharique</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Armenian</source>
        <translation>Arménien</translation>
    </message>
    <message>
        <source>Azerbaijani</source>
        <translation>Azéri</translation>
    </message>
    <message>
        <source>Basque</source>
        <translation>Basque</translation>
    </message>
    <message>
        <source>Belarusian</source>
        <translation>Biélorusse</translation>
    </message>
    <message>
        <source>Bengali</source>
        <translation>Bengali</translation>
    </message>
    <message>
        <source>Bosnian</source>
        <translation>Bosnien</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Bulgare</translation>
    </message>
    <message>
        <source>Burmese</source>
        <translation>Birman</translation>
    </message>
    <message>
        <source>Catalan</source>
        <translation>Catalan</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinois</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Croate</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tchèque</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Danois</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Néerlandais</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estonien</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnois</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Galician</source>
        <translation>Galicien</translation>
    </message>
    <message>
        <source>Georgian</source>
        <translation>Géorgien</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grec</translation>
    </message>
    <message>
        <source>Gujarati</source>
        <translation>Goudjarati</translation>
    </message>
    <message>
        <source>Haitian Creole</source>
        <translation>Créole haïtien</translation>
    </message>
    <message>
        <source>Hausa</source>
        <translation>Haoussa</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Hongrois</translation>
    </message>
    <message>
        <source>Icelandic</source>
        <translation>Islandais</translation>
    </message>
    <message>
        <source>Indonesian</source>
        <translation>Indonésien</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Javanese</source>
        <translation>Javanais</translation>
    </message>
    <message>
        <source>Kannada</source>
        <translation>Kannada</translation>
    </message>
    <message>
        <source>Kazakh</source>
        <translation>Kazakh</translation>
    </message>
    <message>
        <source>Khmer</source>
        <translation>Khmer</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Coréen</translation>
    </message>
    <message>
        <source>Lao</source>
        <translation>Lao</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latin</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Letton</translation>
    </message>
    <message>
        <source>Lingala</source>
        <translation>Lingala</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Lituanien</translation>
    </message>
    <message>
        <source>Luxembourgish</source>
        <translation>Luxembourgeois</translation>
    </message>
    <message>
        <source>Macedonian</source>
        <translation>Macédonien</translation>
    </message>
    <message>
        <source>Malagasy</source>
        <translation>Malgache</translation>
    </message>
    <message>
        <source>Malay</source>
        <translation>Malais</translation>
    </message>
    <message>
        <source>Malayalam</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>Maltese</source>
        <translation>Maltais</translation>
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
        <translation>Mongol</translation>
    </message>
    <message>
        <source>Nepali</source>
        <translation>Népalais</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norvégien</translation>
    </message>
    <message>
        <source>Norwegian Nynorsk</source>
        <translation>Norvégien (nynorsk)</translation>
    </message>
    <message>
        <source>Occitan</source>
        <translation>Occitan</translation>
    </message>
    <message>
        <source>Pashto</source>
        <translation>Pachto</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>Persan</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polonais</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugais</translation>
    </message>
    <message>
        <source>Punjabi</source>
        <translation>Pendjabi</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Roumain</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russe</translation>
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
        <translation>Serbe</translation>
    </message>
    <message>
        <source>Sinhala</source>
        <translation>Cingalais</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Slovaque</translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation>Slovène</translation>
    </message>
    <message>
        <source>Somali</source>
        <translation>Somali</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <source>Sundanese</source>
        <translation>Soundanais</translation>
    </message>
    <message>
        <source>Swahili</source>
        <translation>Swahili</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Suédois</translation>
    </message>
    <message>
        <source>Tagalog</source>
        <translation>Tagalog</translation>
    </message>
    <message>
        <source>Tajik</source>
        <translation>Tadjik</translation>
    </message>
    <message>
        <source>Tamil</source>
        <translation>Tamoul</translation>
    </message>
    <message>
        <source>Tatar</source>
        <translation>Tatar</translation>
    </message>
    <message>
        <source>Telugu</source>
        <translation>Télougou</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thaï</translation>
    </message>
    <message>
        <source>Tibetan</source>
        <translation>Tibétain</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turc</translation>
    </message>
    <message>
        <source>Turkmen</source>
        <translation>Turkmène</translation>
    </message>
    <message>
        <source>Ukrainian</source>
        <translation>Ukrainien</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>Ourdou</translation>
    </message>
    <message>
        <source>Uzbek</source>
        <translation>Ouzbek</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamien</translation>
    </message>
    <message>
        <source>Welsh</source>
        <translation>Gallois</translation>
    </message>
    <message>
        <source>Yiddish</source>
        <translation>Yiddish</translation>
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
        <translation>Aucune langue ajoutée pour l’instant.</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Add the languages you speak. They&apos;ll show up under Raw, Cleanup, and Translate so you can pick instantly.</source>
        <translation>Ajoutez les langues que vous parlez. Elles apparaîtront sous Brut, Nettoyer et Traduire pour un choix immédiat.</translation>
    </message>
    <message>
        <source>Search languages…</source>
        <translation>Rechercher une langue…</translation>
    </message>
    <message>
        <source>Your languages</source>
        <translation>Vos langues</translation>
    </message>
    <message>
        <source>All languages</source>
        <translation>Toutes les langues</translation>
    </message>
</context>
<context>
    <name>parlanote::MenuBarController</name>
    <message>
        <source>Retry last dictation</source>
        <translation>Réessayer la dernière dictée</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Quit Parlanote</source>
        <translation>Quitter Parlanote</translation>
    </message>
    <message>
        <source>Parlanote : recording</source>
        <translation>Parlanote : enregistrement</translation>
    </message>
    <message>
        <source>Parlanote : processing</source>
        <translation>Parlanote : traitement</translation>
    </message>
    <message>
        <source>Parlanote : %1</source>
        <translation>Parlanote : %1</translation>
    </message>
    <message>
        <source>Parlanote : Accessibility needed — click to fix</source>
        <translation>Parlanote : accessibilité requise — cliquez pour corriger</translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Parlanote — not signed in</source>
        <translation>Parlanote — non connecté</translation>
    </message>
    <message>
        <source>Parlanote — auth failed (401)</source>
        <translation>Parlanote — échec d’authentification (401)</translation>
    </message>
    <message>
        <source>Parlanote — %1</source>
        <translation>Parlanote — %1</translation>
    </message>
    <message>
        <source>record_start</source>
        <translation>début de l’enregistrement</translation>
    </message>
    <message>
        <source>audio_missing</source>
        <translation>audio manquant</translation>
    </message>
    <message>
        <source>transcribe</source>
        <translation>transcription</translation>
    </message>
    <message>
        <source>process</source>
        <translation>traitement</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>collage</translation>
    </message>
</context>
<context>
    <name>parlanote::OBStepDots</name>
    <message>
        <source>Step %1 of %2</source>
        <translation>Étape %1 sur %2</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardA11yView</name>
    <message>
        <source>Continue without it →</source>
        <translation>Continuer sans →</translation>
    </message>
    <message>
        <source>One more permission: Accessibility</source>
        <translation>Une autorisation de plus : l’accessibilité</translation>
    </message>
    <message>
        <source>What we use it for</source>
        <translation>Ce que nous en faisons</translation>
    </message>
    <message>
        <source>Insert dictated text at your cursor</source>
        <translation>Insérer le texte dicté au curseur</translation>
    </message>
    <message>
        <source>What we never do</source>
        <translation>Ce que nous ne faisons jamais</translation>
    </message>
    <message>
        <source>Read your screen, key-log, or transmit other apps&apos; content</source>
        <translation>Lire votre écran, enregistrer vos frappes ou transmettre le contenu d’autres apps</translation>
    </message>
    <message>
        <source>Accessibility access granted</source>
        <translation>Accessibilité autorisée</translation>
    </message>
    <message>
        <source>Off — text arrives through the clipboard</source>
        <translation>Désactivée — le texte passe par le presse-papiers</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Parlanote types into your app&apos;s text field. With the desktop&apos;s accessibility support on, it inserts the text directly and checks it landed — screen readers use the same support.</source>
        <translation>Parlanote écrit dans le champ de texte de votre app. Avec l’accessibilité du bureau activée, il insère le texte directement et vérifie qu’il est arrivé — les lecteurs d’écran utilisent la même interface.</translation>
    </message>
    <message>
        <source>This display takes no typed text from other apps (its XTest extension is missing), so your dictations can only wait on the clipboard.</source>
        <translation>Cet affichage n’accepte pas de texte saisi par d’autres apps (l’extension XTest manque) : vos dictées ne peuvent qu’attendre dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Continue →</source>
        <translation>Continuer →</translation>
    </message>
    <message>
        <source>Turn on accessibility</source>
        <translation>Activer l’accessibilité</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardDoneView</name>
    <message>
        <source>Look for the mic icon in your tray — it&apos;s yours now.</source>
        <translation>Cherchez l’icône du micro dans la zone de notification — elle est à vous.</translation>
    </message>
    <message>
        <source>Parlanote lives in your tray. Click the icon anytime, or just hold the shortcut to dictate.</source>
        <translation>Parlanote vit dans la zone de notification. Cliquez sur l’icône à tout moment, ou maintenez simplement le raccourci pour dicter.</translation>
    </message>
    <message>
        <source>through the clipboard</source>
        <translation>par le presse-papiers</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>indisponible</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>branché</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>non branché</translation>
    </message>
    <message>
        <source>Text insertion</source>
        <translation>Insertion du texte</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Start dictating →</source>
        <translation>Commencer à dicter →</translation>
    </message>
    <message>
        <source>You&apos;re all set, %1.</source>
        <translation>Tout est prêt, %1.</translation>
    </message>
    <message>
        <source>You&apos;re all set.</source>
        <translation>Tout est prêt.</translation>
    </message>
    <message>
        <source>direct</source>
        <translation>directe</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardHotkeyView</name>
    <message>
        <source>Try it now</source>
        <translation>Essayez maintenant</translation>
    </message>
    <message>
        <source>You can change this shortcut anytime from the tray icon.</source>
        <translation>Vous pouvez changer ce raccourci à tout moment depuis l’icône de notification.</translation>
    </message>
    <message>
        <source>I&apos;ll try it</source>
        <translation>J’essaie</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Passer</translation>
    </message>
    <message>
        <source>Hold %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation>Maintenez %1 n’importe où sur votre ordinateur. Parlez. Relâchez. C’est fait.</translation>
    </message>
    <message>
        <source>Press %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation>Appuyez sur %1 n’importe où sur votre ordinateur. Parlez. Relâchez. C’est fait.</translation>
    </message>
    <message>
        <source>Got it →</source>
        <translation>Compris →</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardMicView</name>
    <message>
        <source>to the transcription service on this computer</source>
        <translation>au service de transcription de cet ordinateur</translation>
    </message>
    <message>
        <source>to your transcription service at %1%2</source>
        <translation>à votre service de transcription à %1%2</translation>
    </message>
    <message>
        <source>, encrypted</source>
        <translation>, chiffrée</translation>
    </message>
    <message>
        <source>, unencrypted</source>
        <translation>, non chiffrée</translation>
    </message>
    <message>
        <source>To turn what you say into text, Parlanote listens while you dictate and sends the recording %1. A recording stays on this computer only when a dictation fails, for a day, so you can retry it.</source>
        <translation>Pour transformer vos paroles en texte, Parlanote écoute pendant que vous dictez et envoie l’enregistrement %1. Un enregistrement ne reste sur cet ordinateur qu’en cas d’échec d’une dictée, pendant un jour, pour que vous puissiez réessayer.</translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation>Ouvrir les réglages du son</translation>
    </message>
    <message>
        <source>Parlanote needs your microphone</source>
        <translation>Parlanote a besoin de votre micro</translation>
    </message>
    <message>
        <source>Microphone access granted</source>
        <translation>Micro autorisé</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>Aucun micro disponible</translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Grant microphone access</source>
        <translation>Autoriser le micro</translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardRecordingModeView</name>
    <message>
        <source>How do you want to record?</source>
        <translation>Comment voulez-vous enregistrer ?</translation>
    </message>
    <message>
        <source>Pick the style that feels natural. You can change it anytime from the tray icon.</source>
        <translation>Choisissez le style qui vous semble naturel. Vous pourrez le changer à tout moment depuis l’icône de notification.</translation>
    </message>
    <message>
        <source>Hold to talk</source>
        <translation>Maintenir pour parler</translation>
    </message>
    <message>
        <source>Hold the key while you speak. Release to insert.</source>
        <translation>Maintenez la touche pendant que vous parlez. Relâchez pour insérer.</translation>
    </message>
    <message>
        <source>Tap to toggle</source>
        <translation>Appuyer pour basculer</translation>
    </message>
    <message>
        <source>Press once to start · press again to stop.</source>
        <translation>Appuyez une fois pour commencer · encore pour arrêter.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>parlanote::OverviewPage</name>
    <message>
        <source>Auto-detect</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Détendu</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutre</translation>
    </message>
    <message>
        <source>Formal</source>
        <translation>Soutenu</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Brut</translation>
    </message>
    <message>
        <source>Clean-up</source>
        <translation>Nettoyer</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Traduire</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Vers</translation>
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
        <translation>Relancer pour mettre à jour</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Language
%1</source>
        <translation>Langue
%1</translation>
    </message>
    <message>
        <source>Add languages →</source>
        <translation>Ajouter des langues →</translation>
    </message>
    <message numerus="yes">
        <source>Vocabulary
%n entries</source>
        <translation>
            <numerusform>Vocabulaire
%n entrée</numerusform>
            <numerusform>Vocabulaire
%n entrées</numerusform>
        </translation>
    </message>
    <message>
        <source>Recent
Retry last</source>
        <translation>Récents
Réessayer</translation>
    </message>
    <message numerus="yes">
        <source>Recent
%n dictations</source>
        <translation>
            <numerusform>Récents
%n dictée</numerusform>
            <numerusform>Récents
%n dictées</numerusform>
        </translation>
    </message>
    <message>
        <source>Hold %1 to dictate</source>
        <translation>Maintenez %1 pour dicter</translation>
    </message>
    <message>
        <source>Manage languages</source>
        <translation>Gérer les langues</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteCuePreview</name>
    <message>
        <source>Preview of the paste hint</source>
        <translation>Aperçu de l’indication de collage</translation>
    </message>
    <message>
        <source>Saved to clipboard</source>
        <translation>Copié</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteError</name>
    <message>
        <source>Parlanote needs Accessibility access to insert text.</source>
        <translation>Parlanote a besoin de l’accessibilité pour insérer du texte.</translation>
    </message>
    <message>
        <source>Couldn&apos;t put the text on the clipboard.</source>
        <translation>Impossible de placer le texte dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Couldn&apos;t paste the text; it is on the clipboard.</source>
        <translation>Impossible de coller le texte ; il est dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Not typed into a password field.</source>
        <translation>Pas de saisie dans un champ de mot de passe.</translation>
    </message>
</context>
<context>
    <name>parlanote::PasteKeys</name>
    <message>
        <source>Type the text</source>
        <translation>Taper le texte</translation>
    </message>
</context>
<context>
    <name>parlanote::RecentPage</name>
    <message>
        <source>on the clipboard</source>
        <translation>dans le presse-papiers</translation>
    </message>
    <message>
        <source>failed · another account&apos;s</source>
        <translation>échec · autre compte</translation>
    </message>
    <message>
        <source>failed · nothing kept</source>
        <translation>échec · rien de conservé</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Récents</translation>
    </message>
    <message>
        <source>Your last dictations. A failed one keeps its recording for a day, so you can retry it.</source>
        <translation>Vos dernières dictées. Une dictée échouée garde son enregistrement un jour, pour que vous puissiez réessayer.</translation>
    </message>
    <message>
        <source>Keep history</source>
        <translation>Garder l’historique</translation>
    </message>
    <message>
        <source>Saves these texts on this computer. Off: they are forgotten when Parlanote quits.</source>
        <translation>Enregistre ces textes sur cet ordinateur. Désactivé : ils sont oubliés quand Parlanote se ferme.</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Effacer l’historique</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Rien pour l’instant.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>inserted</source>
        <translation>insérée</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échec</translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingFlowCoordinator</name>
    <message>
        <source>The recording could not be found.</source>
        <translation>L’enregistrement est introuvable.</translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingHUDView</name>
    <message>
        <source>Listening</source>
        <translation>À l’écoute</translation>
    </message>
    <message>
        <source>Hearing you</source>
        <translation>Vous entend</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Traitement</translation>
    </message>
    <message>
        <source>Dictation failed</source>
        <translation>Échec de la dictée</translation>
    </message>
    <message>
        <source>Saved to the clipboard</source>
        <translation>Copié dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>parlanote::SettingsPage</name>
    <message>
        <source>Updates: through your package manager</source>
        <translation>Mises à jour : par votre gestionnaire de paquets</translation>
    </message>
    <message>
        <source>Updates  Off</source>
        <translation>Mises à jour  Désactivées</translation>
    </message>
    <message>
        <source>Updates  %1</source>
        <translation>Mises à jour  %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation>Dictée</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Collage</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Activation &amp; Shortcut</source>
        <translation>Activation et raccourci</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Maintenir</translation>
    </message>
    <message>
        <source>Speak while you hold the shortcut</source>
        <translation>Parlez en maintenant le raccourci</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Basculer</translation>
    </message>
    <message>
        <source>Press to start, again to stop</source>
        <translation>Appuyez pour commencer, encore pour arrêter</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Recognise while I speak</source>
        <translation>Reconnaître pendant que je parle</translation>
    </message>
    <message>
        <source>The text is ready a moment after you stop. Off: the recording is sent when you stop.</source>
        <translation>Le texte est prêt peu après l’arrêt. Désactivé : l’enregistrement est envoyé à l’arrêt.</translation>
    </message>
    <message>
        <source>Show words while I speak</source>
        <translation>Afficher les mots pendant que je parle</translation>
    </message>
    <message>
        <source>Pause media while dictating</source>
        <translation>Mettre les médias en pause</translation>
    </message>
    <message>
        <source>Music and videos that are playing pause when you start, and play again when you are done.</source>
        <translation>La musique et les vidéos en cours se mettent en pause au début et reprennent à la fin.</translation>
    </message>
    <message>
        <source>HUD Position</source>
        <translation>Position du HUD</translation>
    </message>
    <message>
        <source>Near cursor</source>
        <translation>Près du curseur</translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation>En bas au centre</translation>
    </message>
    <message>
        <source>Paste Hints</source>
        <translation>Indications de collage</translation>
    </message>
    <message>
        <source>Show paste hints</source>
        <translation>Afficher les indications</translation>
    </message>
    <message>
        <source>A reminder when text lands on the clipboard instead of the field.</source>
        <translation>Un rappel quand le texte arrive dans le presse-papiers au lieu du champ.</translation>
    </message>
    <message>
        <source>Paste Keys</source>
        <translation>Touches de collage</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Historique du presse-papiers</translation>
    </message>
    <message>
        <source>Keep dictations out of clipboard history</source>
        <translation>Dictées hors de l’historique</translation>
    </message>
    <message>
        <source>Clipboard managers such as Klipper and CopyQ are asked not to keep them. The text stays on the clipboard until you copy something else.</source>
        <translation>Les gestionnaires de presse-papiers comme Klipper et CopyQ sont priés de ne pas les garder. Le texte reste dans le presse-papiers jusqu’à ce que vous copiiez autre chose.</translation>
    </message>
    <message>
        <source>Dictate into an application once to choose how text is pasted there.</source>
        <translation>Dictez une fois dans une application pour choisir comment y coller le texte.</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatique (%1)</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation>Langue de l’interface</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Parlanote speaks it from its next start.</source>
        <translation>S’applique au prochain démarrage de Parlanote.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Start Parlanote automatically when you log in.</source>
        <translation>Démarrer Parlanote automatiquement à l’ouverture de session.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version  %1</source>
        <translation>Version  %1</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <translation>Système (%1)</translation>
    </message>
    <message>
        <source>Signed In</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Zone sensible</translation>
    </message>
    <message>
        <source>Delete account…</source>
        <translation>Supprimer le compte…</translation>
    </message>
    <message>
        <source>Permanently removes your account and data. You&apos;ll confirm on the next step.</source>
        <translation>Supprime définitivement votre compte et vos données. Vous confirmerez à l’étape suivante.</translation>
    </message>
    <message>
        <source>Delete account?</source>
        <translation>Supprimer le compte ?</translation>
    </message>
    <message>
        <source>This permanently erases your account, history, and saved data on every device. It can&apos;t be undone.</source>
        <translation>Cela efface définitivement votre compte, votre historique et vos données sur tous vos appareils. C’est irréversible.</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Supprimer le compte</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>Suppression…</translation>
    </message>
    <message>
        <source>Keep account</source>
        <translation>Garder le compte</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (non branché)</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete your account. Please try again.</source>
        <translation>Impossible de supprimer votre compte. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Par défaut du système</translation>
    </message>
</context>
<context>
    <name>parlanote::Shell</name>
    <message>
        <source>Desktop  X11</source>
        <translation>Bureau  X11</translation>
    </message>
    <message>
        <source>bind “parlanote --toggle” in your desktop&apos;s settings</source>
        <translation>associez « parlanote --toggle » dans les réglages de votre bureau</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut: %1</source>
        <translation>Bureau  Wayland, raccourci : %1</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut %1 (set by the desktop)</source>
        <translation>Bureau  Wayland, raccourci %1 (défini par le bureau)</translation>
    </message>
    <message>
        <source>Desktop  Wayland, no shortcut (%1): %2</source>
        <translation>Bureau  Wayland, pas de raccourci (%1) : %2</translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut through the desktop portal</source>
        <translation>Bureau  Wayland, raccourci par le portail du bureau</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInCallbackGate</name>
    <message>
        <source>Sign in as %1?</source>
        <translation>Se connecter en tant que %1 ?</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInQuestion</name>
    <message>
        <source>A sign-in link that Parlanote did not open asks to sign you in to this account. Your dictations would then go to it.</source>
        <translation>Un lien de connexion que Parlanote n’a pas ouvert demande à vous connecter à ce compte. Vos dictées iraient alors vers lui.</translation>
    </message>
    <message>
        <source>&amp;Sign In</source>
        <translation>&amp;Se connecter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>parlanote::SignInView</name>
    <message>
        <source>Continue with email →</source>
        <translation>Continuer avec l’e-mail →</translation>
    </message>
    <message>
        <source>Stop typing what
you&apos;ve already said.</source>
        <translation>Ne tapez plus
ce que vous avez dit.</translation>
    </message>
    <message>
        <source>Sign in to start dictating in any app on your computer.</source>
        <translation>Connectez-vous pour dicter dans n’importe quelle app de votre ordinateur.</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>E-MAIL</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>By continuing you agree to our Terms and Privacy Policy.</source>
        <translation>En continuant, vous acceptez nos Conditions et notre Politique de confidentialité.</translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation>Parlanote</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>Continuer avec Google</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>Continuer avec Apple</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>OU</translation>
    </message>
    <message>
        <source>Coming soon — Google/Apple sign-in is on the way.</source>
        <translation>Bientôt — la connexion avec Google/Apple arrive.</translation>
    </message>
</context>
<context>
    <name>parlanote::StoreError</name>
    <message>
        <source>Couldn&apos;t save your sign-in (%1).</source>
        <translation>Impossible d’enregistrer votre connexion (%1).</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove your sign-in (%1).</source>
        <translation>Impossible de supprimer votre connexion (%1).</translation>
    </message>
</context>
<context>
    <name>parlanote::SwapButton</name>
    <message>
        <source>Swap languages</source>
        <translation>Inverser les langues</translation>
    </message>
</context>
<context>
    <name>parlanote::TagChip</name>
    <message>
        <source>Remove %1</source>
        <translation>Retirer %1</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
</context>
<context>
    <name>parlanote::UpdateController</name>
    <message>
        <source>Update ready · relaunch</source>
        <translation>Mise à jour prête · relancer</translation>
    </message>
    <message>
        <source>Through your package manager</source>
        <translation>Par votre gestionnaire de paquets</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>À jour</translation>
    </message>
    <message>
        <source>Updates off</source>
        <translation>Mises à jour désactivées</translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyInputValidator</name>
    <message>
        <source>Too long — max %1 characters</source>
        <translation>Trop long — %1 caractères max.</translation>
    </message>
    <message>
        <source>Too many words — max %1 words</source>
        <translation>Trop de mots — %1 mots max.</translation>
    </message>
    <message>
        <source>Already in your vocabulary</source>
        <translation>Déjà dans votre vocabulaire</translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyPage</name>
    <message>
        <source>Vocabulary</source>
        <translation>Vocabulaire</translation>
    </message>
    <message>
        <source>Words Parlanote should always recognize</source>
        <translation>Les mots que Parlanote doit toujours reconnaître</translation>
    </message>
    <message>
        <source>Add a word, name, or term…</source>
        <translation>Ajoutez un mot, un nom ou un terme…</translation>
    </message>
    <message>
        <source>All vocabulary</source>
        <translation>Tout le vocabulaire</translation>
    </message>
</context>
</TS>
