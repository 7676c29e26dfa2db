#pragma once

#include <QStringList>
#include <QTest>

// Checks that no error reached the error window (the list a fixture collects
// through its ErrorRouter handler); on failure the message lists them, so a
// red run says which error it was.
#define QVERIFY_NO_ERRORS(list)                                                                    \
    QVERIFY2((list).isEmpty(),                                                                     \
             qPrintable(QStringLiteral("errors shown: ") + (list).join(QStringLiteral(" | "))))
