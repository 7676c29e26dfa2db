#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

// Watches for the module's window on top. Once it has been shown for a moment
// it reports what it shows (--verbose), writes its PNG (--screenshot) and
// closes it, then stops watching.
class WindowCapture : public QObject {
    Q_OBJECT
public:
    WindowCapture(const QString& screenshotFile, bool verbose, QObject* parent = nullptr);

    void start();
    bool captured() const { return m_captured; }
    // Empty unless writing the screenshot failed.
    QString error() const { return m_error; }

private:
    void poll();
    void capture(QWidget* window);
    static QWidget* windowOnTop();
    static void describe(QWidget* window);

    QString m_file;
    bool m_verbose;
    QTimer m_timer;
    QPointer<QWidget> m_window;
    int m_shownTicks = 0;
    bool m_captured = false;
    QString m_error;
};
