/*
 * Stores the editor and title; parametros forwards to the editor's parameter dataset.
 */
#include "AbaDetalhe.h"

#include "TF_ParametroDetalhe.h"

AbaDetalhe::AbaDetalhe(TF_ParametroDetalhe& editor, const QString& titulo)
    : QWidget(nullptr), m_editor(editor), m_titulo(titulo)
{
}

db::Dataset& AbaDetalhe::parametros() const
{
    return m_editor.parametros();
}
