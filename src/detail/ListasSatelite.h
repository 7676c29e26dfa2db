#pragma once

#include <QList>
#include <QStringList>
#include <functional>

namespace db {
class Dataset;
}
namespace ui {
class DataGrid;
}

// The lists a record editor keeps beside its row (permissions, label numbers,
// returned products): each posted with the row, a new row that is not yet a
// row dropped instead of written.
class ListasSatelite {
public:
    // What makes a new row of a list a row (a permission's login, a product).
    using LinhaCompleta = std::function<bool(const db::Dataset&)>;
    // Every one of `campos` holds a value / at least one of them does.
    static LinhaCompleta preenchidos(const QStringList& campos);
    static LinhaCompleta algumPreenchido(const QStringList& campos);

    // A list edited in `grade`; a new row that is not `completa` is
    // discarded wherever it would be posted.
    void registra(db::Dataset& lista, ui::DataGrid* grade, LinhaCompleta completa);
    // Posts the pending row of a registered list, value still open in its
    // grid included. False when that row was a new one discarded as not
    // complete.
    bool posta(db::Dataset& lista);
    // Posts every list; a failing post throws.
    void postaTodas();
    // Leaving: a pending row the user may not write is dropped once its
    // refusal was shown, so that the editor always closes.
    void postaTodasAoSair();

private:
    struct Lista {
        db::Dataset* lista;
        ui::DataGrid* grade;
        LinhaCompleta completa;
    };
    const Lista* registrada(const db::Dataset& lista) const;

    QList<Lista> m_listas;
};
