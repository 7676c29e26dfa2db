#pragma once

class TF_ParametroDetalhe;

namespace db {
class Dataset;
}

// The lists of the detail editor hang off the company's parameter row: a user
// who may not change that row may not change its lists either, whatever the
// list's own write is (an insert into a list, a product flag).
class PermissaoLista {
public:
    // Refuses (message, then a silent abort) when the user may not change records.
    static void exigeAlteracao(const TF_ParametroDetalhe& editor);
    // The editor's guard on the list's writes, and the change permission for
    // every write, new rows included.
    static void protege(TF_ParametroDetalhe& editor, db::Dataset& lista);
    // A list edited in place: none of its rows goes into edit or insert for a
    // user who could not write it, so no pending row ever waits for a write
    // the user may not make (and closing never needs one).
    static void protegeEdicao(const TF_ParametroDetalhe& editor, db::Dataset& lista);
};
