/*
 * Routes errors that escape event handlers to one handler shared by the whole process, kept in a
 * function-local static that setHandler replaces. report rethrows the stored exception to learn
 * its type and drops db::Abort. It wraps anything not derived from std::exception in a
 * std::runtime_error, then hands the result to deliver. deliver calls the installed handler or,
 * when none is set, shows messageOf's text through Prompt::error.
 */
#include "ErrorRouter.h"

#include "Prompt.h"
#include "platform/db/DbError.h"

#include <QDialog>

namespace ui {

namespace {

ErrorRouter::Handler& handlerSlot()
{
    static ErrorRouter::Handler handler;
    return handler;
}

// Keeps a handler that raises from taking the module down.
void deliver(const std::exception& error)
{
    try {
        if (handlerSlot())
            handlerSlot()(error);
        else
            Prompt::error(ErrorRouter::messageOf(error));
    } catch (...) {
        // The handler itself failed: nothing else is left to show it.
    }
}

} // namespace

QString ErrorRouter::messageOf(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
}

void ErrorRouter::setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

bool ErrorRouter::hasHandler()
{
    return static_cast<bool>(handlerSlot());
}

void ErrorRouter::reportCurrent() noexcept
{
    report(std::current_exception());
}

void ErrorRouter::report(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        // Rethrowing is the only way to match an exception_ptr against types. db::Abort is caught
        // before std::exception so that an abort is swallowed before the general branch can see
        // it.
        std::rethrow_exception(error);
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        deliver(e);
    } catch (...) {
        deliver(std::runtime_error("Erro desconhecido."));
    }
}

int ErrorRouter::execModal(QDialog& dialog)
{
    try {
        return dialog.exec();
    } catch (...) {
        reportCurrent();
    }
    return QDialog::Rejected;
}

} // namespace ui
