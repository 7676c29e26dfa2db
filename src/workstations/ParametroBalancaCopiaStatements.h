#pragma once

#include <QStringList>

// The statements of the workstation copy, in the ERP's Oracle dialect.
class ParametroBalancaCopiaStatements {
public:
    // Every company's workstations, as the origins of a copy.
    static const QStringList& estacoes();
    // The workstation the copy would overwrite.
    static const QStringList& destino();
    // The database's copy of a workstation onto a computer name.
    static const QStringList& copia();
};
