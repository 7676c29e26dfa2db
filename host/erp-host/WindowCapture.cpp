/*
 * Waits for the module's first window to appear, then reports on it once and closes it. `start`
 * installs an application-wide event filter and a 10-second deadline. Each painted top-level
 * window is recorded, and a zero-delay `settle` checks whether the window on top has painted. The
 * first window that qualifies, or a visible top window when the deadline expires, goes to
 * `capture`. `capture` removes the filter, prints the timing and description, writes the PNG and
 * closes the window. A failed write is kept in `m_error` for the caller to read afterwards.
 */
#include "WindowCapture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QTableView>
#include <QWidget>
#include <cstdio>

namespace {

// A window that has not painted by then is captured as it stands.
constexpr int deadlineMs = 10000;

// Flushed at once so each line reaches stdout before the window closes.
void printLine(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

WindowCapture::WindowCapture(const QString& screenshotFile, bool verbose, QObject* parent)
    : QObject(parent), m_file(screenshotFile), m_verbose(verbose)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(deadlineMs);
    // A deadline that fires with no visible window is simply restarted by `giveUpWaiting`.
    connect(&m_deadline, &QTimer::timeout, this, &WindowCapture::giveUpWaiting);
}

void WindowCapture::start(const QElapsedTimer& since)
{
    m_since = since;
    qApp->installEventFilter(this);
    m_deadline.start();
}

// A window's first paint means it has been shown, laid out and has read what
// it shows; what its painting posts (a grid's first rows, a modal window opened
// on show) runs before settle() looks at which window is on top.
bool WindowCapture::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            // Windows stay recorded once painted, so `settle` can accept any of them when it
            // reaches the top later.
            if (!m_painted.contains(widget))
                m_painted.append(widget);
            // Several paints before the queued call runs are folded into one `settle`.
            if (!m_settlePending) {
                m_settlePending = true;
                QTimer::singleShot(0, this, &WindowCapture::settle);
            }
        }
    }
    // The event is always passed on; the filter only observes.
    return QObject::eventFilter(watched, event);
}

// Precedence: the active modal widget, then the active window, then the last visible entry of
// `topLevelWidgets`.
QWidget* WindowCapture::windowOnTop()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

void WindowCapture::settle()
{
    m_settlePending = false;
    // Any capture is done only once; later settles and deadlines return here.
    if (m_captured)
        return;
    QWidget* top = windowOnTop();
    // A top window that has not painted yet is skipped; a later paint queues another `settle`.
    if (!top || !top->isVisible() || !m_painted.contains(top))
        return;
    capture(top);
}

void WindowCapture::giveUpWaiting()
{
    if (m_captured)
        return;
    QWidget* top = windowOnTop();
    if (top && top->isVisible())
        capture(top);
    else
        m_deadline.start();
}

void WindowCapture::capture(QWidget* window)
{
    // The filter and deadline are stopped first, so no further settle or timeout reaches a window
    // that is being closed.
    qApp->removeEventFilter(this);
    m_deadline.stop();
    // The elapsed nanoseconds are printed as milliseconds with two decimals, for example 1234567
    // ns gives "1.23 ms".
    if (m_since.isValid())
        printLine(QStringLiteral("library start to window shown: %1 ms")
                      .arg(double(m_since.nsecsElapsed()) / 1e6, 0, 'f', 2));
    if (m_verbose)
        describe(window);
    if (!m_file.isEmpty()) {
        const QPixmap picture = window->grab();
        // A null grab and a failed save both set the same error, and the window is still closed.
        if (picture.isNull() || !picture.save(m_file, "PNG"))
            m_error = QStringLiteral("could not write the screenshot");
        else if (m_verbose)
            printLine(QStringLiteral("screenshot: ") + m_file);
    }
    m_captured = true;
    window->close();
}

void WindowCapture::describe(QWidget* window)
{
    // A message box is reported by its text alone.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        printLine(QStringLiteral("message: ") + box->text());
        return;
    }
    printLine(QStringLiteral("window: ") + window->windowTitle());
    // The module's toolbar buttons, left to right, as the user finds them.
    QWidget* toolbar = window->findChild<QWidget*>(QStringLiteral("ToolBar1"));
    if (toolbar && toolbar->layout()) {
        QList<const QAbstractButton*> buttons;
        for (int i = 0; i < toolbar->layout()->count(); ++i) {
            if (auto* button =
                    qobject_cast<QAbstractButton*>(toolbar->layout()->itemAt(i)->widget()))
                buttons.append(button);
        }
        for (const QAbstractButton* button : buttons) {
            // Hidden takes precedence, so a hidden button is never reported as enabled or
            // disabled.
            const QString state = button->isHidden()    ? QStringLiteral("hidden")
                                  : button->isEnabled() ? QStringLiteral("enabled")
                                                        : QStringLiteral("disabled");
            printLine(QStringLiteral("button: ") + button->text() + QLatin1Char(' ') + state);
        }
    }
    // Each grid prints its header titles, then every row of its model, with cells separated by
    // tabs.
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = grid->model();
        if (!model)
            continue;
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles.append(model->headerData(c, Qt::Horizontal).toString());
        printLine(QStringLiteral("columns: ") + titles.join(QLatin1Char('\t')));
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            printLine(QStringLiteral("row: ") + cells.join(QLatin1Char('\t')));
        }
    }
}
