#pragma once

#include "core/cloud/EngineSettingsService.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace parlanote {

// The settings page's section for the local cloud's engines: for speech to text and for clean-up and
// translation, the built-in one or an OpenAI-compatible server (address, model, key), with "Test" (what
// the server answers) and "Save".
class EnginesSection : public QWidget {
    Q_OBJECT

public:
    static QString unreachableText() { return tr("Couldn't reach the local cloud."); }
    static QString savedText() { return tr("Saved. The local cloud uses these engines from the next dictation."); }

    explicit EnginesSection(EngineSettingsService& engines, QWidget* parent = nullptr);

    // What the form says now (a key typed in goes as the new key).
    EngineChoices choices() const;
    QString status() const;
    void test();
    void save();

signals:
    // The section changed height (a server's fields shown or hidden, a longer status).
    void resized();

private:
    struct Row {
        QPushButton* builtIn = nullptr;
        QPushButton* server = nullptr;
        QWidget* fields = nullptr;
        QLineEdit* url = nullptr;
        QLineEdit* model = nullptr;
        QLineEdit* key = nullptr;
        bool keySet = false;
    };
    void addRow(Row& row, const QString& caption, const QString& builtInLabel, const QString& modelHint);
    static EngineChoice choiceOf(const Row& row);
    void show(const EngineChoices& choices);
    static void show(Row& row, const EngineChoice& choice);
    void setStatus(const QString& text);
    QCoro::Task<void> load();
    QCoro::Task<void> runTest();
    QCoro::Task<void> runSave();

    EngineSettingsService& m_engines;
    Row m_recognizer;
    Row m_processor;
    QPushButton* m_test = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace parlanote
