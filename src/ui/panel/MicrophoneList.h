#pragma once

#include "core/system/AudioInput.h"

#include <QObject>

namespace parlanote {

// The capture devices to choose from, for the pages: asked of the sound server when needed, with a
// signal when devices come or go.
class MicrophoneList : public QObject {
    Q_OBJECT

public:
    explicit MicrophoneList(AudioInput& input, QObject* parent = nullptr)
        : QObject(parent)
        , m_input(input) {
        m_input.onSourcesChanged = [this] { emit changed(); };
    }
    ~MicrophoneList() override { m_input.onSourcesChanged = nullptr; }

    QList<AudioInput::Source> sources() const { return m_input.sources(); }

signals:
    void changed();

private:
    AudioInput& m_input;
};

} // namespace parlanote
