#pragma once

#include "framework/TF_DetailGrid5.h"

namespace db {
class Query;
}

// The editor of one scale of a workstation, reused for every scale of the
// workstation editor that owns it.
class TF_ParametroBalancaItem : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // The scale list of a workstation ("qryBalancaItem", parameter
    // ID_PARAMETRO_BALANCA) with its update object, defaults and checks.
    static db::Query* criaLista(QObject* parent);

    TF_ParametroBalancaItem(db::Query& qryBalancaItem, QWidget* owner);

private:
    db::Query& m_lista;
};
