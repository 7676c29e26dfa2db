#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

// Watches for the module's window on top. As soon as it has been shown and
// painted it reports what it shows (--verbose), writes its PNG (--screenshot)
// and closes it, then stops watching.
class WindowCapture : public QObject {
    Q_OBJECT
public:
    WindowCapture(const QString& screenshotFile, bool verbose, QObject* parent = nullptr);

    // With a started timer, the capture prints the time since it started.
    void start(const QElapsedTimer& since = QElapsedTimer());
    bool captured() const { return m_captured; }
    // Empty unless writing the screenshot failed.
    QString error() const { return m_error; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void settle();
    void giveUpWaiting();
    void capture(QWidget* window);
    static QWidget* windowOnTop();
    static void describe(QWidget* window);

    QString m_file;
    bool m_verbose;
    QElapsedTimer m_since;
    // Bounds the wait for a window that never paints (no display to expose it).
    QTimer m_deadline;
    QList<QPointer<QWidget>> m_painted;
    bool m_settlePending = false;
    bool m_captured = false;
    QString m_error;
};
