#pragma once

#include "core/support/RawValue.h"

#include <QStringList>

namespace parlanote {

// One word or name of the user's vocabulary, with the variants the cloud expanded it to.
struct VocabularyEntry {
    enum class ExpandStatus { pending, done };

    QString canonical; // as the user wants it written; the entry's identity
    QStringList variants;
    ExpandStatus status = ExpandStatus::pending;

    bool operator==(const VocabularyEntry&) const = default;
};

template <>
struct EnumCases<VocabularyEntry::ExpandStatus> {
    static constexpr EnumCase<VocabularyEntry::ExpandStatus> all[] = {
        {VocabularyEntry::ExpandStatus::pending, "pending"}, {VocabularyEntry::ExpandStatus::done, "done"}};
};

} // namespace parlanote
