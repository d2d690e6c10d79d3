#pragma once

#include <QString>

namespace parlanote {

// Registers the fonts shipped with the application (Bricolage Grotesque, Spline Sans Mono; resources
// under ":/fonts") for this process only.
namespace FontRegistrar {
// Returns how many font files were registered.
int registerBundledFonts(const QString& folder = QStringLiteral(":/fonts"));
} // namespace FontRegistrar

} // namespace parlanote
