/*
 * Prints the rows of an inconsistency dataset as an A4 report. print fixes the page layout, maps
 * each report column to a dataset field and hands one row at a time to Impressao. Impressao owns
 * the QPainter for the whole job and keeps a cursor (m_y) and a lower limit (m_limite) for the
 * current page. banda lays out the cells, splits a tall row over pages at line boundaries and
 * draws it. novaPagina redraws the header and footer whenever a page starts.
 */
#include "RelatorioInconsistencia.h"

#include "platform/db/Dataset.h"
#include "platform/ui/FormatSettings.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// One printed column: campo is the dataset field read for it, titulo its heading, and alinhamento
// applies to both heading and cells.
struct Coluna {
    const char* campo;
    QString titulo;
    qreal largura; // mm, the gap to the next column included
    Qt::Alignment alinhamento;
};

// 180 mm: the width of A4 inside the margins below.
const Coluna colunas[] = {
    {"CODIGO_EMPRESA", QStringLiteral("Empresa"), 16, Qt::AlignRight},
    {"DATA", QStringLiteral("Data"), 20, Qt::AlignLeft},
    {"CHAVE", QStringLiteral("Chave"), 30, Qt::AlignLeft},
    {"ESPECIE", QStringLiteral("Espécie"), 18, Qt::AlignLeft},
    {"DOCUMENTO", QStringLiteral("Documento"), 24, Qt::AlignLeft},
    {"DESCRICAO_ERRO", QStringLiteral("Descrição"), 72, Qt::AlignLeft},
};
// margemMm is the left and right page margin. intervaloMm is taken off each column's width for its
// text, so the Descrição column's 72 mm leaves 70 mm of text.
constexpr qreal margemMm = 15;
constexpr qreal intervaloMm = 2;

QFont fonte(qreal pontos, bool negrito = false)
{
    QFont font;
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    return font;
}

// Date-times print as a date only. Other values have CR removed and LF turned into
// QChar::LineSeparator, the character QTextLayout breaks lines at, so "a\r\nb" prints as two
// lines.
QString textoDaCelula(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDateTime)
        return ui::FormatSettings::dateToText(valor.toDateTime().date());
    QString texto = db::variantToText(valor);
    texto.remove(QLatin1Char('\r'));
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return texto;
}

// Draws the pages: the header and footer of each page, the bands in between.
class Impressao {
public:
    // m_mm is device pixels per millimetre; at 600 dpi that is 600 / 25.4 ≈ 23.6. m_largura and
    // m_altura are the paint rectangle in device pixels. All drawing below works in those pixels.
    Impressao(QPrinter& printer, const RelatorioInconsistencia& relatorio, QDate emissao)
        : m_printer(printer), m_relatorio(relatorio), m_emissao(emissao),
          m_mm(printer.resolution() / 25.4),
          m_largura(printer.pageLayout().paintRectPixels(printer.resolution()).width()),
          m_altura(printer.pageLayout().paintRectPixels(printer.resolution()).height()),
          m_fonteTitulo(fonte(12, true)), m_fonteCabecalho(fonte(9)),
          m_fonteColunas(fonte(8, true)), m_fonteDetalhe(fonte(8)), m_fonteRodape(fonte(7))
    {
        // The painter starts the first page itself, so novaPagina calls newPage only from the
        // second page on.
        if (!m_painter.begin(&m_printer))
            throw std::runtime_error("Não foi possível iniciar a impressão do relatório.");
        novaPagina();
    }
    // Ending the painter finishes the printed document. It runs on destruction, including when a
    // later step has thrown.
    ~Impressao()
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    // Each band is one row, with one text per column in the order of colunas. The texts are laid
    // out first so the band's height is known before anything is drawn.
    void banda(const QStringList& textos)
    {
        std::vector<std::unique_ptr<QTextLayout>> celulas;
        std::vector<qreal> posicoes;
        qreal x = 0;
        // The band is at least one detail line tall, even when every cell is empty.
        qreal altura = QFontMetricsF(m_fonteDetalhe, &m_printer).height();
        for (int i = 0; i < textos.size(); ++i) {
            const Coluna& coluna = colunas[i];
            // Each cell wraps within its column width minus the gap. posicoes keeps each cell's
            // left edge, the running sum of the full column widths.
            celulas.push_back(linhas(textos.at(i), m_fonteDetalhe,
                                     (coluna.largura - intervaloMm) * m_mm, coluna.alinhamento));
            posicoes.push_back(x);
            x += coluna.largura * m_mm;
            const QTextLayout& layout = *celulas.back();
            if (layout.lineCount() > 0) {
                const QTextLine ultima = layout.lineAt(layout.lineCount() - 1);
                altura = std::max(altura, ultima.y() + ultima.height());
            }
        }
        qreal de = 0;
        // de is the part of the band already printed. If the rest does not fit and the page
        // already has something on it, a fresh page is tried first. Only a band that cannot fit
        // even on an empty page gets split. That split goes up to corte's cut, then onto a new
        // page.
        for (;;) {
            const qreal livre = m_limite - m_y;
            if (altura - de > livre && !m_paginaVazia) {
                novaPagina();
                continue;
            }
            const qreal ate = corte(celulas, de, altura, livre);
            for (std::size_t i = 0; i < celulas.size(); ++i) {
                const QTextLayout& layout = *celulas[i];
                for (int l = 0; l < layout.lineCount(); ++l) {
                    const QTextLine linha = layout.lineAt(l);
                    // A line is drawn on this page only if its top falls in [de, ate). Shifting by
                    // m_y - de puts band position de at the cursor.
                    if (linha.y() >= de && linha.y() < ate)
                        linha.draw(&m_painter, QPointF(posicoes[i], m_y - de));
                }
            }
            m_y += ate - de;
            m_paginaVazia = false;
            if (ate >= altura)
                break;
            de = ate;
            novaPagina();
        }
        // The width 0 pen is cosmetic, one device pixel wide. The grey rule sits half a millimetre
        // under the band, and the next band starts a full millimetre below.
        m_painter.setPen(QPen(Qt::lightGray, 0));
        m_painter.drawLine(QPointF(0, m_y + 0.5 * m_mm), QPointF(m_largura, m_y + 0.5 * m_mm));
        m_painter.setPen(Qt::black);
        m_y += m_mm;
    }

    int paginas() const { return m_pagina; }

private:
    std::unique_ptr<QTextLayout> linhas(const QString& texto, const QFont& font, qreal largura,
                                        Qt::Alignment alinhamento)
    {
        // Each line takes the full width and sits right under the previous one, so line y values
        // are offsets from the top of the cell.
        auto layout = std::make_unique<QTextLayout>(texto, font, &m_printer);
        QTextOption option(alinhamento);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine linha = layout->createLine(); linha.isValid();
             linha = layout->createLine()) {
            linha.setLineWidth(largura);
            linha.setPosition(QPointF(0, y));
            y += linha.height();
        }
        layout->endLayout();
        return layout;
    }

    // Where the part of a band that starts at `de` ends on this page: the
    // whole rest when it fits, else the top of the first line of any cell
    // that would cross the bottom, so that no line is cut in two.
    static qreal corte(const std::vector<std::unique_ptr<QTextLayout>>& celulas, qreal de,
                       qreal altura, qreal livre)
    {
        // Example: altura 30, de 0, livre 20, so fundo is 20. In a cell with lines at 0, 8 and 16,
        // each 8 high, the line at 16 ends at 24, past 20. ate becomes 16, and the lines at 0 and
        // 8 print on this page.
        if (altura - de <= livre)
            return altura;
        const qreal fundo = de + livre;
        qreal ate = fundo;
        for (const auto& layout : celulas) {
            for (int l = 0; l < layout->lineCount(); ++l) {
                const QTextLine linha = layout->lineAt(l);
                // Only the first line of each cell that crosses the bottom matters, since later
                // lines start lower. The smallest top across the cells wins.
                if (linha.y() >= de && linha.y() + linha.height() > fundo) {
                    ate = std::min(ate, linha.y());
                    break;
                }
            }
        }
        // A single line taller than a page: nothing smaller to cut at.
        return ate > de ? ate : fundo;
    }

    void novaPagina()
    {
        // newPage failing ends the whole print with an exception instead of drawing onto the same
        // page.
        if (m_pagina > 0 && !m_printer.newPage())
            throw std::runtime_error("Não foi possível iniciar uma nova página do relatório.");
        ++m_pagina;
        m_y = cabecalho();
        // The footer is drawn now, with this page's number. Bands must stop 2 mm above the
        // footer's top rule.
        m_limite = rodape() - 2 * m_mm;
        m_paginaVazia = true;
    }

    qreal texto(const QFont& font, const QRectF& area, Qt::Alignment alinhamento,
                const QString& conteudo)
    {
        m_painter.setFont(font);
        m_painter.drawText(area, (alinhamento | Qt::AlignTop).toInt(), conteudo);
        // The return value is one line of the font, whatever the text drew, so callers move down a
        // single line per call.
        return QFontMetricsF(font, &m_printer).height();
    }

    // Returns where the bands start.
    qreal cabecalho()
    {
        qreal y = 0;
        y += texto(m_fonteTitulo, QRectF(0, y, m_largura, m_altura), Qt::AlignHCenter,
                   RelatorioInconsistencia::titulo());
        y += 2 * m_mm;
        y += texto(m_fonteCabecalho, QRectF(0, y, m_largura, m_altura), Qt::AlignLeft,
                   QStringLiteral("Empresa: ") + m_relatorio.empresa);
        y += texto(m_fonteCabecalho, QRectF(0, y, m_largura, m_altura), Qt::AlignLeft,
                   QStringLiteral("Período: ") + m_relatorio.periodo);
        y += 2 * m_mm;
        qreal x = 0;
        qreal alturaTitulos = 0;
        // All headings share one font, so the last heading's height serves for the row. The rule
        // under the headings marks where bands begin.
        for (const Coluna& coluna : colunas) {
            const qreal largura = (coluna.largura - intervaloMm) * m_mm;
            alturaTitulos = texto(m_fonteColunas, QRectF(x, y, largura, m_altura),
                                  coluna.alinhamento, coluna.titulo);
            x += coluna.largura * m_mm;
        }
        y += alturaTitulos + 0.5 * m_mm;
        m_painter.setPen(QPen(Qt::black, 0));
        m_painter.drawLine(QPointF(0, y), QPointF(m_largura, y));
        return y + m_mm;
    }

    // Returns where the footer starts.
    qreal rodape()
    {
        const qreal altura = QFontMetricsF(m_fonteRodape, &m_printer).height();
        const qreal y = m_altura - altura;
        m_painter.setPen(QPen(Qt::black, 0));
        m_painter.drawLine(QPointF(0, y - 0.5 * m_mm), QPointF(m_largura, y - 0.5 * m_mm));
        const QRectF area(0, y, m_largura, altura);
        texto(m_fonteRodape, area, Qt::AlignLeft, RelatorioInconsistencia::rodapeErp());
        // The three footer texts share one rectangle and differ only in alignment: left, centre
        // and right.
        texto(m_fonteRodape, area, Qt::AlignHCenter,
              QStringLiteral("Emissão: ") + ui::FormatSettings::dateToText(m_emissao));
        texto(m_fonteRodape, area, Qt::AlignRight,
              QStringLiteral("Pag.: ") + QString::number(m_pagina));
        return y - m_mm;
    }

    QPrinter& m_printer;
    const RelatorioInconsistencia& m_relatorio;
    QDate m_emissao;
    QPainter m_painter;
    qreal m_mm;
    qreal m_largura;
    qreal m_altura;
    QFont m_fonteTitulo;
    QFont m_fonteCabecalho;
    QFont m_fonteColunas;
    QFont m_fonteDetalhe;
    QFont m_fonteRodape;
    int m_pagina = 0;
    qreal m_y = 0;
    qreal m_limite = 0;
    bool m_paginaVazia = true;
};

} // namespace

QString RelatorioInconsistencia::titulo()
{
    return QStringLiteral("Relação Inconsistências Contabilização");
}

QString RelatorioInconsistencia::rodapeErp()
{
    return QStringLiteral("KAVRO ERP - Contabilização on-line");
}

int RelatorioInconsistencia::print(QPrinter& printer, db::Dataset& rows) const
{
    // The layout must be set before Impressao is built, because its constructor reads the paint
    // rectangle from it. Margins are 15 mm at the sides and 12 mm at top and bottom.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(margemMm, 12, margemMm, 12),
                                      QPageLayout::Millimeter));
    std::vector<int> campos;
    for (const Coluna& coluna : colunas) {
        // A column whose field is not in the dataset gets index -1, and its cells print empty.
        const db::Field* field = rows.findField(QString::fromLatin1(coluna.campo));
        campos.push_back(field ? field->index() : -1);
    }
    const int linhas = rows.recordCount();
    // Pages are counted inside Impressao. The painter ends when impressao leaves scope, after the
    // count has been read.
    Impressao impressao(printer, *this, emissao.isValid() ? emissao : QDate::currentDate());
    for (int linha = 0; linha < linhas; ++linha) {
        QStringList textos;
        for (int campo : campos)
            textos.append(campo < 0 ? QString() : textoDaCelula(rows.valueAt(linha, campo)));
        impressao.banda(textos);
    }
    return impressao.paginas();
}
