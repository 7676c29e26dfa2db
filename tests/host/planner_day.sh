#!/usr/bin/env bash
# A planner's day through a real X server: the real host on a fresh demo
# database, driven only with key events (xdotool), then the database checked.
# Windows are found by their titles and waited for, never by position.
#   planner_day.sh BIN_DIR WORK_DIR [URL]
# With the URL of an empty server database, the day runs on the server.
set -euo pipefail
bin=$1
work=$2
url=${3:-}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
db=${url:-$work/erp.db}
"$bin/erpdb" init "$db" --demo >/dev/null

# A display of our own, on the first free number.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
host_pid=
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb

fail() {
    echo "planner day: $1" >&2
    command -v import >/dev/null && import -window root "$work/failed.png" 2>/dev/null || true
    exit 1
}
# The id of the visible window of that exact title, once it is there.
win() {
    local id
    id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | tail -1) ||
        fail "no window \"$1\""
    echo "$id"
}
# Returns once no visible window has that title.
gone() {
    local t=0
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        t=$((t + 1))
        [ $t -gt 600 ] && fail "\"$1\" stayed open"
        sleep 0.05
    done
}
focus() { xdotool windowfocus --sync "$1"; }
keys() { xdotool key --clearmodifiers "$@"; }
# ASCII only: xdotool types other characters through a remapped key that a
# fast application may read before the remapping.
text() { xdotool type --clearmodifiers --delay 15 "$1"; }
host() {
    "$bin/erp-host" --db "$db" "$@" >>"$work/host.log" 2>&1 &
    host_pid=$!
}
ended() {
    local t=0
    while kill -0 "$host_pid" 2>/dev/null; do
        t=$((t + 1))
        [ $t -gt 600 ] && fail "the host did not end"
        sleep 0.05
    done
    wait "$host_pid" || fail "the host ended with an error"
    host_pid=
}
list="Parâmetros Módulo Produção"
editor="Detalhes Parâmetros Módulo Produção"
ws="Estações de Trabalho"
item="Configuração de Terminal Balança"
copy="Copiar Estação"

# 1. Company 3's new row: one movement type typed, one found with the search
#    (F3), the reversal reason on the page "Produção", saved.
host --company 3
focus "$(win "$list")"
keys alt+n
focus "$(win "$editor")"
text 101
keys Tab F3
focus "$(win Pesquisa)"
text "Estorno de E"
keys Return
gone Pesquisa
focus "$(win "$editor")"
keys shift+Tab shift+Tab shift+Tab shift+Tab ctrl+Tab Tab Tab
text 1
keys Tab alt+g
gone "$editor"
focus "$(win "$list")"
keys alt+s
ended

# 2. Company 1's row: the weight variation, and a reading form in the
#    reversal permissions.
host --company 1
focus "$(win "$list")"
keys alt+a
focus "$(win "$editor")"
keys ctrl+Tab ctrl+a
text "3,75"
keys Tab
for _ in $(seq 9); do keys ctrl+Tab; done
# The first row's reading form becomes "Manual" (which user is first is the
# database's order: the list's statement sorts nothing).
keys End F2
text M
keys Return alt+g
gone "$editor"

# 3. A workstation with its printer port and a scale, through their editors,
#    then copied onto another computer.
focus "$(win "$list")"
keys alt+a
focus "$(win "$editor")"
keys ctrl+Tab ctrl+Tab ctrl+Tab alt+a
focus "$(win "$ws")"
text "pesagem-09"
keys Tab
text "PESAGEM NOVE"
keys Tab ctrl+Tab ctrl+Tab ctrl+Tab Tab Tab
text LPT1
keys Tab ctrl+shift+Tab ctrl+shift+Tab space
focus "$(win "$item")"
text T
keys Tab
text "BALANCA NOVA"
keys alt+g
gone "$item"
focus "$(win "$ws")"
keys alt+g
gone "$ws"
focus "$(win "$editor")"
keys alt+c
focus "$(win "$copy")"
keys shift+Tab Down Down Down Tab
text "pesagem-10"
keys alt+o
gone "$copy"
focus "$(win "$editor")"
keys alt+s
gone "$editor"
focus "$(win "$list")"
keys alt+s
ended

# 4. The host again: company 1's row reopened, every page shown, left with Esc.
host --company 1
focus "$(win "$list")"
keys alt+a
focus "$(win "$editor")"
for _ in $(seq 11); do keys ctrl+Tab; done
keys Escape
gone "$editor"
focus "$(win "$list")"
keys alt+s
ended

# What the day left in the database.
query() { "$bin/erpdb" query "$db" "$1" | tail -n +2; }
expect() {
    local got
    got=$(query "$1")
    [ "$got" = "$2" ] || fail "$(printf '%s\n expected: %s\n      got: %s' "$1" "$2" "$got")"
}
tab=$'\t'
expect "SELECT PRODUCAO, REPROCESSAMENTO_SAIDA, ID_MOTIVO_ESTORNO FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 3" \
    "101${tab}207${tab}1"
expect "SELECT PERCENTUAL_VARIACAO_PESO FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1" "3.75"
# The demo's two reversal permissions of company 1 read "A" and "L".
expect "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO WHERE CODIGO_EMPRESA = 1 AND FORMA_LEITURA = 'M'" "1"
expect "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO WHERE CODIGO_EMPRESA = 1 AND FORMA_LEITURA IN ('A', 'L')" "1"
expect "SELECT B.ESTACAO, B.NOME_ALIAS, B.PORTA_IMPRESSORA_1, I.DESCRICAO_BALANCA FROM KAVRO_PCP.PARAMETRO_BALANCA B, KAVRO_PCP.PARAMETRO_BALANCA_ITEM I WHERE I.ID_PARAMETRO_BALANCA = B.ID_PARAMETRO_BALANCA AND B.ESTACAO LIKE 'PESAGEM%' ORDER BY B.ESTACAO" \
    "PESAGEM-09${tab}PESAGEM NOVE${tab}LPT1${tab}BALANCA NOVA"$'\n'"PESAGEM-10${tab}${tab}LPT1${tab}BALANCA NOVA"
echo "planner day: ok"
