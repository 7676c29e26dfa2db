#pragma once

#include "framework/TFilter5.h"

#include <QVariant>

// "Copiar Estação": picks an origin workstation of any company and the
// computer name its settings are copied to.
class TF_Parametro_Balanca_Copia : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_Parametro_Balanca_Copia(QWidget* parent = nullptr);

    // The whole "Copiar" of the workstations tab: the dialog with `origem`
    // preselected, then the copy. True when a copy was made (the caller
    // rereads its list); the error boxes have been shown otherwise.
    static bool Copiar(const QVariant& origem, QWidget* parent = nullptr);

    bool GerarCopia = false;
};
