// A text window for the desktop tests to type and paste into: it keeps its text in the file named on the
// command line and prints "ready" once it has the keyboard focus. With "--password" it is a password field.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString output = QString::fromLocal8Bit(argv[1]);
    const auto save = [output](const QString& text) {
        QFile file(output);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    };
    std::unique_ptr<QWidget> editor;
    if (argc > 2 && qstrcmp(argv[2], "--password") == 0) {
        auto* field = new QLineEdit;
        field->setEchoMode(QLineEdit::Password);
        QObject::connect(field, &QLineEdit::textChanged, save);
        editor.reset(field);
    } else {
        auto* text = new QPlainTextEdit;
        QObject::connect(text, &QPlainTextEdit::textChanged, [text, save] { save(text->toPlainText()); });
        editor.reset(text);
    }
    editor->setWindowTitle(QStringLiteral("Parlanote Qt target"));
    editor->resize(400, 200);
    editor->show();
    editor->activateWindow();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (editor->isActiveWindow() && editor->hasFocus()) {
            std::puts("ready");
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(20);
    return app.exec();
}
