#pragma once

#include "framework/TF_DetailGrid5.h"

namespace db {
class Query;
}

// The editor of one RFID antenna assignment of a workstation, reused for every
// antenna of the workstation editor that owns it.
class TF_ParametroBalancaRFIDDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // The antenna list of a workstation ("Q_AntenaRFIDItem", parameter
    // ID_PARAMETRO_BALANCA) with its update object, defaults and checks.
    static db::Query* criaLista(QObject* parent);

    TF_ParametroBalancaRFIDDetalhe(db::Query& Q_AntenaRFIDItem, QWidget* owner);

private:
    db::Query& m_lista;
};
