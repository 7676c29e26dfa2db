#pragma once

#include <QStringList>

// The statements of a workstation's scale items
// (KAVRO_PCP.PARAMETRO_BALANCA_ITEM) and of the scale models they are
// made from, in the ERP's Oracle dialect.
class ParametroBalancaItemStatements {
public:
    // The items of a workstation (parameter ID_PARAMETRO_BALANCA) with their
    // model's routine and name.
    static QStringList lista();
    static QStringList insere();
    static QStringList altera();
    static QStringList exclui();
    // The scale models with the settings a new item copies.
    static const QStringList& modelos();
};
