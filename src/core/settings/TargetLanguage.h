#pragma once

#include "core/support/RawValue.h"

#include <QList>
#include <QString>
#include <array>

namespace parlanote {

// The 92 languages a dictation may be spoken in or translated into, identified by their two-letter
// codes (ISO 639-1, but "jw" for Javanese). No language at all (std::nullopt) means automatic detection.
// Declared in catalogue order: alphabetical by English name, except that Sindhi stands before Serbian.
// clang-format off
enum class TargetLanguage {
    sq, am, ar, hy, az, eu, be, bn, bs, bg, my, ca,
    zh, hr, cs, da, nl, en, et, fi, fr, gl, ka, de,
    el, gu, ht, ha, he, hi, hu, is, id, it, ja, jw,
    kn, kk, km, ko, lo, la, lv, ln, lt, lb, mk, mg,
    ms, ml, mt, mi, mr, mn, ne, no, nn, oc, ps, fa,
    pl, pt, pa, ro, ru, sa, sd, sr, si, sk, sl, so,
    es, su, sw, sv, tl, tg, ta, tt, te, th, bo, tr,
    tk, uk, ur, uz, vi, cy, yi, yo,
};
// clang-format on

struct LanguageEntry {
    TargetLanguage value;
    const char* raw;         // the code, as stored and sent
    const char* displayName; // the English name shown to the user
};

template <>
struct EnumCases<TargetLanguage> {
    static const std::array<LanguageEntry, 92> all;
};

// Exact, case-sensitive match of a code ("en-US", "EN" and "eng" give nothing); a map built once.
template <>
std::optional<TargetLanguage> fromRawValue<TargetLanguage>(QStringView raw);

QString displayName(TargetLanguage language);
// Every language, in catalogue order.
QList<TargetLanguage> allLanguages();

} // namespace parlanote
