#pragma once

#include "framework/TF_DetailGrid5.h"

class QLabel;

namespace db {
class Dataset;
class Query;
} // namespace db

namespace ui {
class DBEdit;
class DBLookupCombo;
} // namespace ui

// The editor of one RFID antenna assignment of a workstation, reused for every
// antenna of the workstation editor that owns it.
class TF_ParametroBalancaRFIDDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // The antenna list of a workstation ("Q_AntenaRFIDItem", parameter
    // ID_PARAMETRO_BALANCA) with its update object, defaults and checks.
    // The workstation's computer name and antenna reference come from the
    // current row of `estacao` (the workstation editor's list) when given,
    // otherwise from the stored workstation of the list's parameter.
    static db::Query* criaLista(QObject* parent, db::Dataset* estacao = nullptr);

    TF_ParametroBalancaRFIDDetalhe(db::Query& Q_AntenaRFIDItem, QWidget* owner);

    // The antenna catalogue the "Antena RFID" list offers.
    db::Query* qryRFID = nullptr;

    ui::DBLookupCombo* CmbAntenaRFID = nullptr;
    ui::DBEdit* edtTipoComunicacao = nullptr;
    ui::DBEdit* edtIP = nullptr;
    ui::DBEdit* edtPorta = nullptr;

protected:
    void FormShow() override;

private:
    void CmbAntenaRFIDPropertiesCloseUp();

    db::Query& m_lista;
};
