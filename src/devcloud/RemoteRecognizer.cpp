/*
 * Builds a WAV file from 16-bit samples and posts it as multipart form data to an
 * OpenAI-compatible transcription endpoint, or lists the server's models. Each call makes a fresh
 * HTTP client for the engine's origin through clientFor and a request path through endpoint, so
 * any path in the base URL goes into the request rather than the client. Replies are reduced to
 * text or a short failure word.
 */
#include "devcloud/RemoteRecognizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <httplib.h>

namespace parlanote::devcloud {

namespace {

// Writes sizeof(T) bytes of the value in little-endian order, as WAV requires, whatever the host's
// byte order.
template <typename T>
void appendLittleEndian(QByteArray& bytes, T value) {
    T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

RemoteRecognizer::RemoteRecognizer(RemoteEngine engine)
    : m_engine(std::move(engine)) {}

std::unique_ptr<httplib::Client> RemoteRecognizer::clientFor(const RemoteEngine& engine,
                                                             std::chrono::seconds answerLimit) {
    // Only scheme, host and port go into the client; endpoint adds the base's path back to each
    // request.
    const QUrl origin = engine.base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    auto client = std::make_unique<httplib::Client>(origin.toString(QUrl::FullyEncoded).toStdString());
    // Connecting gets a fixed two seconds; answerLimit bounds reading and writing once connected.
    client->set_connection_timeout(std::chrono::seconds(2));
    client->set_read_timeout(answerLimit);
    client->set_write_timeout(answerLimit);
    if (!engine.key.isEmpty())
        client->set_bearer_token_auth(engine.key.toStdString());
    return client;
}

QString RemoteRecognizer::failureOf(httplib::Error error) {
    // Only a failed read is reported as a timeout; every other transport error counts as
    // unreachable.
    return error == httplib::Error::Read ? QStringLiteral("timeout") : QStringLiteral("unreachable");
}

std::string RemoteRecognizer::endpoint(const QUrl& base, const char* name) {
    // A base path "/v1/" loses its slash and then "/v1", giving "/v1/models"; a base path "/api"
    // gives "/api/v1/models".
    QString prefix = base.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    if (prefix.endsWith(QStringLiteral("/v1")))
        prefix.chop(3);
    return (prefix + QStringLiteral("/v1/") + QLatin1String(name)).toStdString();
}

QByteArray RemoteRecognizer::wav(const std::vector<int16_t>& samples) {
    const auto dataBytes = quint32(samples.size() * sizeof(int16_t));
    QByteArray bytes("RIFF");
    // The RIFF size counts everything after its own first eight bytes: the 36 header bytes that
    // follow plus the sample data.
    appendLittleEndian<quint32>(bytes, 36 + dataBytes);
    bytes.append("WAVEfmt ");
    appendLittleEndian<quint32>(bytes, 16);
    appendLittleEndian<quint16>(bytes, 1); // PCM
    appendLittleEndian<quint16>(bytes, 1); // mono
    appendLittleEndian<quint32>(bytes, 16000);
    // Byte rate and block alignment follow from 16000 samples a second of one two-byte channel.
    appendLittleEndian<quint32>(bytes, 16000 * 2);
    appendLittleEndian<quint16>(bytes, 2);
    appendLittleEndian<quint16>(bytes, 16);
    bytes.append("data");
    appendLittleEndian<quint32>(bytes, dataBytes);
    for (const int16_t sample : samples)
        appendLittleEndian<qint16>(bytes, sample);
    return bytes;
}

RemoteRecognizer::Answer RemoteRecognizer::transcribe(const std::vector<int16_t>& samples, const QString& language,
                                                      const QStringList& words) const {
    const QByteArray audio = wav(samples);
    httplib::MultipartFormDataItems form{
        {"file", audio.toStdString(), "speech.wav", "audio/wav"},
        {"model", m_engine.model.toStdString(), "", ""},
        {"response_format", "json", "", ""},
    };
    // An empty language or an empty word list leaves that field out of the form entirely.
    if (!language.isEmpty())
        form.push_back({"language", language.toStdString(), "", ""});
    if (!words.isEmpty())
        form.push_back({"prompt", words.join(QStringLiteral(", ")).toStdString(), "", ""});
    const auto result = clientFor(m_engine, answerLimit)->Post(endpoint(m_engine.base, "audio/transcriptions"), form);
    if (!result)
        return {std::nullopt, failureOf(result.error())};
    if (result->status != 200)
        return {std::nullopt, QStringLiteral("status_%1").arg(result->status)};
    // A body that is not JSON, or lacks a string "text", yields bad_reply; an empty string still
    // counts as text.
    const QJsonValue text = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value("text");
    if (!text.isString())
        return {std::nullopt, QStringLiteral("bad_reply")};
    return {text.toString().trimmed(), {}};
}

RemoteRecognizer::Answer RemoteRecognizer::models() const {
    const auto result = clientFor(m_engine, answerLimit)->Get(endpoint(m_engine.base, "models"));
    if (!result)
        return {std::nullopt, failureOf(result.error())};
    if (result->status != 200)
        return {std::nullopt, QStringLiteral("status_%1").arg(result->status)};
    QStringList ids;
    // Entries without an id add empty strings, and a missing data array gives empty text with no
    // failure.
    for (const QJsonValue& model :
         QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value("data").toArray())
        ids << model.toObject().value("id").toString();
    return {ids.join(QStringLiteral(", ")), {}};
}

} // namespace parlanote::devcloud
