#pragma once

#include "platform/db/DbError.h"

#include <QString>

// Runs `action` and gives the message of the db::DbError it throws, or
// "<no error>" when it throws none.
template <typename Action> QString errorText(Action&& action)
{
    try {
        action();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}
