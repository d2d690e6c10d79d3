/*
 * Serializes a processing request into compact JSON for the process endpoint.
 */
#include "core/cloud/ProcessingRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace parlanote {

namespace {
QJsonValue orNull(const std::optional<QString>& text) {
    // An absent language is sent as an explicit null rather than left out.
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
} // namespace

QByteArray ProcessingRequest::toJson() const {
    // The mode goes out as its EnumCases text: clean, raw or translate.
    QJsonObject object{
        {QStringLiteral("text"), text},
        {QStringLiteral("mode"), rawValue(mode)},
        {QStringLiteral("source_language"), orNull(sourceLanguage)},
        {QStringLiteral("target_language"), orNull(targetLanguage)},
    };
    // Unlike the transcription upload, a vocabulary that is present but empty is still written, as
    // {}.
    if (vocabulary) {
        QJsonObject words;
        for (auto it = vocabulary->begin(); it != vocabulary->end(); ++it)
            words.insert(it.key(), QJsonArray::fromStringList(it.value()));
        object.insert(QStringLiteral("vocabulary"), words);
    }
    if (tone)
        object.insert(QStringLiteral("tone"), *tone);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace parlanote
