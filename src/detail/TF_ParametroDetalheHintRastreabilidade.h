#pragma once

#include "framework/TF_Single_Form5.h"

class QLabel;
class QPlainTextEdit;

// Help on the traceability code mask: an example and what each part means.
class TF_ParametroDetalheHintRastreabilidade : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ParametroDetalheHintRastreabilidade(QWidget* parent = nullptr);

    // The lines that explain each part of the mask, shared with the field's hint.
    static const QStringList explicacao;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};
