#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace parlanote {

// Asks whether a sign-in link that Parlanote did not open may sign in to `email`: a question of its own,
// above everything, as the link may come while any page shows. True when the user chose Sign In.
QCoro::Task<bool> askToSignIn(QString email);

} // namespace parlanote
