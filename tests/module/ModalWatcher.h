#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the modal window once its modal loop is running: calls `act` with
// it (the watcher records its title and class), then closes it.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> act = {}) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_timer.stop();
            seenTitle = modal->windowTitle();
            seenClass = QString::fromLatin1(modal->metaObject()->className());
            ++seen;
            if (m_act)
                m_act(modal);
            modal->close();
        });
        m_timer.start();
    }

    int seen = 0;
    QString seenTitle;
    QString seenClass;

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
};
