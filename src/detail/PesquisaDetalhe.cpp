#include "PesquisaDetalhe.h"

#include "lookup/TF_PesquisaGlobal5.h"

#include <memory>

QVariant PesquisaDetalhe::abre(QWidget& dono, const QStringList& sql, int colunaResultado,
                               int colunaPesquisa, OperadorPesquisa operador)
{
    std::unique_ptr<TF_PesquisaGlobal5> proprio;
    TF_PesquisaGlobal5* dialogo = F_PesquisaGlobal5;
    if (!dialogo) {
        proprio = std::make_unique<TF_PesquisaGlobal5>(&dono);
        dialogo = proprio.get();
    }
    const QVariant escolhido = dialogo->Open(sql.join(QLatin1Char('\n')), colunaResultado,
                                             colunaPesquisa, int(operador), pgWordSearch);
    if (!escolhido.isValid() || escolhido.isNull())
        return QVariant();
    return escolhido;
}
