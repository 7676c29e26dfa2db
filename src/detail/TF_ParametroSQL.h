#pragma once

#include "framework/TFilter5.h"

class QPlainTextEdit;

// OK/cancel dialog over one free SQL text of the parameter row.
class TF_ParametroSQL : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_ParametroSQL(QWidget* parent = nullptr);

    QString texto() const;
    void setTexto(const QString& texto);

    QPlainTextEdit* Memo1 = nullptr;
};
