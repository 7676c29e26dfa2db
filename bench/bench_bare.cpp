// The limit of the library's start: a bare Qt program that shows an empty
// window. Once the window has painted it prints "shown" (as erp-host --verbose
// describes its window once painted), or with a file argument writes a
// screenshot there, and quits. Linked with Qt Widgets only.
#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void(QWidget*)> action) : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_done) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                m_done = true;
                QPointer<QWidget> window(widget);
                // As erp-host's capture: after what the paint posted.
                QTimer::singleShot(0, this, [this, window] {
                    if (window)
                        m_action(window);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget*)> m_action;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString png = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QWidget window;
    window.resize(800, 600);
    FirstPaint capture([&](QWidget* w) {
        if (png.isEmpty()) {
            std::puts("shown");
            std::fflush(stdout);
        } else {
            w->grab().save(png, "PNG");
        }
        app.quit();
    });
    window.show();
    return app.exec();
}
