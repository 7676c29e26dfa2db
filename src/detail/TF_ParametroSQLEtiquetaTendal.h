#pragma once

#include "TF_ParametroSQL.h"

// The SQL text of the hanging-rail label; the same dialog under its own name.
class TF_ParametroSQLEtiquetaTendal : public TF_ParametroSQL {
    Q_OBJECT
public:
    explicit TF_ParametroSQLEtiquetaTendal(QWidget* parent = nullptr);
};
