#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace parlanote::test {

// Speaks text with flite (a voice PocketSphinx hears well) into a WAV file in folder; empty on failure.
QString speakToWav(const QString& text, const QString& folder, const QString& name);
// The same, encoded as the application's recordings are: AAC in .m4a, 16 kHz mono.
QString speakToM4a(const QString& text, const QString& folder, const QString& name);
// Speech of a chosen length: sentences of a paragraph spoken one after another with short pauses,
// until at least `seconds` long; the file is 16 kHz mono 16-bit WAV.
struct Speech {
    QString wav;
    QString text;
    double seconds = 0;
};
Speech speakForAtLeast(double seconds, const QString& folder, const QString& name,
                       const QString& voice = QStringLiteral("kal16"));
// One long sentence without a pause (as people dictate), at least `seconds` long.
Speech speakWithoutPauses(double seconds, const QString& folder, const QString& name);
// The text spoken by a flite voice, as 16 kHz mono samples; empty on failure.
std::vector<int16_t> speakToSamples(const QString& text, const QString& folder, const QString& voice);
// A 16 kHz mono 16-bit WAV file's samples, and the samples written as one.
std::vector<int16_t> samplesOfWav(const QString& wav);
bool writeWav(const QString& wav, const std::vector<int16_t>& samples);
// A WAV file encoded as the application's recordings are (AAC in .m4a); empty on failure.
QString encodeToM4a(const QString& wav);
// Word error rate of heard against said, ignoring case and punctuation.
double wordErrorRate(const QString& said, const QString& heard);

} // namespace parlanote::test
