/*
 * Tests SettingsModel against an in-memory defaults store and bundle info. It covers what the
 * model loads, normalises and migrates from stored values, what it writes back, when it asks for
 * the shortcut to be re-registered, and how it resolves the API base URL. Each test builds a
 * Fixture, seeds the store and then calls load, because the model reads and repairs the store
 * while it is built. Re-registration requests are posted to the event loop, so tests collect them
 * through takeRegistrations after the work that posts them.
 */
#include "core/settings/SettingsModel.h"
#include "support/InMemoryBundleInfo.h"
#include "support/InMemoryUserDefaults.h"

#include <QSignalSpy>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

using Registration = std::pair<int, int>;

// A model over an in-memory store, recording each shortcut re-registration it asks for.
struct Fixture {
    // Seeded before load; tests read it afterwards to see what the model wrote.
    InMemoryUserDefaults defaults;
    // Supplies the bundle's API base URL, the second step of the URL fallback.
    InMemoryBundleInfo bundle;
    // Held by pointer so that load can build the model after the stores are seeded.
    std::unique_ptr<SettingsModel> model;
    // Each entry is the (keyCode, modifiers) pair passed to onReregisterHotkey.
    QList<Registration> registrations;

    SettingsModel& load() {
        model = std::make_unique<SettingsModel>(defaults, bundle);
        // The callback is set only after construction, yet load-time repairs still reach it,
        // because they are posted and run later in takeRegistrations.
        model->onReregisterHotkey = [this](int keyCode, int modifiers) { registrations.append({keyCode, modifiers}); };
        return *model;
    }
    // Re-registrations run on a later pass of the event loop.
    QList<Registration> takeRegistrations() {
        // Runs the posted calls, then hands back the list and clears it, so the next take sees
        // only new requests.
        QCoreApplication::processEvents();
        return std::exchange(registrations, {});
    }
};

class SettingsModelTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStoreLoadsDefaultsAndWritesTheToggleShortcut() {
        Fixture f;
        SettingsModel& model = f.load();
        // Key 49 with 2048 is Option-Space for toggle mode, while the hold shortcut has no key
        // (-1) and Alt.
        QCOMPARE(model.hotkeyKeyCode(), 49);
        QCOMPARE(model.hotkeyModifiers(), 2048);
        QCOMPARE(model.holdHotkeyKeyCode(), -1);
        QCOMPARE(model.holdHotkeyModifiers(), 2048);
        QCOMPARE(model.recordingMode(), RecordingMode::toggle);
        QCOMPARE(model.hudPlacement(), HUDPlacement::nearCursor);
        QCOMPARE(model.outputMode(), OutputMode::transcribe);
        QCOMPARE(model.tone(), Tone::preserve);
        QVERIFY(model.savedLanguages().isEmpty());
        QCOMPARE(model.transcribeInputLanguage(), std::nullopt);
        QCOMPARE(model.cleanupInputLanguage(), std::nullopt);
        QCOMPARE(model.translateInputLanguage(), std::nullopt);
        QCOMPARE(model.translateOutputLanguage(), TargetLanguage::en);
        QVERIFY(model.showPasteHints());
        QVERIFY(model.showLiveWords());
        QVERIFY(!model.pauseMediaWhileDictating());
        QCOMPARE(model.apiBaseURLOverride(), QString());

        QCOMPARE(f.defaults.integer("hotkeyKeyCode").value(), 49);
        QCOMPARE(f.defaults.integer("hotkeyModifiers").value(), 2048);
        // Only the toggle shortcut is written on load; every other default stays unstored.
        QCOMPARE(f.defaults.keys(), (QStringList{"hotkeyKeyCode", "hotkeyModifiers"}));
        // Writing defaults into an empty store posts no re-registration.
        QVERIFY(f.takeRegistrations().isEmpty());
    }

    void storedStringsParse_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("loaded");
        // Only outputMode is trimmed and lower-cased. The other enums need the exact raw value,
        // and anything else, a non-string included, loads the default.
        QTest::newRow("outputMode trimmed and lower-cased") << "outputMode" << QVariant(" Cleanup\n") << "cleanup";
        QTest::newRow("outputMode translation") << "outputMode" << QVariant("translation") << "translation";
        QTest::newRow("outputMode not a raw value") << "outputMode" << QVariant("translate") << "transcribe";
        QTest::newRow("outputMode wrong type") << "outputMode" << QVariant(qint64(1)) << "transcribe";
        QTest::newRow("tone exact") << "tone" << QVariant("formal") << "formal";
        QTest::newRow("tone capitalised") << "tone" << QVariant("Formal") << "preserve";
        QTest::newRow("recordingMode exact") << "recordingMode" << QVariant("hold") << "hold";
        QTest::newRow("recordingMode padded") << "recordingMode" << QVariant(" hold") << "toggle";
        QTest::newRow("hudPlacement exact") << "hudPlacement" << QVariant("bottomCenter") << "bottomCenter";
        QTest::newRow("hudPlacement other case") << "hudPlacement" << QVariant("bottomcenter") << "nearCursor";
    }

    void storedStringsParse() {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, loaded);
        Fixture f;
        f.defaults.setRaw(key, stored);
        SettingsModel& model = f.load();
        // Holds the raw values of all four enums, looked up by the row's key, so one table covers
        // every setting.
        const QHash<QString, QString> values{{"outputMode", rawValue(model.outputMode())},
                                             {"tone", rawValue(model.tone())},
                                             {"recordingMode", rawValue(model.recordingMode())},
                                             {"hudPlacement", rawValue(model.hudPlacement())}};
        QCOMPARE(values.value(key), loaded);
    }

    void storedModifiersNormalise_data() {
        QTest::addColumn<QVariant>("storedModifiers");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("reregisters");
        // Stored modifiers are normalised on load and written back as integers along with the key
        // code, and only the rows marked true post a re-registration.
        QTest::newRow("Carbon Option stays") << QVariant(qint64(2048)) << 40 << 2048 << false;
        // Flag values map onto the modifier bits: 1048576 (Command) gives 256, and 1179648
        // (Command plus Shift, 131072) gives 768.
        QTest::newRow("Command flag") << QVariant(qint64(1048576)) << 40 << 256 << true;
        QTest::newRow("Command and Shift flags") << QVariant(qint64(1179648)) << 40 << 768 << true;
        // Bit 0x80 lies outside the modifier mask and is dropped, which changes the stored value
        // and so re-registers.
        QTest::newRow("Carbon bits keep only the mask") << QVariant(qint64(2048 | 0x80)) << 40 << 2048 << true;
        // With no usable modifier left, the whole shortcut resets, key included, to 49 with 2048.
        QTest::newRow("no modifiers resets to Option-Space") << QVariant(qint64(0)) << 49 << 2048 << true;
        QTest::newRow("unknown flags reset to Option-Space") << QVariant(qint64(0x10)) << 49 << 2048 << true;
        // A non-integer, negative or too-large value is not normalised. It is replaced by the 2048
        // default, keeps the key and posts nothing.
        QTest::newRow("wrong type gives the default") << QVariant("256") << 40 << 2048 << false;
        QTest::newRow("negative falls back to Option") << QVariant(qint64(-1)) << 40 << 2048 << false;
        QTest::newRow("beyond every flag falls back") << QVariant(qint64(1) << 40) << 40 << 2048 << false;
    }

    void storedModifiersNormalise() {
        QFETCH(QVariant, storedModifiers);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(bool, reregisters);
        Fixture f;
        f.defaults.setInteger("hotkeyKeyCode", 40);
        f.defaults.setRaw("hotkeyModifiers", storedModifiers);
        SettingsModel& model = f.load();
        QCOMPARE(model.hotkeyKeyCode(), keyCode);
        QCOMPARE(model.hotkeyModifiers(), modifiers);
        QCOMPARE(f.defaults.raw("hotkeyKeyCode"), QVariant(qint64(keyCode)));
        QCOMPARE(f.defaults.raw("hotkeyModifiers"), QVariant(qint64(modifiers)));
        const auto registered = f.takeRegistrations();
        QCOMPARE(!registered.isEmpty(), reregisters);
        // Every posted call carries the toggle pair, since recordingMode loads as toggle.
        for (const Registration& pair : registered)
            QCOMPARE(pair, Registration(keyCode, modifiers));
    }

    void writtenModifiersNormalise_data() {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        // The setter normalises the same way. 262144 (Control) becomes 4096, 524288|131072 (Option
        // plus Shift) becomes 2048|512 = 2560, and zero resets to Option-Space.
        QTest::newRow("Carbon Command") << 256 << 40 << 256;
        QTest::newRow("Control flag") << 262144 << 40 << 4096;
        QTest::newRow("Option and Shift flags") << (524288 | 131072) << 40 << 2560;
        QTest::newRow("zero falls back to Option-Space") << 0 << 49 << 2048;
    }

    void writtenModifiersNormalise() {
        QFETCH(int, written);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        Fixture f;
        f.defaults.setInteger("hotkeyKeyCode", 40);
        // Starting from 4096|512 makes every row a real change, so each row posts a
        // re-registration and last() has an entry.
        f.defaults.setInteger("hotkeyModifiers", 4096 | 512);
        SettingsModel& model = f.load();
        model.setHotkeyModifiers(written);
        QCOMPARE(model.hotkeyKeyCode(), keyCode);
        QCOMPARE(model.hotkeyModifiers(), modifiers);
        QCOMPARE(f.defaults.integer("hotkeyModifiers").value(), modifiers);
        QCOMPARE(f.defaults.integer("hotkeyKeyCode").value(), keyCode);
        QCOMPARE(f.takeRegistrations().last(), Registration(keyCode, modifiers));
    }

    void legacyTargetLanguageMigratesOnce() {
        Fixture f;
        // A known legacy targetLanguage wins over the newer key. It is copied there and then
        // removed, so later loads do not migrate again.
        f.defaults.setString("targetLanguage", "de");
        f.defaults.setString("translateOutputLanguage", "fr");
        QCOMPARE(f.load().translateOutputLanguage(), TargetLanguage::de);
        QCOMPARE(f.defaults.string("translateOutputLanguage").value(), QStringLiteral("de"));
        QVERIFY(f.defaults.string("targetLanguage").isMissing());
    }

    void unknownLegacyLanguageIsLeftAndIgnored() {
        Fixture f;
        // An unknown legacy code leaves both keys as they are.
        f.defaults.setString("targetLanguage", "xx");
        f.defaults.setString("translateOutputLanguage", "fr");
        QCOMPARE(f.load().translateOutputLanguage(), TargetLanguage::fr);
        QCOMPARE(f.defaults.string("targetLanguage").value(), QStringLiteral("xx"));
    }

    void languagesLoadByExactCode() {
        Fixture f;
        // Saved languages keep order and duplicates, and codes with no exact match are dropped.
        f.defaults.setStringList("savedLanguages", {"de", "qq", "fr", "de"});
        f.defaults.setString("transcribeInputLanguage", "EN");
        f.defaults.setString("cleanupInputLanguage", "nn");
        // An unmatched output code loads the en default, while an unmatched input code loads as
        // automatic (nullopt).
        f.defaults.setString("translateOutputLanguage", "en-US");
        SettingsModel& model = f.load();
        QCOMPARE(model.savedLanguages(), (QList{TargetLanguage::de, TargetLanguage::fr, TargetLanguage::de}));
        QCOMPARE(model.transcribeInputLanguage(), std::nullopt);
        QCOMPARE(model.cleanupInputLanguage(), TargetLanguage::nn);
        QCOMPARE(model.translateOutputLanguage(), TargetLanguage::en);
    }

    void writesPersistAtOnce() {
        Fixture f;
        SettingsModel& model = f.load();
        QSignalSpy toneChanged(&model, &SettingsModel::toneChanged);
        model.setTone(Tone::casual);
        model.setSavedLanguages({TargetLanguage::ja, TargetLanguage::ko});
        model.setTranscribeInputLanguage(TargetLanguage::ja);
        model.setShowPasteHints(false);
        model.setShowLiveWords(false);
        model.setPauseMediaWhileDictating(true);
        // The override is stored as typed; it is trimmed only when the URL is resolved.
        model.setApiBaseURLOverride(" https://api.example.com ");
        QCOMPARE(toneChanged.count(), 1);
        QCOMPARE(f.defaults.string("tone").value(), QStringLiteral("casual"));
        QCOMPARE(f.defaults.stringList("savedLanguages").value(), (QStringList{"ja", "ko"}));
        QCOMPARE(f.defaults.string("transcribeInputLanguage").value(), QStringLiteral("ja"));
        QCOMPARE(f.defaults.boolean("showPasteHints").value(), false);
        QCOMPARE(f.defaults.boolean("showLiveWords").value(), false);
        QCOMPARE(f.defaults.boolean("pauseMediaWhileDictating").value(), true);
        QCOMPARE(f.defaults.string("apiBaseURLOverride").value(), QStringLiteral(" https://api.example.com "));

        // Clearing an optional language removes its key rather than storing a blank.
        model.setTranscribeInputLanguage(std::nullopt);
        QVERIFY(f.defaults.string("transcribeInputLanguage").isMissing());
        // Writing the current value again emits no second change signal.
        model.setTone(Tone::casual);
        QCOMPARE(toneChanged.count(), 1);
    }

    void shortcutChangesReregisterTheActivePair() {
        Fixture f;
        SettingsModel& model = f.load();
        model.setRecordingMode(RecordingMode::toggle);
        // Both values are already in force, so nothing is posted.
        model.setHotkeyKeyCode(49);
        QVERIFY(f.takeRegistrations().isEmpty());

        model.setRecordingMode(RecordingMode::hold);
        QCOMPARE(f.registrations.size(), 0); // posted, not run synchronously
        // The hold pair becomes the active pair: key -1 with 2048.
        QCOMPARE(f.takeRegistrations(), (QList<Registration>{{-1, 2048}}));

        // Two changes in one pass post two calls; both see the pair active when they run.
        model.setHoldHotkeyKeyCode(3);
        model.setRecordingMode(RecordingMode::toggle);
        QCOMPARE(f.takeRegistrations(), (QList<Registration>{{49, 2048}, {49, 2048}}));
    }

    void reconcileKeepsTheOutputAmongSavedLanguages_data() {
        QTest::addColumn<QList<TargetLanguage>>("saved");
        QTest::addColumn<TargetLanguage>("output");
        QTest::addColumn<TargetLanguage>("reconciled");
        // An output outside the saved languages moves to the first saved one. An output that is
        // saved is kept, an empty saved list leaves it alone, and the result is persisted.
        QTest::newRow("not saved: first saved")
            << QList{TargetLanguage::fr, TargetLanguage::de} << TargetLanguage::en << TargetLanguage::fr;
        QTest::newRow("saved: kept") << QList{TargetLanguage::fr, TargetLanguage::de} << TargetLanguage::de
                                     << TargetLanguage::de;
        QTest::newRow("nothing saved: kept") << QList<TargetLanguage>{} << TargetLanguage::en << TargetLanguage::en;
    }

    void reconcileKeepsTheOutputAmongSavedLanguages() {
        QFETCH(QList<TargetLanguage>, saved);
        QFETCH(TargetLanguage, output);
        QFETCH(TargetLanguage, reconciled);
        Fixture f;
        SettingsModel& model = f.load();
        model.setSavedLanguages(saved);
        model.setTranslateOutputLanguage(output);
        model.reconcileTranslateOutput();
        QCOMPARE(model.translateOutputLanguage(), reconciled);
        QCOMPARE(f.defaults.string("translateOutputLanguage").value(), rawValue(reconciled));
    }

    void baseURLFollowsOverrideThenBundleThenDevelopment_data() {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<bool>("invalid");
        const QString bundle = "https://cloud.example.com";
        QTest::newRow("no override") << "" << bundle << bundle << false;
        QTest::newRow("blank override") << "  \n" << bundle << bundle << false;
        // After trimming, a trailing /v1 is cut, with or without a slash and in any case. Only the
        // last segment goes, so /api/v1 keeps /api.
        QTest::newRow("https with /v1/") << "https://api.example.com/v1/" << bundle << "https://api.example.com"
                                         << false;
        QTest::newRow("path /V1, any case")
            << " https://api.example.com/V1 " << bundle << "https://api.example.com" << false;
        QTest::newRow("path /api/v1") << "https://10.0.0.2:9000/api/v1" << bundle << "https://10.0.0.2:9000/api"
                                      << false;
        // In clear text only to this machine: the bearer token goes with every request.
        QTest::newRow("http to another machine") << "http://10.0.0.2:9000" << bundle << bundle << true;
        // Plain http passes only for localhost, any 127.x.x.x address and ::1.
        QTest::newRow("http to localhost") << "http://localhost:8000" << bundle << "http://localhost:8000" << false;
        QTest::newRow("http to 127.1.2.3") << "http://127.1.2.3:8000" << bundle << "http://127.1.2.3:8000" << false;
        QTest::newRow("http to ::1") << "http://[::1]:8000" << bundle << "http://[::1]:8000" << false;
        QTest::newRow("path kept") << "https://api.example.com/base" << bundle << "https://api.example.com/base"
                                   << false;
        QTest::newRow("ftp") << "ftp://api.example.com" << bundle << bundle << true;
        QTest::newRow("no host") << "https://" << bundle << bundle << true;
        QTest::newRow("no scheme") << "api.example.com" << bundle << bundle << true;
        QTest::newRow("does not parse") << "http://exa mple.com" << bundle << bundle << true;
        QTest::newRow("invalid, no bundle value") << "ftp://x"
                                                  << ""
                                                  << "http://127.0.0.1:8000" << true;
        // An unparsable bundle value falls through to the development URL but sets no error,
        // because the error reports only on the override.
        QTest::newRow("unparsable bundle value") << ""
                                                 << "http://bad host"
                                                 << "http://127.0.0.1:8000" << false;
    }

    void baseURLFollowsOverrideThenBundleThenDevelopment() {
        QFETCH(QString, override);
        QFETCH(QString, bundle);
        QFETCH(QString, effective);
        QFETCH(bool, invalid);
        Fixture f;
        f.bundle.set(BundleInfo::apiBaseURL, bundle);
        f.defaults.setString("apiBaseURLOverride", override);
        SettingsModel& model = f.load();
        QCOMPARE(model.effectiveAPIBaseURL(), QUrl(effective));
        // The error text appears only in the rows where a non-blank override is rejected.
        QCOMPARE(model.resolvedOverrideError(),
                 invalid ? std::optional(QStringLiteral("Invalid URL — must start with http:// or https://"))
                         : std::nullopt);
    }
};

QTEST_GUILESS_MAIN(SettingsModelTest)
#include "tst_settingsmodel.moc"
