#include <QApplication>
#include <QCommandLineParser>

namespace {

// Reads the options with a plain core application, so that --help and --version work without a
// display; exits for those and for unknown options.
void parseOptions(int argc, char* argv[]) {
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dictation at the cursor of any application."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(core);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Parlanote"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARLANOTE_VERSION));
    parseOptions(argc, argv);

    QApplication app(argc, argv);
    return 0;
}
