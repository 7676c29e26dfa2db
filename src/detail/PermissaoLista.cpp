/*
 * Guards the parameter editor's lists: before a post, insert or edit, the editor's NO_Update and
 * NO_Insert are checked, a translated warning is shown and db::Abort is thrown to stop the action.
 */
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
    // addFront puts this check ahead of the handlers the list already has for beforePost.
    lista.beforePost.addFront([&editor](db::Dataset&) { exigeAlteracao(editor); });
    editor.GuardWrites(lista);
}

void PermissaoLista::protegeEdicao(const TF_ParametroDetalhe& editor, db::Dataset& lista)
{
    lista.beforeInsert.addFront([&editor](db::Dataset&) {
        exigeAlteracao(editor);
        if (editor.NO_Insert) {
            ui::Prompt::warning(editor.siLang_F_DetailGrid5.text(QStringLiteral("IDS_NO_INSERT")));
            throw db::Abort();
        }
    });
    lista.beforeEdit.addFront([&editor](db::Dataset&) { exigeAlteracao(editor); });
}
