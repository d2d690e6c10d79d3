/*
 * Makes spoken test audio by running flite and ffmpeg as child processes, reads and writes 16 kHz
 * mono 16-bit WAV files directly, and scores recognised text by word error rate. The long-speech
 * builders call speakToSamples on each attempt, gather samples in memory and write one file
 * through written(), while speakToWav and speakToM4a go file to file. Failure comes back as an
 * empty path, vector or Speech rather than an exception.
 */
#include "support/TestSpeech.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace parlanote::test {

namespace {

// Success needs the program to finish within 60 s with a normal exit and exit code 0; a missing
// program, a crash or a timeout all give false.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Lower-cases, deletes every character other than a-z, 0-9, apostrophes and spaces, then splits on
// spaces, so "Friday," and "friday" compare equal.
QStringList words(const QString& text) {
    return text.toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9' ]"))).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QString speakToWav(const QString& text, const QString& folder, const QString& name) {
    const QString wav = folder + u'/' + name + QStringLiteral(".wav");
    return run(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("kal16"), QStringLiteral("-t"), text,
                                         QStringLiteral("-o"), wav})
               ? wav
               : QString();
}

QString speakToM4a(const QString& text, const QString& folder, const QString& name) {
    const QString wav = speakToWav(text, folder, name);
    return wav.isEmpty() ? QString() : encodeToM4a(wav);
}

QString encodeToM4a(const QString& wav) {
    QString m4a = wav;
    m4a.replace(QRegularExpression(QStringLiteral("\\.wav$")), QStringLiteral(".m4a"));
    const QStringList arguments{QStringLiteral("-v"),
                                QStringLiteral("error"),
                                QStringLiteral("-y"),
                                QStringLiteral("-i"),
                                wav,
                                QStringLiteral("-ar"),
                                QStringLiteral("16000"),
                                QStringLiteral("-ac"),
                                QStringLiteral("1"),
                                QStringLiteral("-c:a"),
                                QStringLiteral("aac"),
                                QStringLiteral("-b:a"),
                                QStringLiteral("32k"),
                                m4a};
    return run(QStringLiteral("ffmpeg"), arguments) ? m4a : QString();
}

std::vector<int16_t> samplesOfWav(const QString& wav) {
    QFile file(wav);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skips a fixed 44-byte header, the size writeWav writes, and copies the rest as samples in
    // host byte order; an odd trailing byte is dropped by the halving.
    const QByteArray pcm = file.readAll().mid(44);
    std::vector<int16_t> samples(std::size_t(pcm.size() / 2));
    std::memcpy(samples.data(), pcm.constData(), samples.size() * 2);
    return samples;
}

bool writeWav(const QString& wav, const std::vector<int16_t>& samples) {
    const auto le32 = [](quint32 value) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    // Each sample takes 2 bytes, and the fields below add up to 44 header bytes, so the RIFF size
    // 36 + dataBytes is the file length minus 8.
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray header = "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16);
    header += QByteArray::fromHex("01000100") + le32(16000) + le32(32000) + QByteArray::fromHex("02001000");
    header += "data" + le32(dataBytes);
    QFile file(wav);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
           file.write(reinterpret_cast<const char*>(samples.data()), dataBytes) == qint64(dataBytes);
}

std::vector<int16_t> speakToSamples(const QString& text, const QString& folder, const QString& voice) {
    const QString spoken = folder + QStringLiteral("/spoken.wav");
    const QString resampled = folder + QStringLiteral("/spoken16.wav");
    // ffmpeg turns flite's output into 16 kHz mono signed 16-bit PCM that samplesOfWav can read;
    // if either step fails the vector is empty. Both intermediate files have fixed names in folder
    // and each call overwrites them.
    if (!run(QStringLiteral("flite"),
             {QStringLiteral("-voice"), voice, QStringLiteral("-t"), text, QStringLiteral("-o"), spoken}) ||
        !run(QStringLiteral("ffmpeg"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), spoken,
              QStringLiteral("-ar"), QStringLiteral("16000"), QStringLiteral("-ac"), QStringLiteral("1"),
              QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), resampled}))
        return {};
    return samplesOfWav(resampled);
}

namespace {

const QStringList paragraph{"please send the quarterly report to the team by friday",
                            "the meeting is moved to three o'clock tomorrow afternoon",
                            "we need more time to finish the project before the end of the month",
                            "thank you for the notes you sent after the call",
                            "can you book a table for four people on saturday evening",
                            "the new office opens next week on the second floor"};

// An empty Speech, with an empty wav path, means no samples or a failed write; seconds counts at
// 16 kHz, e.g. 48000 samples give 3.0.
Speech written(const QString& folder, const QString& name, const QString& text, const std::vector<int16_t>& samples) {
    Speech speech;
    speech.wav = folder + u'/' + name + QStringLiteral(".wav");
    if (samples.empty() || !writeWav(speech.wav, samples))
        return {};
    speech.text = text;
    speech.seconds = double(samples.size()) / 16000.0;
    return speech;
}

} // namespace

Speech speakForAtLeast(double seconds, const QString& folder, const QString& name, const QString& voice) {
    std::vector<int16_t> samples;
    QStringList said;
    // The length is checked before each sentence, pauses included, so the loop stops at the first
    // sentence that reaches seconds; sentences cycle through the paragraph, and seconds <= 0
    // speaks nothing and yields an empty Speech.
    for (int i = 0; double(samples.size()) / 16000.0 < seconds; ++i) {
        const QString sentence = paragraph[i % paragraph.size()];
        const std::vector<int16_t> spoken = speakToSamples(sentence, folder, voice);
        if (spoken.empty())
            return {};
        samples.insert(samples.end(), spoken.begin(), spoken.end());
        samples.insert(samples.end(), 6400, int16_t(0)); // 0.4 s between sentences
        said.append(sentence);
    }
    return written(folder, name, said.join(u' '), samples);
}

// flite speaks sentences joined by "and" without a pause longer than a fifth of a second.
Speech speakWithoutPauses(double seconds, const QString& folder, const QString& name) {
    QStringList said;
    std::vector<int16_t> samples;
    // Each pass re-speaks the whole joined text with one more sentence and keeps only the newest
    // samples; the start assumes about 3.5 s per sentence, e.g. 10 s begins with 2 sentences and
    // tries 3 if those come out shorter.
    for (int count = std::max(1, int(seconds / 3.5)); double(samples.size()) / 16000.0 < seconds; ++count) {
        said.clear();
        for (int i = 0; i < count; ++i)
            said.append(paragraph[i % paragraph.size()]);
        samples = speakToSamples(said.join(QStringLiteral(" and ")), folder, QStringLiteral("kal16"));
        if (samples.empty())
            return {};
    }
    return written(folder, name, said.join(QStringLiteral(" and ")), samples);
}

double wordErrorRate(const QString& said, const QString& heard) {
    const QStringList reference = words(said);
    const QStringList hypothesis = words(heard);
    // distance[i][j] is the fewest word insertions, deletions and substitutions turning the first
    // i reference words into the first j heard words.
    std::vector<std::vector<int>> distance(std::size_t(reference.size()) + 1,
                                           std::vector<int>(std::size_t(hypothesis.size()) + 1));
    for (std::size_t i = 0; i <= std::size_t(reference.size()); ++i)
        distance[i][0] = int(i);
    for (std::size_t j = 0; j <= std::size_t(hypothesis.size()); ++j)
        distance[0][j] = int(j);
    for (std::size_t i = 1; i <= std::size_t(reference.size()); ++i)
        for (std::size_t j = 1; j <= std::size_t(hypothesis.size()); ++j)
            distance[i][j] =
                std::min({distance[i - 1][j] + 1, distance[i][j - 1] + 1,
                          distance[i - 1][j - 1] + (reference[qsizetype(i) - 1] != hypothesis[qsizetype(j) - 1])});
    // Dividing by the reference length lets the rate exceed 1; e.g. said "send the report", heard
    // "send a report" is one substitution over three words, 0.333. An empty reference gives 0
    // whatever was heard.
    return reference.isEmpty() ? 0.0 : double(distance.back().back()) / double(reference.size());
}

} // namespace parlanote::test
