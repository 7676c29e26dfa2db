#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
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
            // After a failed check the window may hold changes, and closing
            // it would ask about them with no one to answer: its loop ends
            // without asking, so that the test fails instead of waiting.
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (dialog && QTest::currentTestFailed() && dialog->isVisible()) {
                dialog->done(QDialog::Rejected);
                return;
            }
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
