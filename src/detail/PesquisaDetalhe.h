#pragma once

#include <QStringList>
#include <QVariant>

class QWidget;

// Which entry of the search dialog's operator list is preselected.
enum class OperadorPesquisa { Iniciado = 1, Contendo = 3 };

// The word search of the module's search dialog, as the code fields and the
// buttons of a tab's lists (a product or a login to add) open it: the module's
// dialog when the library has made it, else one of its own. The chosen value,
// or null when the user cancels.
class PesquisaDetalhe {
public:
    static QVariant abre(QWidget& dono, const QStringList& sql, int colunaResultado,
                         int colunaPesquisa, OperadorPesquisa operador,
                         const QString& ordem = QString());
};
