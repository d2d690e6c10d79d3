#pragma once

#include <QMap>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace parlanote::devcloud {

class PronouncingDictionary;

// Offline English speech recognition with PocketSphinx. Decoders are not thread-safe and take ~0.3 s and
// ~100 MB each, so a small pool is built on demand and each request borrows one.
class SpeechRecognizer {
public:
    // modelDirectory holds "en-us/", "en-us.lm.bin" and "cmudict-en-us.dict"; decoderSettings are
    // PocketSphinx options and values ("-beam", "1e-40", ...) added to those.
    SpeechRecognizer(QString modelDirectory, const PronouncingDictionary& dictionary, int maxDecoders,
                     QStringList decoderSettings = defaultDecoderSettings());
    ~SpeechRecognizer();

    static QString defaultModelDirectory() { return QStringLiteral("/usr/share/pocketsphinx/model/en-us"); }
    // The fastest settings measured (devcloud_bench) to cost at most a point of word error rate.
    static QStringList defaultDecoderSettings();

    // The words heard in 16 kHz mono samples; vocabulary words whose pronunciation is known are taught
    // to the decoder first. Empty for silence; nothing when no decoder became free within busyLimit.
    static constexpr std::chrono::seconds busyLimit{5};
    std::optional<QString> recognize(const std::vector<int16_t>& samples, const QMap<QString, QStringList>& vocabulary,
                                     std::chrono::milliseconds wait = busyLimit);

    struct Decoder;
    // One utterance decoded as its audio arrives: holds a decoder of the pool until it is finished or
    // destroyed. Not thread-safe: one caller at a time. The decoder's last pass runs over everything since
    // the last cut, so the utterance is cut as it goes: at a pause (pauseSamples at least 15 dB below the
    // loudest 10 ms so far) once a segment holds pauseCutAfter of audio, and, for speech without pauses,
    // at a boundary between words the decoder heard once it holds wordCutAfter (the audio after it is
    // decoded again with what follows). Finishing then has at most a few seconds left, however long the
    // dictation.
    class Utterance {
    public:
        // A finished stretch of the utterance: its audio and the words heard in it.
        struct Segment {
            std::vector<int16_t> samples;
            QString words;
        };

        Utterance(SpeechRecognizer& owner, const QMap<QString, QStringList>& vocabulary, const QString& caller);
        ~Utterance();
        Utterance(const Utterance&) = delete;
        Utterance& operator=(const Utterance&) = delete;
        // moreToCome false: finishing follows, so no cut is prepared.
        void feed(const std::vector<int16_t>& samples, bool moreToCome = true);
        // The words heard; the decoder goes back to the pool.
        QString finish();
        // The segments finished since the last call, in order (after finish(), the last one too).
        std::vector<Segment> takeFinished();
        // What the decoder makes of the segment under way so far: a preview the next audio may change.
        QString currentWords() const;
        // Every finished segment's words, then the current ones.
        QString heardSoFar() const;
        qint64 sampleCount() const { return m_samples; }
        int segments() const { return m_segments; }

        static constexpr qint64 pauseSamples = 16000 / 4;
        static constexpr qint64 pauseCutAfter = 2 * 16000;
        // Measured (devcloud_bench stream): finishing takes about a tenth of a second; speech without a
        // pause loses a few more words than sentences with pauses (10-13 % against 6-7 % on the flite voice).
        static constexpr qint64 wordCutAfter = 4 * 16000;
        static constexpr qint64 holdBack = 16000;
        static constexpr qint64 boundaryReach = 16000; // how far before holdBack a cut may be
        static constexpr qint64 frameSamples = 160;    // 10 ms

    private:
        void followLoudness(const std::vector<int16_t>& samples);
        void cutAtPause();
        void cutAtWord();
        struct Boundary {
            qint64 frame; // of the segment
            QStringList wordsBefore;
        };
        std::vector<Boundary> boundariesUpTo(qint64 latest) const;
        QString hypothesis() const;
        double loudnessAround(qint64 frame) const;
        void keep(const QString& words);
        void startSegment(std::vector<int16_t> carried);

        SpeechRecognizer& m_owner;
        std::unique_ptr<Decoder> m_decoder;
        qint64 m_samples = 0;
        std::vector<int16_t> m_segment; // the audio since the last cut
        qint64 m_quietSamples = 0;
        bool m_wordCutDue = false;
        double m_loudest = 0;
        int m_segments = 1;
        QStringList m_heard;
        std::vector<Segment> m_finished;
    };
    // Decoders ready for the next caller: none of them knows an earlier caller's words.
    int idleDecoders();
    struct Usage {
        int lent = 0;  // decoding for someone now
        int limit = 0; // the most there will be
    };
    Usage usage();
    // Waits for a decoder only as long as timeout; nothing when none became free.
    // caller: who streams (an account); a decoder that streamed for them last starts where it left off.
    std::unique_ptr<Utterance> startUtterance(const QMap<QString, QStringList>& vocabulary, const QString& caller = {});
    // The words heard in the audio, each with the time its sound ends (seconds from the start): for
    // measurements of when words show.
    struct TimedWord {
        QString word;
        double end = 0;
    };
    std::vector<TimedWord> timedWords(const std::vector<int16_t>& samples);

private:
    class Lease;
    QString decode(Decoder& decoder, const int16_t* samples, std::size_t count,
                   const QMap<QString, QStringList>& vocabulary) const;
    std::unique_ptr<Decoder> borrow(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    void giveBack(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> makeDecoder() const;
    void teach(Decoder& decoder, const QMap<QString, QStringList>& vocabulary) const;
    static void startDecoding(Decoder& decoder, const QString& streamingCaller);

    QString m_modelDirectory;
    QStringList m_decoderSettings;
    const PronouncingDictionary& m_dictionary;
    int m_maxDecoders;
    int m_created = 0;
    std::vector<std::unique_ptr<Decoder>> m_idle;
    std::mutex m_mutex;
    std::condition_variable m_available;
};

} // namespace parlanote::devcloud
