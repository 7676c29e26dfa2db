#include "TF_ParametroBalancaItem.h"

#include "platform/db/Query.h"

db::Query* TF_ParametroBalancaItem::criaLista(QObject* parent)
{
    auto* lista = new db::Query(parent);
    lista->setObjectName(QStringLiteral("qryBalancaItem"));
    lista->setDatabaseName(QStringLiteral("Data_Base"));
    return lista;
}

TF_ParametroBalancaItem::TF_ParametroBalancaItem(db::Query& qryBalancaItem, QWidget* owner)
    : framework::TF_DetailGrid5(owner), m_lista(qryBalancaItem)
{
    setObjectName(QStringLiteral("F_ParametroBalancaItem"));
    setWindowTitle(QStringLiteral("Configuração de Terminal Balança"));
}
