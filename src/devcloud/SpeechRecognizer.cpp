#include "devcloud/SpeechRecognizer.h"

#include "devcloud/PronouncingDictionary.h"

#include <ckd_alloc.h>
#include <pocketsphinx.h>
#include <stdexcept>

namespace parlanote::devcloud {

struct SpeechRecognizer::Decoder {
    ps_decoder_t* decoder = nullptr;
    cmd_ln_t* config = nullptr;
    bool taught = false; // holds words of a caller's vocabulary
    ~Decoder() {
        if (decoder)
            ps_free(decoder);
        if (config)
            cmd_ln_free_r(config);
    }
};

SpeechRecognizer::SpeechRecognizer(QString modelDirectory, const PronouncingDictionary& dictionary, int maxDecoders)
    : m_modelDirectory(std::move(modelDirectory))
    , m_dictionary(dictionary)
    , m_maxDecoders(std::max(1, maxDecoders)) {}

SpeechRecognizer::~SpeechRecognizer() = default;

std::unique_ptr<SpeechRecognizer::Decoder> SpeechRecognizer::makeDecoder() const {
    const QByteArray hmm = (m_modelDirectory + QStringLiteral("/en-us")).toUtf8();
    const QByteArray lm = (m_modelDirectory + QStringLiteral("/en-us.lm.bin")).toUtf8();
    const QByteArray dict = (m_modelDirectory + QStringLiteral("/cmudict-en-us.dict")).toUtf8();
    auto made = std::make_unique<Decoder>();
    made->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                               dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!made->config)
        throw std::runtime_error("the speech model could not be configured");
    made->decoder = ps_init(made->config);
    if (!made->decoder)
        throw std::runtime_error("the speech model could not be loaded");
    return made;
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

std::optional<QString> SpeechRecognizer::recognize(const std::vector<int16_t>& samples,
                                                   const QMap<QString, QStringList>& vocabulary,
                                                   std::chrono::milliseconds wait) {
    std::unique_ptr<Decoder> decoder = borrow(wait);
    if (!decoder)
        return std::nullopt;
    struct Return {
        SpeechRecognizer& owner;
        std::unique_ptr<Decoder>& decoder;
        ~Return() { owner.giveBack(std::move(decoder)); }
    } giveBackLater{*this, decoder};

    teach(*decoder, vocabulary);
    ps_start_utt(decoder->decoder);
    if (!samples.empty())
        ps_process_raw(decoder->decoder, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(decoder->decoder);
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder->decoder, &score);
    return hypothesis ? QString::fromUtf8(hypothesis) : QString();
}

std::unique_ptr<SpeechRecognizer::Utterance>
SpeechRecognizer::startUtterance(const QMap<QString, QStringList>& vocabulary) {
    try {
        return std::make_unique<Utterance>(*this, vocabulary);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

SpeechRecognizer::Utterance::Utterance(SpeechRecognizer& owner, const QMap<QString, QStringList>& vocabulary)
    : m_owner(owner)
    , m_decoder(owner.borrow(std::chrono::seconds(2))) {
    if (!m_decoder)
        throw std::runtime_error("every decoder is busy");
    owner.teach(*m_decoder, vocabulary);
    ps_start_utt(m_decoder->decoder);
}

SpeechRecognizer::Utterance::~Utterance() {
    if (m_decoder) {
        ps_end_utt(m_decoder->decoder);
        m_owner.giveBack(std::move(m_decoder));
    }
}

void SpeechRecognizer::Utterance::feed(const std::vector<int16_t>& samples) {
    if (!m_decoder || samples.empty())
        return;
    ps_process_raw(m_decoder->decoder, samples.data(), samples.size(), FALSE, FALSE);
    m_samples += qint64(samples.size());
}

QString SpeechRecognizer::Utterance::finish() {
    if (!m_decoder)
        return {};
    ps_end_utt(m_decoder->decoder);
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(m_decoder->decoder, &score);
    const QString heard = hypothesis ? QString::fromUtf8(hypothesis) : QString();
    m_owner.giveBack(std::move(m_decoder));
    return heard;
}

} // namespace parlanote::devcloud
