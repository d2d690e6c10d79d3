/*
 * These tests drive a RecordingFlowCoordinator through whole dictations using fakes: a manual
 * clock, a recorder, a paster, a menu bar, a HUD and a log sink, together with scripted transcribe
 * and process coroutines. The Flow fixture wires all of them in as the coordinator's collaborators
 * and records every phase, menu state, outward event, upload and processing call. Each test
 * presses toggle, release or cancel, advances the clock, and then compares those recorded lists.
 * Tests that build a DictationHistory pass it in as the journal, to check what is kept for a retry
 * and that no recording file is left behind.
 */
#include "core/cloud/CloudError.h"
#include "core/flow/RecordingFlowCoordinator.h"
#include "core/history/DictationHistory.h"
#include "core/support/CancellationError.h"
#include "core/support/NotificationCenter.h"
#include "support/CapturingLogSink.h"
#include "support/FakeAudioRecorder.h"
#include "support/FakeFlowViews.h"
#include "support/ManualClock.h"

#include <QRegularExpression>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Phase = RecordingFlowCoordinator::Phase;

namespace {

// Turns a menu state into short text so that whole sequences can be compared as string lists. An
// error state carries its operation, giving for example "error(transcribe)" or
// "error(record_start)".
QString describe(const MenuBarFlowState& state) {
    switch (state.kind()) {
    case MenuBarFlowState::Kind::idle:
        return "idle";
    case MenuBarFlowState::Kind::recording:
        return "recording";
    case MenuBarFlowState::Kind::processing:
        return "processing";
    case MenuBarFlowState::Kind::accessibilityNeeded:
        return "accessibilityNeeded";
    case MenuBarFlowState::Kind::error:
        return "error(" + state.operation() + ")";
    }
    return {};
}

// Indexes the list by the enum's underlying value, so this depends on idle, recording and
// processing being 0, 1 and 2 in that order.
QString describe(Phase phase) {
    return QStringList{"idle", "recording", "processing"}.at(static_cast<int>(phase));
}

// Maps the error names used in data rows to exception pointers. Any other name gives a
// std::logic_error; the "foreign error" row uses it to check how an error outside CloudError is
// logged: "type=logic_error detail=unknown".
std::exception_ptr errorFor(const QString& name) {
    if (name == "authError")
        return std::make_exception_ptr(CloudError::authError());
    if (name == "missingToken")
        return std::make_exception_ptr(CloudError::missingToken());
    if (name == "server503")
        return std::make_exception_ptr(CloudError::serverError(503));
    if (name == "timedOut")
        return std::make_exception_ptr(CloudError::network("timed_out"));
    if (name == "unexpected404")
        return std::make_exception_ptr(CloudError::unexpectedStatus(404));
    return std::make_exception_ptr(std::logic_error("unknown test error"));
}

// Transcription scripts. Coroutines take what they use as parameters.
QCoro::Task<QString> transcribeAfter(Clock& clock, Duration delay, QString transcript, CancelToken token) {
    // The sleep runs on the manual clock, so the transcript arrives only once the test has
    // advanced the clock by delay. With 0s the tests see the dictation finish without advancing
    // it. The token lets a cancelled dictation end the sleep early.
    co_await clock.sleep(delay, token);
    co_return transcript;
}

QCoro::Task<QString> transcribeFailing(std::exception_ptr error) {
    // The co_return below makes this function a coroutine, so the error is raised inside the task
    // and reaches the coordinator when it awaits the task, not at the call.
    std::rethrow_exception(error);
    co_return QString();
}

// Calls showReconnecting at each retry time, as the upload's onRetry would, then answers at finishAt.
QCoro::Task<QString> transcribeRetrying(Clock& clock, RecordingFlowCoordinator* coordinator, QList<Duration> retriesAt,
                                        Duration finishAt, CancelToken token) {
    // now keeps the elapsed time, so each sleep lasts only until the next retry. For retries at
    // 100ms and 300ms with finishAt 899ms, the sleeps are 100ms, then 200ms, then 599ms.
    Duration now{0};
    for (Duration retryAt : retriesAt) {
        co_await clock.sleep(retryAt - now, token);
        now = retryAt;
        coordinator->showReconnecting();
    }
    co_await clock.sleep(finishAt - now, token);
    co_return QStringLiteral("hello");
}

// The prefix lets tests tell processed text apart from the transcript: "hello" is pasted as
// "Processed: hello". When an error is given it is raised instead.
QCoro::Task<QString> processAnswer(QString text, std::exception_ptr error) {
    if (error)
        std::rethrow_exception(error);
    co_return QStringLiteral("Processed: ") + text;
}

// Holds the arguments of one process call, so that tests can check the chosen mode and the source
// and target languages.
struct ProcessCall {
    QString text;
    ProcessingRequest::Mode mode;
    std::optional<QString> source;
    std::optional<QString> target;
};

// One coordinator wired to fakes, recording everything it tells the outside world.
struct Flow {
    // Declared first because the recorder and the coordinator both use it, and members are built
    // in declaration order.
    ManualClock clock;
    FakeAudioRecorder recorder{clock};
    FakeTextPaster paster;
    FakeMenuBar menuBar;
    FakeHUD hud;
    CapturingLogSink log;
    RecordingMode mode = RecordingMode::toggle;
    // Plain transcription with no source language and target "en", unless a test replaces it. The
    // coordinator reads it through outputModeProvider at each dictation.
    RecordingFlowCoordinator::OutputModeChoice output{OutputMode::transcribe, std::nullopt, "en"};
    // Runs by default with no delay, so a dictation finishes within dictate() unless a test swaps
    // in a slower script.
    std::function<QCoro::Task<QString>(CancelToken)> transcribe = [this](CancelToken token) {
        return transcribeAfter(clock, 0s, "hello", token);
    };
    // Used only while process is empty: a non-null error makes processAnswer raise it instead of
    // answering.
    std::exception_ptr processError;
    std::function<QCoro::Task<QString>(CancelToken)> process; // else the answer of processAnswer
    QList<std::pair<QString, QString>> transcribeCalls; // (file, request key)
    QList<ProcessCall> processCalls;
    QStringList events;
    QStringList phases;
    // Combined with AND at every upload, so it turns false as soon as any upload names a file that
    // no longer exists.
    bool uploadedFilesExisted = true;
    // Counts usageDidChange notifications. The tests expect one for each dictation that lands and
    // none for skipped, cancelled or failed ones.
    int usageNotifications = 0;
    QStringList streamEvents;
    NotificationCenter notifications;
    Subscription usageObserver =
        notifications.addObserver(NotificationCenter::usageDidChange, [this] { ++usageNotifications; });
    // Declared before coordinator, so the constructor's argument has already been stored here when
    // the coordinator reads it as its journal.
    DictationJournal* journal = nullptr;
    // Built last, so every fake, list and the journal it captures already exists. Held in a
    // unique_ptr so that tests can reset it to simulate the application quitting mid-dictation.
    std::unique_ptr<RecordingFlowCoordinator> coordinator =
        std::make_unique<RecordingFlowCoordinator>(RecordingFlowCoordinator::Collaborators{
            .audioRecorder = recorder,
            .pasteController = paster,
            .transcribe =
                [this](QString file, QString key, CancelToken token) {
                    transcribeCalls.append({file, key});
                    // Checks at the moment of upload that the named file is on disk, which is
                    // before the coordinator deletes it.
                    uploadedFilesExisted &= QFile::exists(file);
                    return transcribe(token);
                },
            .beginStream = [this] { streamEvents << "begin"; },
            .discardStream = [this] { streamEvents << "discard"; },
            .process =
                [this](QString text, ProcessingRequest::Mode mode, std::optional<QString> source,
                       std::optional<QString> target, CancelToken token) {
                    processCalls.append({text, mode, source, target});
                    // A test-supplied process script takes priority; otherwise processAnswer
                    // answers or raises processError.
                    return process ? process(token) : processAnswer(text, processError);
                },
            .outputModeProvider = [this] { return output; },
            .menuBarProvider = [this] { return &menuBar; },
            .recordingModeProvider = [this] { return mode; },
            .hud = &hud,
            .forcePing = [this] { events << "forcePing"; },
            .clock = clock,
            .journal = journal,
            .notifications = &notifications});

    // Each outward callback appends to events, so tests compare both which notices were given and
    // in what order.
    explicit Flow(DictationJournal* journal = nullptr)
        : journal(journal) {
        coordinator->onPhaseChange = [this](Phase phase) { phases << describe(phase); };
        coordinator->onSessionSignedOut = [this] { events << "signedOut"; };
        coordinator->onAccessibilityNeeded = [this] { events << "accessibilityNeeded"; };
        coordinator->onPasteUnconfirmed = [this](const QString& keys) {
            // The default Ctrl+V is recorded bare; any other chord is appended so that tests can
            // see which keys the notice named.
            events << (keys == u"Ctrl+V" ? QStringLiteral("pasteUnconfirmed") : "pasteUnconfirmed " + keys);
        };
        coordinator->onPasswordFieldRefused = [this] { events << "passwordField"; };
        coordinator->onShowReconnecting = [this] { events << "showReconnecting"; };
        coordinator->onHideReconnecting = [this] { events << "hideReconnecting"; };
    }

    QStringList menuStates() const {
        QStringList result;
        for (const auto& state : menuBar.states)
            result << describe(state);
        return result;
    }
    // Collects only Error-level messages, so informational lines such as cancellations or skipped
    // silence never count as failures.
    QStringList errorLines() const {
        QStringList lines;
        for (const LogRecord& record : log.records())
            if (record.level == LogLevel::Error)
                lines << record.message;
        return lines;
    }
    // In toggle mode, the first press starts recording and the second stops it. With the default
    // fakes the whole dictation has finished by the time this returns.
    void dictate() {
        coordinator->handleToggleRequest();
        coordinator->handleToggleRequest();
    }
};

} // namespace

class RecordingFlowCoordinatorTest : public QObject {
    Q_OBJECT

private slots:
    // A plain toggle dictation goes through recording, processing and idle, uploads once, pastes
    // the processed text, and leaves no recording file behind.
    void toggleDictationRunsToPlacedText() {
        Flow flow;
        flow.coordinator->handleToggleRequest();
        QCOMPARE(flow.coordinator->phase(), Phase::recording);
        QVERIFY(flow.recorder.isRecording);
        flow.coordinator->handleToggleRequest();

        QCOMPARE(flow.phases, (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.menuStates(), (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.transcribeCalls.size(), 1);
        QVERIFY(flow.uploadedFilesExisted);
        // The request key sent with the upload must be an uppercase UUID.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(flow.transcribeCalls[0].second)
                    .hasMatch());
        QCOMPARE(flow.paster.texts, QStringList{"Processed: hello"});
        QCOMPARE(flow.usageNotifications, 1);
        // The reconnecting notice is hidden at the end of every dictation, even when it was never
        // shown.
        QCOMPARE(flow.events, QStringList{"hideReconnecting"});
        QVERIFY(flow.errorLines().isEmpty());
        QVERIFY(!flow.recorder.anyFileLeft());

        // A second dictation uploads with a key different from the first, so each dictation gets
        // its own key.
        flow.dictate();
        QCOMPARE(flow.transcribeCalls.size(), 2);
        QVERIFY(flow.transcribeCalls[0].second != flow.transcribeCalls[1].second);
    }

    // stopDelay keeps the recorder stopping for 1s, which holds the phase at processing. Toggle,
    // release and cancel are all ignored during this time: the recorder is started once and
    // stopped once.
    void pressWhileProcessingIsIgnored() {
        Flow flow;
        flow.recorder.stopDelay = 1s;
        flow.dictate();
        QCOMPARE(flow.coordinator->phase(), Phase::processing);
        flow.coordinator->handleToggleRequest();
        flow.coordinator->handleReleaseRequest();
        flow.coordinator->cancelRecording();
        QCOMPARE(flow.recorder.starts, 1);
        QCOMPARE(flow.recorder.stops, 1);

        flow.clock.advance(1s);
        QCOMPARE(flow.phases, (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.transcribeCalls.size(), 1);
    }

    // In hold mode, a release while idle does nothing, and a second toggle press during recording
    // does not stop it. Only the release ends the dictation.
    void holdModeStopsOnRelease() {
        Flow flow;
        flow.mode = RecordingMode::hold;
        flow.coordinator->handleReleaseRequest();
        QVERIFY(flow.phases.isEmpty());

        flow.coordinator->handleToggleRequest();
        flow.coordinator->handleToggleRequest();
        QCOMPARE(flow.coordinator->phase(), Phase::recording);
        QCOMPARE(flow.recorder.stops, 0);

        flow.coordinator->handleReleaseRequest();
        QCOMPARE(flow.phases, (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.paster.texts.size(), 1);
    }

    // The "exactly the threshold" row is still skipped, so a recording is uploaded only when its
    // peak is strictly above the threshold.
    void quietRecordingIsSkipped_data() {
        QTest::addColumn<float>("peak");
        QTest::addColumn<bool>("uploaded");
        QTest::newRow("silence") << 0.0f << false;
        QTest::newRow("exactly the threshold") << 0.01f << false;
        QTest::newRow("just above") << 0.0101f << true;
    }

    // A skipped recording still goes through all three phases and menu states, logs
    // flow_skipped_silence, sends no usage notification and deletes its file.
    void quietRecordingIsSkipped() {
        QFETCH(float, peak);
        QFETCH(bool, uploaded);
        Flow flow;
        flow.recorder.peak = peak;
        flow.dictate();
        QCOMPARE(flow.transcribeCalls.size(), uploaded ? 1 : 0);
        QCOMPARE(flow.log.messages("flow").contains("flow_skipped_silence"), !uploaded);
        QCOMPARE(flow.usageNotifications, uploaded ? 1 : 0);
        QCOMPARE(flow.menuStates(), (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.coordinator->phase(), Phase::idle);
        QVERIFY(!flow.recorder.anyFileLeft());
    }

    // Escape makes the phase pass through processing on its way to idle, but the menu goes
    // straight from recording to idle. The recording file was made and is deleted without any
    // upload.
    void escapeWhileRecordingDiscardsTheRecording() {
        Flow flow;
        flow.coordinator->handleToggleRequest();
        flow.coordinator->cancelRecording();
        QCOMPARE(flow.phases, (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.menuStates(), (QStringList{"recording", "idle"}));
        QVERIFY(flow.transcribeCalls.isEmpty());
        QVERIFY(flow.log.contains("flow", LogLevel::Info, "flow_recording_cancelled"));
        QCOMPARE(flow.usageNotifications, 0);
        QCOMPARE(flow.recorder.files.size(), 1);
        QVERIFY(!flow.recorder.anyFileLeft());
    }

    // The recorder's level callback reaches the application only while recording. After the stop,
    // both of the recorder's callbacks are cleared, so a late report cannot reach the application.
    void recorderCallbacksReachTheApplicationOnlyWhileRecording() {
        Flow flow;
        QList<float> levels;
        flow.coordinator->onAudioLevelChanged = [&](float level) { levels << level; };
        flow.coordinator->handleToggleRequest();
        flow.recorder.onAudioLevelChanged(0.5f);
        flow.coordinator->handleToggleRequest();
        QVERIFY(!flow.recorder.onAudioLevelChanged);
        QVERIFY(!flow.recorder.onSpeechActivityChanged);
        QCOMPARE(levels, QList<float>{0.5f});
    }

    // A row answered by 899ms gets only the closing hide, even though retries happened. The slow
    // row retries four times, starting at 0ms, yet shows the notice only once.
    void reconnectingNoticeWaitsAndShowsOnce_data() {
        QTest::addColumn<QList<Duration>>("retriesAt");
        QTest::addColumn<Duration>("finishAt");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("answered within 0.8 s")
            << QList<Duration>{100ms, 300ms} << Duration(899ms) << QStringList{"hideReconnecting"};
        QTest::newRow("slow: shown once") << QList<Duration>{0ms, 300ms, 1000ms, 1500ms} << Duration(3s)
                                          << QStringList{"showReconnecting", "hideReconnecting"};
    }

    void reconnectingNoticeWaitsAndShowsOnce() {
        QFETCH(QList<Duration>, retriesAt);
        QFETCH(Duration, finishAt);
        QFETCH(QStringList, events);
        Flow flow;
        flow.transcribe = [&](CancelToken token) {
            return transcribeRetrying(flow.clock, flow.coordinator.get(), retriesAt, finishAt, token);
        };
        flow.dictate();
        // Even in the slow row, where a retry has already happened at 0ms, nothing is shown at
        // 799ms, so the notice waits before appearing.
        flow.clock.advance(799ms);
        QVERIFY(!flow.events.contains("showReconnecting"));
        // Ten more seconds let every script finish, so the final events and the single pasted text
        // can be checked.
        flow.clock.advance(10s);
        QCOMPARE(flow.events, events);
        QCOMPARE(flow.paster.texts.size(), 1);
    }

    // Each row gives where the failure is injected, the error, the expected Error-level log lines,
    // the last menu state, the HUD's error and saved counts, and the outward events. The auth rows
    // end with an idle menu and no HUD error, reporting signedOut and then forcePing instead.
    void failuresEndIdleWithTheirLogLine_data() {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("logLines");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("hudErrors");
        QTest::addColumn<int>("hudSaved");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("signed out: auth error")
            << "transcribe"
            << "authError" << QStringList{"flow_transcribe_failed type=CloudError detail=auth_error"} << "idle" << 0
            << 0 << QStringList{"hideReconnecting", "signedOut", "forcePing"};
        QTest::newRow("signed out: missing token")
            << "transcribe"
            << "missingToken" << QStringList{"flow_transcribe_failed type=CloudError detail=missing_token"} << "idle"
            << 0 << 0 << QStringList{"hideReconnecting", "signedOut", "forcePing"};
        QTest::newRow("server 503") << "transcribe"
                                    << "server503"
                                    << QStringList{"flow_transcribe_failed type=CloudError detail=server_503"}
                                    << "error(transcribe)" << 1 << 0 << QStringList{"hideReconnecting"};
        QTest::newRow("process timed out")
            << "process"
            << "timedOut" << QStringList{"flow_process_failed type=CloudError detail=network_timed_out"}
            << "error(process)" << 1 << 0 << QStringList{"hideReconnecting"};
        QTest::newRow("process 404") << "process"
                                     << "unexpected404"
                                     << QStringList{"flow_process_failed type=CloudError detail=status_404"}
                                     << "error(process)" << 1 << 0 << QStringList{"hideReconnecting"};
        // A text that cannot be delivered is still left on the clipboard, and the user is told so.
        QTest::newRow("no accessibility, text on the clipboard")
            << "paste"
            << "accessibility" << QStringList{"flow_paste_failed type=PasteError detail=accessibility_not_granted"}
            << "accessibilityNeeded" << 0 << 1
            << QStringList{"hideReconnecting", "accessibilityNeeded", "pasteUnconfirmed"};
        QTest::newRow("paste chord failed, text on the clipboard")
            << "paste"
            << "chord" << QStringList{"flow_paste_failed type=PasteError detail=paste_chord_failed"} << "error(paste)"
            << 0 << 1 << QStringList{"hideReconnecting", "pasteUnconfirmed"};
        QTest::newRow("clipboard refused: the text is lost")
            << "paste"
            << "clipboard"
            << QStringList{"flow_paste_failed type=PasteError detail=clipboard_write_failed",
                           "flow_text_lost reason=clipboard_write_failed"}
            << "error(paste)" << 1 << 0 << QStringList{"hideReconnecting"};
        QTest::newRow("no audio file") << "stop"
                                       << "noFile"
                                       << QStringList{"flow_audio_missing_failed type=CoordinatorError detail=unknown"}
                                       << "error(audio_missing)" << 1 << 0 << QStringList{"hideReconnecting"};
        QTest::newRow("foreign error") << "transcribe"
                                       << "other"
                                       << QStringList{"flow_transcribe_failed type=logic_error detail=unknown"}
                                       << "error(transcribe)" << 1 << 0 << QStringList{"hideReconnecting"};
    }

    // Every failure still ends in the idle phase with no usage notification, and leaves no
    // recording file behind.
    void failuresEndIdleWithTheirLogLine() {
        QFETCH(QString, failAt);
        QFETCH(QString, error);
        QFETCH(QStringList, logLines);
        QFETCH(QString, menu);
        QFETCH(int, hudErrors);
        QFETCH(int, hudSaved);
        QFETCH(QStringList, events);
        Flow flow;
        if (failAt == "transcribe")
            flow.transcribe = [&](CancelToken) { return transcribeFailing(errorFor(error)); };
        else if (failAt == "process")
            flow.processError = errorFor(error);
        else if (failAt == "paste")
            flow.paster.error = error == "accessibility" ? PasteError::accessibilityNotGranted(true)
                                : error == "chord"       ? PasteError::pasteChordFailed()
                                                         : PasteError::clipboardWriteFailed(false);
        else {
            // With no file and no streamed text, the upload raises audioFileMissing, which the
            // coordinator logs as an audio_missing failure.
            flow.recorder.produceFile = false; // and nothing was streamed: the upload finds no file
            flow.transcribe = [&](CancelToken) {
                return transcribeFailing(std::make_exception_ptr(CloudError::audioFileMissing()));
            };
        }

        flow.dictate();
        QCOMPARE(flow.errorLines(), logLines);
        QCOMPARE(flow.phases, (QStringList{"recording", "processing", "idle"}));
        // Only the last menu state is compared, since the states before it are the same recording
        // and processing for every row.
        QCOMPARE(flow.menuStates().last(), menu);
        QCOMPARE(flow.hud.errors, hudErrors);
        QCOMPARE(flow.hud.saved, hudSaved);
        QCOMPARE(flow.events, events);
        QCOMPARE(flow.usageNotifications, 0);
        QVERIFY(!flow.recorder.anyFileLeft());
    }

    // What a failure after recording leaves for a retry: the recording while there is no transcript, else
    // the transcript alone; a text that reached the clipboard counts as landed.
    void failuresAreKeptForRetry_data() {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("recordingKept");
        QTest::addColumn<std::optional<QString>>("transcript");
        // A failure before any transcript keeps the recording, and signing out counts as such a
        // failure. Once a transcript exists, the recording is dropped and the transcript is kept.
        // A text that reached the clipboard is recorded with the clipboard outcome and keeps
        // neither.
        QTest::newRow("upload 503") << "transcribe" << "failed" << true << std::optional<QString>();
        QTest::newRow("signed out") << "signedOut" << "failed" << true << std::optional<QString>();
        QTest::newRow("processing 503") << "process" << "failed" << false << std::optional<QString>("hello");
        QTest::newRow("clipboard refused") << "paste" << "failed" << false << std::optional<QString>("hello");
        QTest::newRow("text on the clipboard") << "chord" << "clipboard" << false << std::optional<QString>();
    }

    void failuresAreKeptForRetry() {
        QFETCH(QString, failAt);
        QFETCH(QString, outcome);
        QFETCH(bool, recordingKept);
        QFETCH(std::optional<QString>, transcript);
        ManualClock clock;
        QTemporaryDir folder;
        // The history has its own clock and a temporary folder, so its files can be checked and
        // are removed when the test ends.
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return false; });
        Flow flow(&history);
        // The signedOut row raises an auth error and the transcribe row raises a 503 during
        // upload. The other rows fail at processing or at the clipboard, and "chord" passes true
        // to clipboardWriteFailed.
        if (failAt == "transcribe" || failAt == "signedOut")
            flow.transcribe = [&](CancelToken) {
                return transcribeFailing(errorFor(failAt == "signedOut" ? "authError" : "server503"));
            };
        else if (failAt == "process")
            flow.processError = errorFor("server503");
        else
            flow.paster.error = PasteError::clipboardWriteFailed(failAt == "chord");
        flow.dictate();

        QCOMPARE(history.entries().size(), 1);
        const DictationEntry entry = history.entries().first();
        QCOMPARE(entry.outcome == DictationEntry::Outcome::failed ? "failed" : "clipboard", outcome);
        // A kept recording must exist on disk, and a row that keeps none must leave the path
        // empty.
        QCOMPARE(!entry.recording.isEmpty(), recordingKept);
        QCOMPARE(entry.recording.isEmpty() || QFile::exists(entry.recording), true);
        QCOMPARE(entry.transcript, transcript);
        QVERIFY(!flow.recorder.anyFileLeft()); // the kept recording moved to the history's folder
    }

    // Retrying a dictation whose upload failed uploads the kept recording again, lands its text,
    // replaces the failed entry rather than adding one, and deletes the recording.
    void retryLandsAndDeletesTheRecording() {
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return false; });
        Flow flow(&history);
        flow.transcribe = [&](CancelToken) { return transcribeFailing(errorFor("server503")); };
        flow.dictate();
        const DictationEntry failed = history.entries().first();
        QVERIFY(QFile::exists(failed.recording));

        flow.transcribe = [&](CancelToken token) { return transcribeAfter(flow.clock, 0s, "hello again", token); };
        flow.output.mode = OutputMode::cleanup; // the settings of the time of the retry
        // The retry gets the entry's id, recording and transcript, and returns true once it has
        // been accepted.
        QVERIFY(flow.coordinator->retry({failed.id, failed.recording, failed.transcript}));
        QCOMPARE(flow.transcribeCalls.last().first, failed.recording);
        QCOMPARE(flow.processCalls.last().mode, ProcessingRequest::Mode::clean);
        QCOMPARE(flow.paster.texts.last(), QStringLiteral("Processed: hello again"));
        QCOMPARE(history.entries().size(), 1);
        QCOMPARE(history.entries().first().outcome, DictationEntry::Outcome::inserted);
        QCOMPARE(history.entries().first().text, QStringLiteral("Processed: hello again"));
        QVERIFY(!QFile::exists(failed.recording));
        // After landing, no file at all is left in the history's folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{});
    }

    // Only processing failed: the retry does not upload the audio again.
    void retryAfterProcessingUsesTheTranscript() {
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return false; });
        Flow flow(&history);
        flow.processError = errorFor("server503");
        flow.dictate();
        const DictationEntry failed = history.entries().first();
        flow.processError = nullptr;
        QVERIFY(flow.coordinator->retry({failed.id, failed.recording, failed.transcript}));
        // Still only the one upload from the first dictation: the kept transcript "hello" goes
        // straight to processing.
        QCOMPARE(flow.transcribeCalls.size(), 1);
        QCOMPARE(flow.paster.texts.last(), QStringLiteral("Processed: hello"));
        // The landed retry clears the history's last failure.
        QVERIFY(!history.lastFailure());
    }

    // The stream that recognises while the user speaks begins with each recording and is discarded once
    // the dictation ends, however it ends; a retry records nothing and streams nothing.
    void theStreamLivesFromRecordingToIdle() {
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return false; });
        Flow flow(&history);
        flow.dictate();
        // One dictation begins the stream and discards it; an Escape does the same.
        QCOMPARE(flow.streamEvents, (QStringList{"begin", "discard"}));
        flow.coordinator->handleToggleRequest();
        flow.coordinator->cancelRecording();
        QCOMPARE(flow.streamEvents, (QStringList{"begin", "discard", "begin", "discard"}));

        flow.processError = errorFor("server503");
        flow.dictate();
        flow.processError = nullptr;
        flow.streamEvents.clear();
        const DictationEntry failed = history.entries().first();
        QVERIFY(flow.coordinator->retry({failed.id, failed.recording, failed.transcript}));
        // The retry only discards the stream; no begin is recorded, so nothing streams.
        QCOMPARE(flow.streamEvents, QStringList{"discard"});
    }

    // This history is built with a callback returning true, yet neither an Escape nor a silent
    // recording creates an entry or leaves a file.
    void escapeAndSilenceKeepNothing() {
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return true; });
        Flow flow(&history);
        flow.coordinator->handleToggleRequest();
        flow.coordinator->cancelRecording();
        flow.recorder.peak = 0.001f;
        flow.dictate();
        QVERIFY(history.entries().isEmpty());
        QVERIFY(!flow.recorder.anyFileLeft());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{});
    }

    // When the recorder is interrupted mid-recording, the dictation goes on to processing with
    // what was captured and pastes the text.
    void captureInterruptedMidRecordingGoesOnWithWhatWasRecorded() {
        Flow flow;
        flow.coordinator->handleToggleRequest();
        flow.recorder.interrupt();
        QCOMPARE(flow.phases, (QStringList{"recording", "processing", "idle"}));
        QVERIFY(flow.log.contains("flow", LogLevel::Info, "flow_capture_interrupted"));
        QCOMPARE(flow.paster.texts, QStringList{"Processed: hello"});
        QVERIFY(!flow.recorder.anyFileLeft());

        // The report arrives after the dictation has ended: no phase is added and recording is not
        // restarted.
        flow.recorder.interrupt(); // a late report after the dictation ended changes nothing
        QCOMPARE(flow.phases.size(), 3);
        QCOMPARE(flow.recorder.starts, 1);
    }

    // When the recorder fails to start, no phase change is sent and the phase stays idle. The
    // failure is still logged, shown in the menu as error(record_start) and counted once on the
    // HUD.
    void recorderThatFailsToStartChangesNoPhase() {
        Flow flow;
        flow.recorder.failStart = true;
        flow.coordinator->handleToggleRequest();
        QVERIFY(flow.phases.isEmpty());
        QCOMPARE(flow.coordinator->phase(), Phase::idle);
        QCOMPARE(flow.errorLines(), QStringList{"flow_record_start_failed type=runtime_error detail=unknown"});
        QCOMPARE(flow.menuStates(), QStringList{"error(record_start)"});
        QCOMPARE(flow.hud.errors, 1);
    }

    void unconfirmedPasteIsNotAFailure_data() {
        QTest::addColumn<PasteResult>("result");
        QTest::newRow("clipboard") << PasteResult::clipboard;
        QTest::newRow("noFocusedElement") << PasteResult::noFocusedElement;
        QTest::newRow("clipboardUnverified") << PasteResult::clipboardUnverified;
    }

    // Any of these results counts as saved text rather than an error: the usage notification is
    // sent, the menu ends idle, and the user is told the paste was not confirmed.
    void unconfirmedPasteIsNotAFailure() {
        QFETCH(PasteResult, result);
        Flow flow;
        flow.paster.result = result;
        flow.dictate();
        QVERIFY(flow.log.contains("flow", LogLevel::Info, "flow_paste_unconfirmed result=" + rawValue(result)));
        QCOMPARE(flow.hud.saved, 1);
        QCOMPARE(flow.hud.errors, 0);
        QCOMPARE(flow.events, (QStringList{"hideReconnecting", "pasteUnconfirmed"}));
        QCOMPARE(flow.menuStates().last(), QStringLiteral("idle"));
        QCOMPARE(flow.usageNotifications, 1);
    }

    // The notice names the keys that paste by hand where the text was meant to go.
    void unconfirmedPasteNamesTheTargetsKeys() {
        Flow flow;
        flow.paster.result = PasteResult::clipboard;
        flow.paster.keys = QStringLiteral("Ctrl+Shift+V");
        flow.dictate();
        // The notice carries the keys reported by the paster, not the default Ctrl+V.
        QCOMPARE(flow.events, (QStringList{"hideReconnecting", "pasteUnconfirmed Ctrl+Shift+V"}));
    }

    // A dictation meant for a password field is not kept anywhere but on the clipboard: no history, no
    // failure to retry, no recording left.
    void passwordFieldKeepsNothing() {
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return true; });
        Flow flow(&history);
        // true asks for the text to be left on the clipboard, which the log line reports as
        // clipboard=yes.
        flow.paster.error = PasteError::passwordField(true);
        flow.dictate();
        // A refused password field is reported through its own callback, with no HUD error and no
        // error menu state.
        QCOMPARE(flow.events, (QStringList{"hideReconnecting", "passwordField"}));
        QCOMPARE(flow.phases.last(), QStringLiteral("idle"));
        QCOMPARE(flow.menuStates().last(), QStringLiteral("idle"));
        QCOMPARE(flow.hud.errors, 0);
        QVERIFY(history.entries().isEmpty());
        QVERIFY(!flow.recorder.anyFileLeft());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(flow.log.contains("flow", LogLevel::Info, "flow_paste_refused reason=password_field clipboard=yes"));
    }

    // Every row sets source "de" and target "fr", but only translation passes them on. The other
    // modes expect no languages, which value_or("") turns into empty text.
    void outputModeChoosesTheProcessingMode_data() {
        QTest::addColumn<OutputMode>("outputMode");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("transcribe is raw") << OutputMode::transcribe << "raw"
                                           << ""
                                           << "";
        QTest::newRow("cleanup is clean") << OutputMode::cleanup << "clean"
                                          << ""
                                          << "";
        QTest::newRow("translation") << OutputMode::translation << "translate"
                                     << "de"
                                     << "fr";
    }

    void outputModeChoosesTheProcessingMode() {
        QFETCH(OutputMode, outputMode);
        QFETCH(QString, mode);
        QFETCH(QString, source);
        QFETCH(QString, target);
        Flow flow;
        // Both languages are set in every row, so the expected empty source and target show that
        // those modes drop them.
        flow.output = {outputMode, "de", "fr"};
        flow.dictate();
        QCOMPARE(flow.processCalls.size(), 1);
        const ProcessCall& call = flow.processCalls.first();
        QCOMPARE(call.text, QStringLiteral("hello"));
        QCOMPARE(rawValue(call.mode), mode);
        QCOMPARE(call.source.value_or(""), source);
        QCOMPARE(call.target.value_or(""), target);
    }

    // The transcript would take an hour, so the dictation is still processing when its task is
    // cancelled.
    void cancellingTheDictationEndsSilently() {
        Flow flow;
        flow.transcribe = [&](CancelToken token) { return transcribeAfter(flow.clock, 1h, "late", token); };
        flow.dictate();
        QCOMPARE(flow.coordinator->phase(), Phase::processing);
        QVERIFY(flow.coordinator->dictationTask().isRunning());

        // Cancelling returns to idle at once, without an error line, processing, usage
        // notification or leftover file.
        flow.coordinator->dictationTask().cancel();
        QCOMPARE(flow.coordinator->phase(), Phase::idle);
        QCOMPARE(flow.menuStates(), (QStringList{"recording", "processing", "idle"}));
        QCOMPARE(flow.events, QStringList{"hideReconnecting"});
        QVERIFY(flow.errorLines().isEmpty());
        QVERIFY(flow.processCalls.isEmpty());
        QCOMPARE(flow.usageNotifications, 0);
        QVERIFY(!flow.recorder.anyFileLeft());
    }

    // The reconnecting notice closed, Escape, quitting or signing out while the dictation is sent: what was
    // said stays for a retry, and nothing reports a failure.
    void stoppingAfterRecordingKeepsTheDictation_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("cancel during the upload") << "transcribe" << false;
        QTest::newRow("cancel during processing") << "process" << false;
        QTest::newRow("quit during the upload") << "transcribe" << true;
    }

    void stoppingAfterRecordingKeepsTheDictation() {
        QFETCH(QString, step);
        QFETCH(bool, destroy);
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock, [] { return false; });
        Flow flow(&history);
        if (step == "transcribe")
            flow.transcribe = [&](CancelToken token) { return transcribeAfter(flow.clock, 1h, "late", token); };
        else
            flow.process = [&](CancelToken token) { return transcribeAfter(flow.clock, 1h, "late", token); };
        flow.dictate();
        QCOMPARE(flow.coordinator->phase(), Phase::processing);
        // Resetting the pointer destroys the coordinator mid-upload, standing in for the
        // application quitting.
        if (destroy)
            flow.coordinator.reset();
        else
            flow.coordinator->dictationTask().cancel();

        QCOMPARE(history.entries().size(), 1);
        const DictationEntry entry = history.entries().first();
        QVERIFY(entry.isRetryable());
        // The entry names the step that was stopped. A stop during upload keeps the recording; a
        // stop during processing keeps the transcript "hello" and no recording.
        QCOMPARE(entry.failure, step);
        if (step == "transcribe") {
            QVERIFY(QFile::exists(entry.recording));
        } else {
            QCOMPARE(entry.transcript, std::optional<QString>("hello"));
            QVERIFY(entry.recording.isEmpty());
        }
        QVERIFY(flow.errorLines().isEmpty());
        QVERIFY(flow.log.contains("flow", LogLevel::Info, "flow_dictation_cancelled step=" + step));
        // After destruction there is no coordinator to ask, so the phase is checked only in the
        // cancel rows.
        if (!destroy)
            QCOMPARE(flow.coordinator->phase(), Phase::idle);
        QCOMPARE(flow.hud.errors, 0);
    }

    // The recorder broke off and dropped its file, but the recogniser heard what was said while it was said:
    // that lands.
    void aRecorderErrorLandsWhatTheStreamHeard() {
        Flow flow;
        flow.recorder.produceFile = false;
        flow.dictate();
        QCOMPARE(flow.transcribeCalls.size(), 1);
        QCOMPARE(flow.transcribeCalls.first().first, QString());
        QCOMPARE(flow.paster.texts, QStringList{"Processed: hello"});
        QVERIFY(flow.errorLines().isEmpty());
        QCOMPARE(flow.coordinator->phase(), Phase::idle);
    }

    // Destroying the coordinator while the upload sleeps deletes the recording and leaves no sleep
    // pending on the manual clock.
    void destroyingTheCoordinatorMidUploadDeletesTheRecording() {
        Flow flow;
        flow.transcribe = [&](CancelToken token) { return transcribeAfter(flow.clock, 1h, "late", token); };
        flow.dictate();
        QCOMPARE(flow.recorder.files.size(), 1);
        flow.coordinator.reset();
        QVERIFY(!flow.recorder.anyFileLeft());
        QCOMPARE(flow.clock.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(RecordingFlowCoordinatorTest)
#include "tst_recordingflowcoordinator.moc"
