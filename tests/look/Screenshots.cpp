// Puts the overlays into each of their states on the running desktop and saves what the screen shows,
// over a light and a dark window, as PNG files: scripts/screenshots runs it inside the headless desktop.
#include "InterfaceTour.h"
#include "core/menubar/MenuBarFlowState.h"
#include "ui/design/FontRegistrar.h"
#include "ui/design/InterfaceLanguage.h"
#include "ui/menubar/MenuBarController.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cstdio>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// A plain window behind the overlays, as the application the user is typing into.
class Backdrop : public QWidget {
public:
    // Frameless, focus-refusing and shown without activation, so raising the backdrop never takes
    // activation away from the overlay being photographed.
    explicit Backdrop(QColor color)
        : m_color(color) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        // The text colour follows the backdrop's lightness: above 128 it is dark grey, otherwise
        // light grey, so "#f4f4f2" gets "#333" and "#202227" gets "#ccc".
        painter.setPen(m_color.lightness() > 128 ? QColor("#333") : QColor("#ccc"));
        // The sample sentence sits 16 px in from the sides and 12 px in from the top and bottom,
        // like typed text in an application window.
        painter.drawText(rect().adjusted(16, 12, -16, -12), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("The quick brown fox jumps over the lazy dog."));
    }

private:
    QColor m_color;
};

// Grabs regions of the primary screen into PNG files in one folder and prints each written path on
// its own line of standard output.
class Shooter {
public:
    Shooter(QString folder)
        : m_folder(std::move(folder)) {
        // Creates the folder and any missing parents up front, since QPixmap::save fails when the
        // directory does not exist.
        QDir().mkpath(m_folder);
    }

    // Saves the region; overlays (`overBackdrops`) once over a light and once over a dark window.
    void shoot(const QString& name, const QRect& region, bool overBackdrops = false) {
        // Panel states are saved as they are, at screen size and without a backdrop.
        if (!overBackdrops)
            return save(name, region);
        for (const auto& [suffix, color] :
             {std::pair{"light", QColor("#f4f4f2")}, std::pair{"dark", QColor("#202227")}}) {
            // The backdrop is local to each pass, so the light window is destroyed before the dark
            // one is shown.
            Backdrop backdrop(color);
            // The backdrop reaches 40 px past the region on every side, so no part of the grab
            // shows the desktop behind it.
            backdrop.setGeometry(region.adjusted(-40, -40, 40, 40));
            backdrop.show();
            // Lowering puts the backdrop beneath the other top-level windows, so the overlays stay
            // in front of it.
            backdrop.lower();
            // Gives the backdrop 250 ms to be mapped and painted before the screen is grabbed.
            QTest::qWait(250);
            // Window id 0 grabs from the whole screen, so the overlays and the backdrop both
            // appear in the shot.
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, region.x(), region.y(), region.width(),
                                                                              region.height());
            const QString path = QStringLiteral("%1/%2-%3.png").arg(m_folder, name, QString::fromLatin1(suffix));
            // Overlay shots are saved at twice their grabbed size with smooth scaling; the plain
            // shots in save are not scaled.
            shot.scaled(shot.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(path);
            std::printf("%s\n", qPrintable(path));
        }
    }

private:
    void save(const QString& name, const QRect& region) {
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, region.x(), region.y(), region.width(), region.height());
        const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
        shot.save(path);
        std::printf("%s\n", qPrintable(path));
    }

    QString m_folder;
};

// Every look of the tray item at the common tray sizes, on a dark and a light panel.
void saveTrayIcons(const QString& folder) {
    using Auth = MenuBarController::AuthState;
    // Seven looks: idle under each of the four sign-in states, then recording, processing and
    // error, each with the sign-in state unknown.
    const QList<std::pair<MenuBarFlowState, Auth>> states{
        {MenuBarFlowState::idle(), Auth::unknown()},
        {MenuBarFlowState::idle(), Auth::authenticated(QStringLiteral("ada@example.com"))},
        {MenuBarFlowState::idle(), Auth::missingToken()},
        {MenuBarFlowState::idle(), Auth::authFailed()},
        {MenuBarFlowState::recording(), Auth::unknown()},
        {MenuBarFlowState::processing(), Auth::unknown()},
        {MenuBarFlowState::error(QStringLiteral("transcribe")), Auth::unknown()}};
    for (const auto& [suffix, panel] : {std::pair{"light", QColor("#e8e8e5")}, std::pair{"dark", QColor("#2a2c31")}}) {
        // One 36 px row per state plus 8 px of margin: 7 states give a 560 × 260 sheet.
        QImage sheet(560, 36 * int(states.size()) + 8, QImage::Format_ARGB32);
        sheet.fill(panel);
        QPainter painter(&sheet);
        painter.setPen(panel.lightness() > 128 ? QColor("#222") : QColor("#ddd"));
        int y = 6;
        for (const auto& [flow, auth] : states) {
            const MenuBarController::Look look = MenuBarController::lookFor(flow, auth);
            int x = 8;
            // Each state is drawn at 16, 22 and 24 px, each followed by a 12 px gap, so the text
            // starts after x = 8 + 28 + 34 + 36 = 106.
            for (const int size : {16, 22, 24}) {
                // Smaller icons are centred in the 24 px row: a 16 px icon is drawn (24 − 16) / 2
                // = 4 px lower.
                painter.drawPixmap(x, y + (24 - size) / 2, MenuBarController::icon(look.icon).pixmap(size, size));
                x += size + 12;
            }
            // The tooltip follows the icons 8 px later and is given the rest of the 560 px width.
            painter.drawText(QRect(x + 8, y, 560 - x, 24), Qt::AlignVCenter, look.toolTip);
            y += 36;
        }
        const QString path = QStringLiteral("%1/tray-icons-%2.png").arg(folder, QString::fromLatin1(suffix));
        sheet.save(path);
        std::printf("%s\n", qPrintable(path));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FontRegistrar::registerBundledFonts();
    // The first argument is the output folder, "screenshots" when none is given; the second,
    // optional one is the language.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    // A language to render in ("de"), from the catalogues whether offered yet or not.
    if (argc > 2 && !InterfaceLanguage::install(QString::fromLocal8Bit(argv[2]))) {
        // This exits before the output folder is created, so nothing is written for a language
        // without a catalogue.
        std::fprintf(stderr, "no catalogue for %s\n", argv[2]);
        return 1;
    }
    Shooter shooter(folder);
    saveTrayIcons(folder);
    const auto shoot = [&](const TourStop& stop) { shooter.shoot(stop.name, stop.region); };
    // The dark panel is toured first, then the light one, and each state gets 400 ms to settle;
    // the overlays get 250 ms more inside shoot, after each backdrop appears.
    tourPanel(false, shoot, 400);
    tourPanel(true, shoot, 400);
    tourOverlays([&](const TourStop& stop) { shooter.shoot(stop.name, stop.region, true); }, 250);
    return 0;
}
