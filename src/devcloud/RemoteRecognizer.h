#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace httplib {
class Client;
enum class Error;
} // namespace httplib

namespace parlanote::devcloud {

// A speech engine elsewhere that speaks the OpenAI-compatible transcription API (a faster-whisper or
// whisper.cpp server, LocalAI, a hosted service): where it is, which model, and the key it wants.
struct RemoteEngine {
    QUrl base; // without the "/v1"
    QString model = QStringLiteral("whisper-1");
    QString key; // never logged, never answered
};

// Sends whole recordings to a RemoteEngine: multipart POST {base}/v1/audio/transcriptions with "file" (a
// WAV), "model", "language", "prompt" (the vocabulary's words) and response_format "json". Blocking: called
// on a server worker.
class RemoteRecognizer {
public:
    static constexpr std::chrono::seconds answerLimit{20};
    static inline const QString name = QStringLiteral("openai-compatible");

    explicit RemoteRecognizer(RemoteEngine engine);

    struct Answer {
        std::optional<QString> text;
        QString failure; // why there is none: "unreachable", "status_401", "bad_reply"
    };
    Answer transcribe(const std::vector<int16_t>& samples, const QString& language, const QStringList& words) const;
    // The models the server lists (GET {base}/v1/models), or why it did not answer.
    Answer models() const;

    // 16 kHz mono 16-bit PCM in a WAV file.
    static QByteArray wav(const std::vector<int16_t>& samples);
    // The path of an endpoint under a base given with or without its "/v1".
    static std::string endpoint(const QUrl& base, const char* name);
    // A client for the engine's origin with its key, answering within answerLimit.
    static std::unique_ptr<httplib::Client> clientFor(const RemoteEngine& engine, std::chrono::seconds answerLimit);
    // "timeout" when the engine did not answer in time, else "unreachable".
    static QString failureOf(httplib::Error error);

private:
    RemoteEngine m_engine;
};

} // namespace parlanote::devcloud
