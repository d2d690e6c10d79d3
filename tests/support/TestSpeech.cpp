#include "support/TestSpeech.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace parlanote::test {

namespace {

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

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
    const QString m4a = folder + u'/' + name + QStringLiteral(".m4a");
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
    return !wav.isEmpty() && run(QStringLiteral("ffmpeg"), arguments) ? m4a : QString();
}

double wordErrorRate(const QString& said, const QString& heard) {
    const QStringList reference = words(said);
    const QStringList hypothesis = words(heard);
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
    return reference.isEmpty() ? 0.0 : double(distance.back().back()) / double(reference.size());
}

} // namespace parlanote::test
