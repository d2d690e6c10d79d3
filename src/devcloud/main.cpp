#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("parlanote-devcloud"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARLANOTE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local Parlanote cloud API and sign-in server."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
