#pragma once

#include "MemoTexto.h"
#include "framework/TFilter5.h"

// OK/cancel dialog over one free SQL text of the parameter row.
class TF_ParametroSQL : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_ParametroSQL(QWidget* parent = nullptr);

    QString texto() const;
    void setTexto(const QString& texto);
    // The most characters the column holds; OK refuses a longer text.
    void setTamanhoMaximo(int caracteres) { m_tamanhoMaximo = caracteres; }

    MemoTexto* Memo1 = nullptr;

protected:
    void SpeedButton2Click() override;

private:
    int m_tamanhoMaximo = 0;
};
