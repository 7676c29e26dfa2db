/*
 * Runs one word search in the module's shared dialog, or in one it makes for the call, and returns
 * the chosen value.
 */
#include "PesquisaDetalhe.h"

#include "lookup/TF_PesquisaGlobal5.h"

#include <memory>

QVariant PesquisaDetalhe::abre(QWidget& dono, const QStringList& sql, int colunaResultado,
                               int colunaPesquisa, OperadorPesquisa operador, const QString& ordem)
{
    std::unique_ptr<TF_PesquisaGlobal5> proprio;
    // A dialog made here belongs to proprio and is destroyed on return; the shared one stays
    // alive.
    TF_PesquisaGlobal5* dialogo = F_PesquisaGlobal5;
    if (!dialogo) {
        proprio = std::make_unique<TF_PesquisaGlobal5>(&dono);
        dialogo = proprio.get();
    }
    const QVariant escolhido = dialogo->Open(sql.join(QLatin1Char('\n')), colunaResultado,
                                             colunaPesquisa, int(operador), pgWordSearch, ordem);
    if (!escolhido.isValid() || escolhido.isNull())
        return QVariant();
    return escolhido;
}
