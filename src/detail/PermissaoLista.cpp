#include "PermissaoLista.h"

#include "TF_ParametroDetalhe.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"

void PermissaoLista::exigeAlteracao(const TF_ParametroDetalhe& editor)
{
    if (!editor.NO_Update)
        return;
    ui::Prompt::warning(editor.siLang_F_DetailGrid5.text(QStringLiteral("IDS_NO_UPDATE")));
    throw db::Abort();
}

void PermissaoLista::protege(TF_ParametroDetalhe& editor, db::Dataset& lista)
{
    lista.beforePost = [&editor](db::Dataset&) { exigeAlteracao(editor); };
    editor.GuardWrites(lista);
}

void PermissaoLista::protegeEdicao(const TF_ParametroDetalhe& editor, db::Dataset& lista)
{
    db::Dataset::Handler antesInserir = lista.beforeInsert;
    lista.beforeInsert = [&editor, antesInserir](db::Dataset& d) {
        exigeAlteracao(editor);
        if (editor.NO_Insert) {
            ui::Prompt::warning(editor.siLang_F_DetailGrid5.text(QStringLiteral("IDS_NO_INSERT")));
            throw db::Abort();
        }
        if (antesInserir)
            antesInserir(d);
    };
    db::Dataset::Handler antesEditar = lista.beforeEdit;
    lista.beforeEdit = [&editor, antesEditar](db::Dataset& d) {
        exigeAlteracao(editor);
        if (antesEditar)
            antesEditar(d);
    };
}
