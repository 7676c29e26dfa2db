#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QDialog;

namespace ui {

// Qt does not let an exception cross its event loop, so every error that
// escapes one of the module's event handlers is caught where the handler is
// entered and passed to the one handler installed here. db::Abort is silent.
//
// Entry points covered: widgets and dialogs derived from ModuleWidget /
// ModuleDialog (their event() catches), slots connected through connect() or
// wrapped in guard(), and modal loops started through execModal().
class ErrorRouter {
public:
    using Handler = std::function<void(const std::exception&)>;

    // The text of an error: the database's own message for a db::DbError.
    static QString messageOf(const std::exception& error);

    // An empty handler restores the plain error message.
    static void setHandler(Handler handler);
    static bool hasHandler();

    // Passes the exception in flight to the handler; call inside a catch block.
    static void reportCurrent() noexcept;
    static void report(std::exception_ptr error) noexcept;

    // Runs f; an error it raises goes to the handler.
    template <class F> static void run(F&& f) noexcept
    {
        try {
            std::forward<F>(f)();
        } catch (...) {
            reportCurrent();
        }
    }

    // Runs a base class's event() or viewportEvent(); an error it raises goes to
    // the handler and the event counts as handled.
    template <class F> static bool handleEvent(F&& f) noexcept
    {
        try {
            return std::forward<F>(f)();
        } catch (...) {
            reportCurrent();
        }
        return true;
    }

    // Wraps a slot so that its errors go to the handler. The wrapper takes the
    // arguments the slot accepts (Qt drops the rest of a signal's arguments).
    template <class F> static auto guard(F f)
    {
        return [f = std::move(f)](
            auto&&... args) mutable requires std::is_invocable_v<F&, decltype(args)...>
        {
            try {
                f(std::forward<decltype(args)>(args)...);
            } catch (...) {
                reportCurrent();
            }
        };
    }

    template <class Sender, class Signal, class F>
    static QMetaObject::Connection connect(const Sender* sender, Signal signal,
                                           const QObject* context, F f,
                                           Qt::ConnectionType type = Qt::AutoConnection)
    {
        return QObject::connect(sender, signal, context, guard(std::move(f)), type);
    }

    // Runs a dialog's modal loop; an error escaping it goes to the handler and
    // the dialog counts as rejected.
    static int execModal(QDialog& dialog);
};

} // namespace ui
