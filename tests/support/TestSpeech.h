#pragma once

#include <QString>

namespace parlanote::test {

// Speaks text with flite (a voice PocketSphinx hears well) into a WAV file in folder; empty on failure.
QString speakToWav(const QString& text, const QString& folder, const QString& name);
// The same, encoded as the application's recordings are: AAC in .m4a, 16 kHz mono.
QString speakToM4a(const QString& text, const QString& folder, const QString& name);
// Word error rate of heard against said, ignoring case and punctuation.
double wordErrorRate(const QString& said, const QString& heard);

} // namespace parlanote::test
