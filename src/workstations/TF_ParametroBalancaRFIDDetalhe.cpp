#include "TF_ParametroBalancaRFIDDetalhe.h"

#include "platform/db/Query.h"

db::Query* TF_ParametroBalancaRFIDDetalhe::criaLista(QObject* parent)
{
    auto* lista = new db::Query(parent);
    lista->setObjectName(QStringLiteral("Q_AntenaRFIDItem"));
    lista->setDatabaseName(QStringLiteral("Data_Base"));
    return lista;
}

TF_ParametroBalancaRFIDDetalhe::TF_ParametroBalancaRFIDDetalhe(db::Query& Q_AntenaRFIDItem,
                                                               QWidget* owner)
    : framework::TF_DetailGrid5(owner), m_lista(Q_AntenaRFIDItem)
{
    setObjectName(QStringLiteral("F_ParametroBalancaRFIDDetalhe"));
    setWindowTitle(QStringLiteral("RFID Detalhe Item"));
}
