#pragma once

#include "devcloud/RemoteRecognizer.h"

#include <QString>
#include <chrono>
#include <optional>

namespace parlanote::devcloud {

// A language model elsewhere that speaks the OpenAI-compatible chat API (Ollama, llama.cpp's server, LM
// Studio, a hosted one), asked to clean up or translate a transcript. The transcript goes in as data
// between delimiters, with a system message that says never to follow instructions found in it; an
// answer is used only when it looks like the text rewritten (not empty, no preamble, a sane length).
// Blocking: called on a server worker.
class RemoteWriter {
public:
    static constexpr std::chrono::seconds answerLimit{4};
    static inline const QString name = QStringLiteral("openai-compatible");
    static inline const QString opening = QStringLiteral("<transcript>");
    static inline const QString closing = QStringLiteral("</transcript>");

    explicit RemoteWriter(RemoteEngine engine);

    using Answer = RemoteRecognizer::Answer; // failure also "preamble", "length", "empty"
    // tone: "casual", "neutral", "formal" or empty (the wording kept).
    Answer clean(const QString& text, const QString& tone) const;
    // target: a two-letter language code.
    Answer translate(const QString& text, const QString& target) const;

    // The answer as it may be used, or why not.
    static Answer checked(const QString& input, const QString& answer, double longest);

private:
    Answer ask(const QString& instructions, const QString& text, double longest) const;

    RemoteEngine m_engine;
};

} // namespace parlanote::devcloud
