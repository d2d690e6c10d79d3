<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>parlanote::AccountModule</name>
    <message>
        <source>Signing in did not finish: Parlanote could not save your session in %1. Check that the folder is yours and not full, then sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::AddLanguageRow</name>
    <message>
        <source>Add %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::ApiClientError</name>
    <message>
        <source>Your session was not accepted. Please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account deletion was not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::AppDelegate</name>
    <message>
        <source>Parlanote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your settings could not be read. Parlanote started with its defaults and kept the old file as “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::AudioRecorder</name>
    <message>
        <source>Microphone permission is not granted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AudioRecorder is already recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create audio converter for 16kHz mono PCM.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::AuthError</name>
    <message>
        <source>You&apos;re not signed in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve been signed out. Please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your session has ended. Please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::CancellationError</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::CloudError</name>
    <message>
        <source>Couldn&apos;t reach Parlanote. Check your internet connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording is too large to upload.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording&apos;s audio format isn&apos;t supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcription provider is unavailable. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read the server&apos;s answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare the request.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re signed out. Please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your session has expired. Please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer was not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::DictationModule</name>
    <message>
        <source>Parlanote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone “%1” is not connected: Parlanote records from the system default.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a modifier held alone cannot be a shortcut on Wayland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this desktop offers no shortcuts to applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote has no shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote could not set its shortcut: %1. Bind “parlanote --toggle” to a key in your desktop&apos;s keyboard settings (in sway: bindsym Alt+space exec parlanote --toggle).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to retry: the last failed dictation was made under another account. Its text, where there is one, is on the Recent page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to retry: the last dictation did not fail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not now: a dictation is under way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrying the dictation of %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::EnginesSection</name>
    <message>
        <source>no models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Engines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech to text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean-up and translation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built in: the local cloud on this computer does the work, offline. A server gets your recordings or text instead; when it does not answer, the built-in engine does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenAI-compatible server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address, e.g. http://127.0.0.1:8080</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key, if it needs one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both engines are built in: there is no server to test.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t save: check each server&apos;s address (http:// or https://).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the local cloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved. The local cloud uses these engines from the next dictation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyDisplayFormatter</name>
    <message>
        <source>Key %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::HotkeyManager</name>
    <message>
        <source>Failed to install hotkey event handler (OSStatus: %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to register hotkey (OSStatus: %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to unregister hotkey (OSStatus: %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read hotkey event payload (OSStatus: %1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::InfoIslandView</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to clipboard — %1 if it didn&apos;t land</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not typed into a password field — it&apos;s on the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed out — recording not sent. Sign in to retry.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::LanguagesPage</name>
    <message>
        <source>No languages added yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the languages you speak. They&apos;ll show up under Raw, Cleanup, and Translate so you can pick instantly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search languages…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All languages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::MenuBarController</name>
    <message>
        <source>Retry last dictation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Parlanote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote : recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote : processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote : Accessibility needed — click to fix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote — not signed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote — auth failed (401)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote — %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OBStepDots</name>
    <message>
        <source>Step %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardA11yView</name>
    <message>
        <source>Continue without it →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One more permission: Accessibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What we use it for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert dictated text at your cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What we never do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read your screen, key-log, or transmit other apps&apos; content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility access granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off — text arrives through the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote types into your app&apos;s text field. With the desktop&apos;s accessibility support on, it inserts the text directly and checks it landed — screen readers use the same support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This display takes no typed text from other apps (its XTest extension is missing), so your dictations can only wait on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on accessibility</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardDoneView</name>
    <message>
        <source>Look for the mic icon in your tray — it&apos;s yours now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote lives in your tray. Click the icon anytime, or just hold the shortcut to dictate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>through the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text insertion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start dictating →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re all set, %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re all set.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardHotkeyView</name>
    <message>
        <source>Try it now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can change this shortcut anytime from the tray icon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&apos;ll try it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1 anywhere on your computer. Speak. Release. Done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got it →</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardMicView</name>
    <message>
        <source>to the transcription service on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to your transcription service at %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To turn what you say into text, Parlanote listens while you dictate and sends the recording %1. A recording stays on this computer only when a dictation fails, for a day, so you can retry it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote needs your microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone access granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant microphone access</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardRecordingModeView</name>
    <message>
        <source>How do you want to record?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick the style that feels natural. You can change it anytime from the tray icon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold to talk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold the key while you speak. Release to insert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap to toggle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press once to start · press again to stop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OnboardingSteps</name>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::OverviewPage</name>
    <message>
        <source>Auto-detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Casual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaunch to update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add languages →</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Vocabulary
%n entries</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Recent
Retry last</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Recent
%n dictations</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Hold %1 to dictate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage languages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::PasteCuePreview</name>
    <message>
        <source>Preview of the paste hint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::PasteError</name>
    <message>
        <source>Parlanote needs Accessibility access to insert text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t put the text on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t paste the text; it is on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not typed into a password field.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::PasteKeys</name>
    <message>
        <source>Type the text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::RecentPage</name>
    <message>
        <source>on the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed · another account&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed · nothing kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your last dictations. A failed one keeps its recording for a day, so you can retry it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves these texts on this computer. Off: they are forgotten when Parlanote quits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingFlowCoordinator</name>
    <message>
        <source>The recording could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::RecordingHUDView</name>
    <message>
        <source>Listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hearing you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictation failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::SettingsPage</name>
    <message>
        <source>Updates: through your package manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates  Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates  %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activation &amp; Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak while you hold the shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press to start, again to stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recognise while I speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text is ready a moment after you stop. Off: the recording is sent when you stop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show words while I speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause media while dictating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music and videos that are playing pause when you start, and play again when you are done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HUD Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Near cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Hints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show paste hints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A reminder when text lands on the clipboard instead of the field.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep dictations out of clipboard history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard managers such as Klipper and CopyQ are asked not to keep them. The text stays on the clipboard until you copy something else.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictate into an application once to choose how text is pasted there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote speaks it from its next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Parlanote automatically when you log in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version  %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete account…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permanently removes your account and data. You&apos;ll confirm on the next step.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This permanently erases your account, history, and saved data on every device. It can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t delete your account. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System default</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::Shell</name>
    <message>
        <source>Desktop  X11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bind “parlanote --toggle” in your desktop&apos;s settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut %1 (set by the desktop)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop  Wayland, no shortcut (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop  Wayland, shortcut through the desktop portal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::SignInCallbackGate</name>
    <message>
        <source>Sign in as %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::SignInQuestion</name>
    <message>
        <source>A sign-in link that Parlanote did not open asks to sign you in to this account. Your dictations would then go to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::SignInView</name>
    <message>
        <source>Continue with email →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop typing what
you&apos;ve already said.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to start dictating in any app on your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By continuing you agree to our Terms and Privacy Policy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parlanote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coming soon — Google/Apple sign-in is on the way.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::StoreError</name>
    <message>
        <source>Couldn&apos;t save your sign-in (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove your sign-in (%1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::SwapButton</name>
    <message>
        <source>Swap languages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::TagChip</name>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::UpdateController</name>
    <message>
        <source>Update ready · relaunch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Through your package manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyInputValidator</name>
    <message>
        <source>Too long — max %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many words — max %1 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already in your vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parlanote::VocabularyPage</name>
    <message>
        <source>Vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words Parlanote should always recognize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a word, name, or term…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
