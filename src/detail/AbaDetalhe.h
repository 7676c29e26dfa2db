#pragma once

#include <QString>
#include <QWidget>

class TF_ParametroDetalhe;

namespace db {
class Dataset;
}

// One tab of the parameter detail editor. A tab builds its controls in its
// constructor (data-bound controls name their field only: the editor binds
// them to the parameter row) and registers with the editor the steps it adds
// to the show sequence and to "&Novo", its exit checks and its lists.
class AbaDetalhe : public QWidget {
    Q_OBJECT
public:
    AbaDetalhe(TF_ParametroDetalhe& editor, const QString& titulo);

    QString titulo() const { return m_titulo; }

    // The tab became the current one: the cursor goes where the tab wants it.
    virtual void focaAoMostrar() {}
    // The cursor entered / left the tab (accelerators that follow the focus).
    virtual void aoEntrar() {}
    virtual void aoSair() {}

protected:
    TF_ParametroDetalhe& editor() const { return m_editor; }
    db::Dataset& parametros() const;

private:
    TF_ParametroDetalhe& m_editor;
    QString m_titulo;
};
