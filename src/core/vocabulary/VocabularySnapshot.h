#pragma once

#include <QMap>
#include <QStringList>

namespace parlanote {

// Each vocabulary word mapped to its written variants, as sent with transcription and processing
// requests. Ordered, so that it serialises with sorted keys.
using VocabularySnapshot = QMap<QString, QStringList>;

} // namespace parlanote
