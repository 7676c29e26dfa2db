#pragma once

#include "framework/TFilter5.h"

#include <QVariant>
#include <optional>

class QComboBox;
class QLineEdit;

namespace db {
class Query;
}

// "Copiar Estação": picks an origin workstation of any company and the
// computer name its settings are copied to.
class TF_Parametro_Balanca_Copia : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_Parametro_Balanca_Copia(QWidget* parent = nullptr);

    // The whole "Copiar" of the workstations tab: the dialog with `origem`
    // preselected, then the copy. True when a copy was made (the caller
    // rereads its list); the error boxes have been shown otherwise.
    static bool Copiar(const QVariant& origem, QWidget* parent = nullptr);

    // Runs the database's copy of `origem` onto the computer `destino`
    // (trimmed). Throws the database's error.
    static void copia(const QVariant& origem, const QString& destino);
    // The existing workstation the copy of `origem` onto `destino` would
    // overwrite, named by its computer and workstation names; none when the
    // copy creates it.
    static std::optional<QString> estacaoExistente(const QVariant& origem, const QString& destino);

    // Selects the origin with that key; none when it is not listed.
    void selecionaOrigem(const QVariant& idParametroBalanca);
    // Key of the chosen origin, null when none is chosen.
    QVariant origem() const;

    bool GerarCopia = false;

    db::Query* Q_Estacao = nullptr;
    QComboBox* cmbOrigem = nullptr;
    QLineEdit* edtDestino = nullptr;

protected:
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    void showEvent(QShowEvent* event) override;

private:
    void reabreOrigens();

    QVariant m_origem;
};
