#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlanote"));
    QApplication::setApplicationVersion(QStringLiteral(PARLANOTE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dictation at the cursor of any application."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
