#pragma once

#include "core/settings/TargetLanguage.h"
#include "ui/panel/PanelContext.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace parlanote {

class TagCloud;

// The languages page: search, your languages (removable), all the others (addable).
class LanguagesPage : public QWidget {
    Q_OBJECT

public:
    explicit LanguagesPage(PanelContext& context, QWidget* parent = nullptr);
    QLineEdit* search() const { return m_search; }

private:
    void refresh();
    void remove(TargetLanguage language);

    PanelContext& m_context;
    QLineEdit* m_search;
    TagCloud* m_yours;
    QLabel* m_none;
    QLabel* m_count;
    QWidget* m_all;
};

// The vocabulary page: add a word (the validator's messages inline), remove chips.
class VocabularyPage : public QWidget {
    Q_OBJECT

public:
    explicit VocabularyPage(PanelContext& context, QWidget* parent = nullptr);
    QLineEdit* draft() const { return m_draft; }
    QLabel* inlineError() const { return m_error; }
    void submit();

private:
    void refresh();

    PanelContext& m_context;
    QLineEdit* m_draft;
    QLabel* m_error;
    QLabel* m_count;
    TagCloud* m_cloud;
};

} // namespace parlanote
