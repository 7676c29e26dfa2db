#pragma once

#include "CampoCodigo.h"

#include <QStringList>
#include <QVariant>

class QWidget;

// The word search of the module's search dialog for the buttons of a tab's
// list (a product or a login to add): the chosen value, or null.
class PesquisaDetalhe {
public:
    static QVariant abre(QWidget& dono, const QStringList& sql, int colunaResultado,
                         int colunaPesquisa, OperadorPesquisa operador);
};
