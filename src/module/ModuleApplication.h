#pragma once

#include "platform/db/FieldType.h"

#include <QWidget>
#include <functional>

// The module's owner object: a hidden top-level window from which the global
// dialogs, the error window, the data module and the list windows hang. It
// lives from library start to LibExit.
class ModuleApplication : public QWidget {
    Q_OBJECT
public:
    // Day counts (one day = 1.0).
    using Clock = std::function<double()>;

    // Library start: initialises the grid toolkit, creates the six global
    // objects in order and sets the short date format. translationFolder is
    // where the data module looks for its translation file (empty: the host
    // executable's folder).
    static void start(const QString& translationFolder = QString());
    // LibExit: releases the global objects in creation order.
    static void exit();
    static ModuleApplication* instance();

    // DBSync: installs the error handler and adopts the host's connection.
    void dbSync(db::NativeHandle hostConnection);
    // Ex_F_ParametroPCP: opens the parameter list window.
    void openParameters(bool modal);

    // The clocks agree when they are at most 0.125 day apart (bound included).
    static bool clocksAgree(double server, double local);
    static QString clockWarning();
    // Empty clocks restore the server's (DataHoraServidor) and the computer's.
    void setClocks(Clock server, Clock local);

private:
    ModuleApplication();
    ~ModuleApplication() override;

    Clock m_serverClock;
    Clock m_localClock;
};
