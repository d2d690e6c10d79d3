#include "devcloud/SpeechRecognizer.h"

#include "devcloud/PauseSplitter.h"
#include "devcloud/PronouncingDictionary.h"

#include <ckd_alloc.h>
#include <cmath>
#include <cmn.h>
#include <feat.h>
#include <pocketsphinx.h>
#include <stdexcept>
#include <thread>
#include <utility>

namespace parlanote::devcloud {

namespace {

// A word of the decoder's segmentation as written ("read(2)" is a second pronunciation of "read"); empty
// for silence and noise ("<sil>", "</s>", "[NOISE]").
QString spokenWord(const char* word) {
    const QString written = QString::fromUtf8(word);
    if (written.isEmpty() || written.startsWith(u'<') || written.startsWith(u'[') || written.startsWith(u'+'))
        return {};
    const qsizetype variant = written.indexOf(u'(');
    return variant > 0 ? written.left(variant) : written;
}

// A word of the decoder's last pass over its current utterance and the frame after its end, counted
// from the utterance's start.
struct WordEnd {
    QString written; // empty for silence and noise
    qint64 end = 0;
};

std::vector<WordEnd> wordEnds(ps_decoder_t* decoder) {
    std::vector<WordEnd> words;
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        int start = 0;
        int end = 0;
        ps_seg_frames(seg, &start, &end);
        words.push_back({spokenWord(ps_seg_word(seg)), end + 1});
    }
    // The decoder counts frames from its first utterance on: this utterance's are its last ones.
    const qint64 first = words.empty() ? 0 : words.back().end - ps_get_n_frames(decoder);
    for (WordEnd& word : words)
        word.end -= first;
    return words;
}

} // namespace

struct SpeechRecognizer::Decoder {
    ps_decoder_t* decoder = nullptr;
    cmd_ln_t* config = nullptr;
    bool taught = false;           // holds words of a caller's vocabulary
    QList<QByteArray> arguments;   // the configuration points into these
    std::vector<mfcc_t> freshMean; // the cepstral mean the model starts from
    QString adaptedTo;             // the caller whose stream the mean follows now, if any
    ~Decoder() {
        if (decoder)
            ps_free(decoder);
        if (config)
            cmd_ln_free_r(config);
    }
};

SpeechRecognizer::SpeechRecognizer(QString modelDirectory, const PronouncingDictionary& dictionary, int maxDecoders,
                                   QStringList decoderSettings)
    : m_modelDirectory(std::move(modelDirectory))
    , m_decoderSettings(std::move(decoderSettings))
    , m_dictionary(dictionary)
    , m_maxDecoders(std::max(1, maxDecoders)) {}

SpeechRecognizer::~SpeechRecognizer() = default;

// Measured on the flite voices, clean and at 20 dB SNR (bench/devcloud_bench settings): capping the
// active models per frame at 5000 costs no word and saves about 30 % of the time; 3000 begins to cost
// words in noise.
// Silence stays in: a streamed utterance is cut at the words' frames, which must be the audio's own
// (same word error rate, about a tenth slower on utterances with silence around them).
QStringList SpeechRecognizer::defaultDecoderSettings() {
    return {QStringLiteral("-maxhmmpf"), QStringLiteral("5000"), QStringLiteral("-remove_silence"),
            QStringLiteral("no")};
}

std::unique_ptr<SpeechRecognizer::Decoder> SpeechRecognizer::makeDecoder() const {
    const QByteArray hmm = (m_modelDirectory + QStringLiteral("/en-us")).toUtf8();
    const QByteArray lm = (m_modelDirectory + QStringLiteral("/en-us.lm.bin")).toUtf8();
    const QByteArray dict = (m_modelDirectory + QStringLiteral("/cmudict-en-us.dict")).toUtf8();
    auto made = std::make_unique<Decoder>();
    made->arguments = {"parlanote-devcloud", "-hmm", hmm, "-lm", lm, "-dict", dict, "-logfn", "/dev/null"};
    for (const QString& setting : m_decoderSettings)
        made->arguments.append(setting.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : made->arguments)
        argv.push_back(argument.data());
    made->config = cmd_ln_parse_r(nullptr, ps_args(), int32(argv.size()), argv.data(), TRUE);
    if (!made->config)
        throw std::runtime_error("the speech model could not be configured");
    made->decoder = ps_init(made->config);
    if (!made->decoder)
        throw std::runtime_error("the speech model could not be loaded");
    if (cmn_t* cmn = ps_get_feat(made->decoder)->cmn_struct) {
        made->freshMean.resize(std::size_t(cmn->veclen));
        cmn_live_get(cmn, made->freshMean.data());
    }
    return made;
}

// The decoder adapts its cepstral mean to what it hears and keeps it: a pooled decoder would hear the
// next caller through the last one's room and microphone (an upload after a noisy stream lost half its
// words). An utterance starts from the model's own mean, unless it is a stream of the caller the decoder
// last streamed for, whose voice the mean already follows (continuous speech then starts better).
void SpeechRecognizer::startDecoding(Decoder& decoder, const QString& streamingCaller) {
    cmn_t* cmn = ps_get_feat(decoder.decoder)->cmn_struct;
    const bool adapted = !streamingCaller.isEmpty() && decoder.adaptedTo == streamingCaller;
    if (cmn && !decoder.freshMean.empty() && !adapted)
        cmn_live_set(cmn, decoder.freshMean.data());
    decoder.adaptedTo = streamingCaller;
    ps_start_utt(decoder.decoder);
}

std::unique_ptr<SpeechRecognizer::Decoder> SpeechRecognizer::borrow(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock lock(m_mutex);
    const auto ready = [this] { return !m_idle.empty() || m_created < m_maxDecoders; };
    if (!timeout)
        m_available.wait(lock, ready);
    else if (!m_available.wait_for(lock, *timeout, ready))
        return nullptr;
    if (!m_idle.empty()) {
        auto decoder = std::move(m_idle.back());
        m_idle.pop_back();
        return decoder;
    }
    ++m_created;
    lock.unlock();
    try {
        return makeDecoder();
    } catch (...) {
        std::lock_guard relock(m_mutex);
        --m_created;
        m_available.notify_one();
        throw;
    }
}

SpeechRecognizer::Usage SpeechRecognizer::usage() {
    std::lock_guard lock(m_mutex);
    return {m_created - int(m_idle.size()), m_maxDecoders};
}

int SpeechRecognizer::idleDecoders() {
    std::lock_guard lock(m_mutex);
    return int(m_idle.size());
}

// A decoder that learned a caller's words is not lent to the next caller: it goes, and a fresh one is
// made when needed.
void SpeechRecognizer::giveBack(std::unique_ptr<Decoder> decoder) {
    const bool taught = decoder->taught;
    if (taught)
        decoder.reset();
    std::lock_guard lock(m_mutex);
    if (taught)
        --m_created;
    else
        m_idle.push_back(std::move(decoder));
    m_available.notify_one();
}

// A vocabulary word the model does not know borrows the pronunciation of a variant it knows.
void SpeechRecognizer::teach(Decoder& decoder, const QMap<QString, QStringList>& vocabulary) const {
    for (auto it = vocabulary.begin(); it != vocabulary.end(); ++it) {
        const QString word = it.key().toLower();
        if (word.contains(u' ') || word.isEmpty())
            continue;
        const QByteArray utf8 = word.toUtf8();
        char* known = ps_lookup_word(decoder.decoder, utf8.constData());
        if (known) {
            ckd_free(known);
            continue;
        }
        QStringList phones = m_dictionary.phones(word);
        for (qsizetype i = 0; phones.isEmpty() && i < it.value().size(); ++i)
            phones = m_dictionary.phones(it.value()[i]);
        if (!phones.isEmpty()) {
            ps_add_word(decoder.decoder, utf8.constData(), phones.join(u' ').toUtf8().constData(), TRUE);
            decoder.taught = true;
        }
    }
}

// A borrowed decoder that goes back to the pool however the borrower leaves.
class SpeechRecognizer::Lease {
public:
    Lease(SpeechRecognizer& owner, std::unique_ptr<Decoder> decoder)
        : m_owner(owner)
        , m_decoder(std::move(decoder)) {}
    Lease(Lease&&) = default;
    ~Lease() {
        if (m_decoder)
            m_owner.giveBack(std::move(m_decoder));
    }
    Decoder& operator*() const { return *m_decoder; }

private:
    SpeechRecognizer& m_owner;
    std::unique_ptr<Decoder> m_decoder;
};

QString SpeechRecognizer::decode(Decoder& decoder, const int16_t* samples, std::size_t count,
                                 const QMap<QString, QStringList>& vocabulary) const {
    teach(decoder, vocabulary);
    startDecoding(decoder, {});
    if (count > 0)
        ps_process_raw(decoder.decoder, samples, count, FALSE, TRUE);
    ps_end_utt(decoder.decoder);
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder.decoder, &score);
    return hypothesis ? QString::fromUtf8(hypothesis) : QString();
}

// Long audio is cut at pauses and its pieces decoded at once on every decoder that is free, the text
// joined in order; with one decoder free it is decoded whole.
std::optional<QString> SpeechRecognizer::recognize(const std::vector<int16_t>& samples,
                                                   const QMap<QString, QStringList>& vocabulary,
                                                   std::chrono::milliseconds wait) {
    std::unique_ptr<Decoder> first = borrow(wait);
    if (!first)
        return std::nullopt;
    std::vector<Lease> leases;
    leases.emplace_back(*this, std::move(first));
    while (samples.size() >= (leases.size() + 1) * PauseSplitter::shortestPiece) {
        std::unique_ptr<Decoder> more = borrow(std::chrono::milliseconds(0));
        if (!more)
            break;
        leases.emplace_back(*this, std::move(more));
    }
    std::vector<std::size_t> bounds = PauseSplitter::cuts(samples, int(leases.size()));
    bounds.insert(bounds.begin(), 0);
    bounds.push_back(samples.size());
    while (leases.size() > bounds.size() - 1)
        leases.pop_back();

    std::vector<QString> heard(leases.size());
    const auto decodePiece = [&](std::size_t piece) {
        heard[piece] =
            decode(*leases[piece], samples.data() + bounds[piece], bounds[piece + 1] - bounds[piece], vocabulary);
    };
    std::vector<std::thread> helpers;
    for (std::size_t piece = 1; piece < leases.size(); ++piece)
        helpers.emplace_back(decodePiece, piece);
    decodePiece(0);
    for (std::thread& helper : helpers)
        helper.join();
    heard.erase(std::remove(heard.begin(), heard.end(), QString()), heard.end());
    return QStringList(heard.begin(), heard.end()).join(u' ');
}

std::vector<SpeechRecognizer::TimedWord> SpeechRecognizer::timedWords(const std::vector<int16_t>& samples) {
    Lease lease(*this, borrow());
    decode(*lease, samples.data(), samples.size(), {});
    std::vector<TimedWord> words;
    for (const WordEnd& word : wordEnds((*lease).decoder))
        if (!word.written.isEmpty())
            words.push_back({word.written, double(word.end) * Utterance::frameSamples / 16000.0});
    return words;
}

std::unique_ptr<SpeechRecognizer::Utterance>
SpeechRecognizer::startUtterance(const QMap<QString, QStringList>& vocabulary, const QString& caller) {
    try {
        return std::make_unique<Utterance>(*this, vocabulary, caller);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

SpeechRecognizer::Utterance::Utterance(SpeechRecognizer& owner, const QMap<QString, QStringList>& vocabulary,
                                       const QString& caller)
    : m_owner(owner)
    , m_decoder(owner.borrow(std::chrono::seconds(2))) {
    if (!m_decoder)
        throw std::runtime_error("every decoder is busy");
    owner.teach(*m_decoder, vocabulary);
    owner.startDecoding(*m_decoder, caller);
}

SpeechRecognizer::Utterance::~Utterance() {
    if (m_decoder) {
        ps_end_utt(m_decoder->decoder);
        m_owner.giveBack(std::move(m_decoder));
    }
}

void SpeechRecognizer::Utterance::feed(const std::vector<int16_t>& samples, bool moreToCome) {
    if (!m_decoder || samples.empty())
        return;
    // A cut between words costs a few hundred milliseconds: it is made when more audio comes, and never
    // with the audio that comes after stop, which finishing covers anyway.
    if (m_wordCutDue && moreToCome)
        cutAtWord();
    m_wordCutDue = false;
    ps_process_raw(m_decoder->decoder, samples.data(), samples.size(), FALSE, FALSE);
    m_samples += qint64(samples.size());
    m_segment.insert(m_segment.end(), samples.begin(), samples.end());
    followLoudness(samples);
    const auto held = qint64(m_segment.size());
    if (held >= pauseCutAfter && m_quietSamples >= pauseSamples)
        cutAtPause();
    else
        m_wordCutDue = moreToCome && held >= wordCutAfter;
}

// Counts the quiet at the end of what was heard, in 10 ms frames: quiet is at least 15 dB below the
// loudest frame of the utterance (and below a floor that keeps room noise from counting as speech).
void SpeechRecognizer::Utterance::followLoudness(const std::vector<int16_t>& samples) {
    constexpr std::size_t frame = 160;
    constexpr double floor = 300;
    for (std::size_t start = 0; start + frame <= samples.size(); start += frame) {
        double energy = 0;
        for (std::size_t i = start; i < start + frame; ++i)
            energy += double(samples[i]) * samples[i];
        const double rms = std::sqrt(energy / frame);
        m_loudest = std::max(m_loudest, rms);
        const bool quiet = rms < std::max(floor, m_loudest * std::pow(10.0, -15.0 / 20.0));
        m_quietSamples = quiet ? m_quietSamples + qint64(frame) : 0;
    }
}

// Ends the decoder's utterance in the pause and goes on with a new one: the words so far are kept.
void SpeechRecognizer::Utterance::cutAtPause() {
    ps_end_utt(m_decoder->decoder);
    keep(hypothesis());
    startSegment({});
    m_quietSamples = 0;
}

// Speech without a pause: the decoder's last pass over the segment, then a cut at the quietest boundary
// between the words it heard, at least holdBack before the end of what was heard (the words there lack
// what follows). The words before the cut are kept; the audio after it is decoded again at the start of
// the next segment.
void SpeechRecognizer::Utterance::cutAtWord() {
    ps_end_utt(m_decoder->decoder);
    const std::vector<Boundary> boundaries = boundariesUpTo((qint64(m_segment.size()) - holdBack) / frameSamples);
    const auto quietest = std::min_element(boundaries.begin(), boundaries.end(), [&](const auto& a, const auto& b) {
        return loudnessAround(a.frame) < loudnessAround(b.frame);
    });
    if (quietest == boundaries.end()) { // one long sound: nothing to cut at but its end
        keep(hypothesis());
        startSegment({});
        return;
    }
    const auto at = m_segment.begin() + std::ptrdiff_t(quietest->frame * frameSamples);
    std::vector<int16_t> carried(at, m_segment.end());
    m_segment.erase(at, m_segment.end());
    keep(quietest->wordsBefore.join(u' '));
    startSegment(std::move(carried));
}

// The boundaries between the words of the segment's last pass within boundaryReach before the latest
// frame, each with the words before it.
std::vector<SpeechRecognizer::Utterance::Boundary> SpeechRecognizer::Utterance::boundariesUpTo(qint64 latest) const {
    std::vector<Boundary> boundaries;
    QStringList before;
    for (const WordEnd& word : wordEnds(m_decoder->decoder)) {
        const qint64 end = word.end;
        if (end > latest)
            break;
        if (!word.written.isEmpty())
            before << word.written;
        if (end >= latest - boundaryReach / frameSamples)
            boundaries.push_back({end, before});
    }
    return boundaries;
}

// The energy of the audio within 30 ms of a frame boundary of the segment.
double SpeechRecognizer::Utterance::loudnessAround(qint64 frame) const {
    const auto from = std::size_t(std::max<qint64>(0, (frame - 3) * frameSamples));
    const auto to = std::min(m_segment.size(), std::size_t((frame + 3) * frameSamples));
    double energy = 0;
    for (std::size_t i = from; i < to; ++i)
        energy += double(m_segment[i]) * m_segment[i];
    return energy / double(std::max<std::size_t>(1, to - from));
}

QString SpeechRecognizer::Utterance::hypothesis() const {
    int32 score = 0;
    const char* words = ps_get_hyp(m_decoder->decoder, &score);
    return words ? QString::fromUtf8(words) : QString();
}

// The segment so far is finished with these words.
void SpeechRecognizer::Utterance::keep(const QString& words) {
    if (!words.isEmpty())
        m_heard << words;
    m_finished.push_back({std::move(m_segment), words});
    m_segment.clear();
}

void SpeechRecognizer::Utterance::startSegment(std::vector<int16_t> carried) {
    ps_start_utt(m_decoder->decoder);
    m_segment = std::move(carried);
    if (!m_segment.empty())
        ps_process_raw(m_decoder->decoder, m_segment.data(), m_segment.size(), FALSE, FALSE);
    ++m_segments;
}

QString SpeechRecognizer::Utterance::finish() {
    if (!m_decoder)
        return {};
    ps_end_utt(m_decoder->decoder);
    keep(hypothesis());
    m_owner.giveBack(std::move(m_decoder));
    return m_heard.join(u' ');
}

QString SpeechRecognizer::Utterance::currentWords() const {
    return m_decoder ? hypothesis() : QString();
}

QString SpeechRecognizer::Utterance::heardSoFar() const {
    QStringList words = m_heard;
    if (const QString current = currentWords(); !current.isEmpty())
        words << current;
    return words.join(u' ');
}

std::vector<SpeechRecognizer::Utterance::Segment> SpeechRecognizer::Utterance::takeFinished() {
    return std::exchange(m_finished, {});
}

} // namespace parlanote::devcloud
